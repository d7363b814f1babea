/*
 * Implements the tests' own X connection with Xlib and the XTest extension. The constructor opens
 * the connection that d_ holds and the destructor closes it. Methods that change something on the
 * server finish with Flush, so the server has processed the change when they return and the
 * display under test can be pumped or pixels read straight away. Window ids pass through as plain
 * integers.
 */
#include "tests/sdl/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace tarnix {

namespace {
::Display* D(void* d) { return static_cast<::Display*>(d); }
}  // namespace

// A null name makes Xlib read DISPLAY, so the server must be running and named there before a
// client is constructed.
XClient::XClient() : d_(XOpenDisplay(nullptr)) {
  if (!d_) throw std::runtime_error("test cannot open the display");
}

XClient::~XClient() { XCloseDisplay(D(d_)); }

uint64_t XClient::Root() const { return DefaultRootWindow(D(d_)); }

// XSync waits until the server has handled the requests, where XFlush would only send them. False
// keeps the events already queued, which NextActivationRequest reads later.
void XClient::Flush() { XSync(D(d_), False); }

void XClient::SetResources(const std::string& text) {
  // Format 8 makes the length a byte count. Empty text leaves an empty property rather than
  // deleting it.
  XChangeProperty(D(d_), Root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  Flush();
}

TColor XClient::Pixel(int32_t x, int32_t y) {
  XImage* image = XGetImage(D(d_), Root(), x, y, 1, 1, AllPlanes, ZPixmap);
  // The top byte is set here and clear in a real colour, so a failed read equals none of them.
  if (!image) return 0xFFFFFFFF;
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // The 24-bit TrueColor visual: red in bits 16-23, blue in bits 0-7.
  return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
}

uint64_t XClient::CreateHost(const Rect& r) {
  ::Display* d = D(d_);
  const ::Window w = XCreateSimpleWindow(d, Root(), r.Left, r.Top, RectWidth(r), RectHeight(r), 0, 0,
                                         WhitePixel(d, DefaultScreen(d)));
  // The server lets only one client select button presses on a window, so another client that
  // tries it on this host gets an error.
  XSelectInput(d, w, ButtonPressMask | ButtonReleaseMask | ExposureMask);
  XMapWindow(d, w);
  Flush();
  return w;
}

void XClient::Resize(uint64_t id, int32_t width, int32_t height) {
  XResizeWindow(D(d_), id, width, height);
  Flush();
}

void XClient::Destroy(uint64_t id) {
  XDestroyWindow(D(d_), id);
  Flush();
}

void XClient::SendCloseRequest(uint64_t id) {
  ::Display* d = D(d_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = id;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With no event mask the message goes to the client that created the window, whatever events it
  // selected.
  XSendEvent(d, id, False, NoEventMask, &e);
  Flush();
}

void XClient::ExposeWindow(uint64_t id) {
  // Zero width and height reach to the window's far edges, and True asks for the exposure events.
  XClearArea(D(d_), id, 0, 0, 0, 0, True);
  Flush();
}

void XClient::SetActiveWindow(uint64_t id) {
  ::Display* d = D(d_);
  const ::Window w = id;
  XChangeProperty(d, Root(), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&w), 1);
  Flush();
}

void XClient::ClaimWindowManager() {
  ::Display* d = D(d_);
  const ::Window check = XCreateSimpleWindow(d, Root(), 0, 0, 1, 1, 0, 0, 0);
  XChangeProperty(d, Root(), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  // Only one client may hold the redirect. From here on, map requests of other clients' top-level
  // windows come to this connection, which does not carry them out.
  XSelectInput(d, Root(), SubstructureRedirectMask | SubstructureNotifyMask);
  Flush();
}

uint64_t XClient::NextActivationRequest(long& source) {
  ::Display* d = D(d_);
  const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  Flush();
  XEvent e;
  // This takes client messages off the queue, so those of other types are dropped. When none
  // matches, source keeps its old value.
  while (XCheckTypedEvent(d, ClientMessage, &e)) {
    if (e.xclient.message_type != active) continue;
    source = e.xclient.data.l[0];
    return e.xclient.window;
  }
  return 0;
}

uint64_t XClient::FocusWindow() {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(D(d_), &focus, &revert);
  return focus;
}

std::vector<std::string> XClient::WindowStates(uint64_t id) {
  ::Display* d = D(d_);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  // Reads up to 64 atoms. A window without the property still gives Success, with a count of 0 and
  // so an empty list.
  if (XGetWindowProperty(d, id, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success)
    return names;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  // Xlib hands out format 32 data as an array of longs, the size of an Atom; another format must
  // not be read this way.
  for (unsigned long i = 0; format == 32 && i < count; ++i) {
    char* name = XGetAtomName(d, atoms[i]);
    names.push_back(name ? name : "");
    if (name) XFree(name);
  }
  if (data) XFree(data);
  return names;
}

bool XClient::Key(const char* keysym, bool down) {
  ::Display* d = D(d_);
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym));
  if (code == 0) return false;
  XTestFakeKeyEvent(d, code, down, CurrentTime);
  Flush();
  return true;
}

void XClient::MoveMouse(int32_t x, int32_t y) {
  // Screen -1 means the one the pointer is on; the coordinates are the root's.
  XTestFakeMotionEvent(D(d_), -1, x, y, CurrentTime);
  Flush();
}

void XClient::Button(unsigned button, bool down) {
  XTestFakeButtonEvent(D(d_), button, down, CurrentTime);
  Flush();
}

}  // namespace tarnix
