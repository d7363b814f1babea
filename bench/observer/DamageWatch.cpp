// Watches what reaches the screen of an X server while a program runs, from outside the program:
// it starts the program and reports every frame the server draws (a damage notification of the
// root window; the rectangles of one drawing request count once) as milliseconds since the start.
//
//   tarnix-damage-watch [--seconds S] [--until-picture] -- PROGRAM [ARGUMENTS...]
//
// Without --until-picture it prints one line per frame until S seconds have passed (default 10) or
// the program ends. With it, it prints only the time of the first frame that shows anything but
// black, and exits 1 when none came within S seconds. The program is then ended with SIGTERM.
// Start the server with a black root and no cursor (Xvfb -br -nocursor), so that only the
// program's own drawing shows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// True when any pixel of the area is not black.
bool ShowsPicture(Display* x, Window root, const XRectangle& area) {
  XImage* image = XGetImage(x, root, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int y = 0; y < image->height && !found; ++y)
    for (int px = 0; px < image->width && !found; ++px) found = (XGetPixel(image, px, y) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return found;
}

// Ends the program: SIGTERM, then SIGKILL when it has not ended after five seconds.
void EndProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int Usage() {
  std::fprintf(stderr, "usage: tarnix-damage-watch [--seconds S] [--until-picture] -- PROGRAM [ARGUMENTS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  bool untilPicture = false;
  int first = 1;
  for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
    if (std::strcmp(argv[first], "--seconds") == 0 && first + 1 < argc)
      seconds = std::atof(argv[++first]);
    else if (std::strcmp(argv[first], "--until-picture") == 0)
      untilPicture = true;
    else
      return Usage();
  }
  if (first + 1 >= argc || seconds <= 0) return Usage();
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "tarnix-damage-watch: cannot open the display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(x, &damageEvent, &damageError)) {
    std::fprintf(stderr, "tarnix-damage-watch: the X server has no DAMAGE extension\n");
    return 2;
  }
  const Window root = DefaultRootWindow(x);
  XDamageCreate(x, root, XDamageReportRawRectangles);
  XSync(x, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(x));
    execvp(argv[first + 1], argv + first + 1);
    std::perror("tarnix-damage-watch: cannot start the program");
    _exit(127);
  }
  bool found = false, ended = false;
  while (!found && !ended && MsSince(start) < seconds * 1000) {
    if (XPending(x) == 0) {
      pollfd p{ConnectionNumber(x), POLLIN, 0};
      poll(&p, 1, 10);
      ended = waitpid(pid, nullptr, WNOHANG) == pid;
      continue;
    }
    XEvent event;
    XNextEvent(x, &event);
    if (event.type != damageEvent + XDamageNotify) continue;
    const double at = MsSince(start);
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    if (untilPicture) {
      found = ShowsPicture(x, root, damage.area);
      if (found) std::printf("%.1f\n", at);
    } else if (!damage.more) {
      std::printf("%.1f\n", at);
    }
  }
  if (ended)
    std::fprintf(stderr, "tarnix-damage-watch: the program ended by itself\n");
  else
    EndProgram(pid);
  XCloseDisplay(x);
  return untilPicture && !found ? 1 : 0;
}
