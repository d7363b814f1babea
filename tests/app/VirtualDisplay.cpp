/*
 * Runs a private Xvfb server as a child process and takes pictures of windows on it. The
 * constructor blocks until the server has reported its display number through a pipe, and the
 * destructor ends the process. Each capture opens and closes its own connection to the stored
 * display name, so no X state is kept between calls.
 */
#include "tests/app/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarnix {

VirtualDisplay::VirtualDisplay() {
  int ready[2];
  // On this early return the pid stays -1 and the name empty, so Started() is false and the
  // destructor has nothing to stop.
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  // Xvfb picks a free display number and writes it to descriptor 3 once it takes connections.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                  const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
  pid_t pid = -1;
  const bool spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading. While it stayed open, a server that
  // exits without reporting a number would never cause end of file, and the read below would block
  // forever.
  close(ready[1]);
  std::string number;
  char c;
  while (spawned && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  // The pid is kept even when no number arrived, so the destructor still reaps the child.
  if (spawned) pid_ = pid;
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

Bitmap VirtualDisplay::Capture(unsigned long window) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (!display) return {};
  Bitmap shot;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes)) {
    if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap)) {
      shot.SetSize(attributes.width, attributes.height, 0);
      for (int y = 0; y < attributes.height; ++y) {
        uint8_t* row = shot.Row(y);
        for (int x = 0; x < attributes.width; ++x) {
          const unsigned long pixel = XGetPixel(image, x, y);  // 24-bit TrueColor: 0xRRGGBB
          // Bitmap rows take blue first: pixel 0x112233 is stored as the bytes 33, 22, 11.
          row[3 * x] = uint8_t(pixel);
          row[3 * x + 1] = uint8_t(pixel >> 8);
          row[3 * x + 2] = uint8_t(pixel >> 16);
        }
      }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return shot;
}

}  // namespace tarnix
