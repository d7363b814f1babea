/*
 * Copies one window's pixels into a bitmap over a connection opened just for the call. The display
 * is named by the caller, so this works on any server it can connect to. Each failed step leaves
 * the bitmap empty, and the connection is closed on every path after it was opened.
 */
#include "tests/app/WindowShot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarnix {

Bitmap CaptureWindow(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return {};
  Bitmap shot;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(connection, window, &attributes)) {
    if (XImage* image = XGetImage(connection, window, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap)) {
      shot.SetSize(attributes.width, attributes.height, 0);
      for (int y = 0; y < attributes.height; ++y) {
        uint8_t* row = shot.Row(y);
        for (int x = 0; x < attributes.width; ++x) {
          const unsigned long pixel = XGetPixel(image, x, y);  // 24-bit TrueColor: 0xRRGGBB
          // The casts keep the low byte of each shift, which gives blue, green, red order:
          // 0xFF8000 becomes 00, 80, FF.
          row[3 * x] = uint8_t(pixel);
          row[3 * x + 1] = uint8_t(pixel >> 8);
          row[3 * x + 2] = uint8_t(pixel >> 16);
        }
      }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(connection);
  return shot;
}

}  // namespace tarnix
