#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/base/Geometry.h"

namespace tarnix {

// The test's own connection to the X server, playing the programs around the saver.
class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  uint64_t Root() const;
  void Flush();
  // The root window's X resources, as xrdb sets them (a desktop's "Xft.dpi", say).
  void SetResources(const std::string& text);
  // The colour of a screen pixel, as 0x00BBGGRR.
  TColor Pixel(int32_t x, int32_t y);

  // A mapped window of the root at r that selects button presses itself, as a host of a preview does.
  uint64_t CreateHost(const Rect& r);
  void Resize(uint64_t id, int32_t width, int32_t height);
  void Destroy(uint64_t id);
  // Asks the window to close, as a window manager's close box does.
  void SendCloseRequest(uint64_t id);
  // Makes the server send an exposure of the whole window.
  void ExposeWindow(uint64_t id);

  // Plays the window manager's part in the active window: the root's _NET_ACTIVE_WINDOW, the check
  // window that says a manager runs, and the activation requests sent to it.
  void SetActiveWindow(uint64_t id);
  void ClaimWindowManager();
  // The window of the next _NET_ACTIVE_WINDOW request and its source indication; 0 when none came.
  uint64_t NextActivationRequest(long& source);
  uint64_t FocusWindow();
  // The names of the atoms in the window's _NET_WM_STATE.
  std::vector<std::string> WindowStates(uint64_t id);

  // Input as a device would send it (XTest). Key is false when the keyboard has no such key.
  bool Key(const char* keysym, bool down);
  void MoveMouse(int32_t x, int32_t y);
  void Button(unsigned button, bool down);

 private:
  void* d_;
};

}  // namespace tarnix
