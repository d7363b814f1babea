#pragma once
// What the Preview page runs: one runtime at a time (the runtime lets one copy run per user),
// started from the saver the project makes now. A new request stops what runs, waits for the
// saver to be written and then starts the runtime; the status says in words what goes on.
#include <cstdint>
#include <string>

#include "tools/maker/PreviewSaver.h"
#include "tools/maker/ShowChild.h"
#include "tools/maker/ShowCommands.h"

namespace tarnix {

enum class ShowKind {
  Preview,     // the desktop's preview, inside an X window of the maker
  WindowShow,  // the full show (captions, backdrop, music) inside an X window of the maker
  Render,      // a video
};

struct ShowRequest {
  ShowKind kind = ShowKind::Preview;
  uint64_t windowId = 0;  // Preview and WindowShow
  RenderRequest render;   // Render
};

struct SessionStatus {
  enum Phase { Idle, Writing, Running, Ended, Failed };
  Phase phase = Idle;
  ShowKind kind = ShowKind::Preview;
  double fraction = 0;  // of the writing
  std::string text;     // for the page
};

class PreviewSession {
 public:
  explicit PreviewSession(MakerProject& project, std::chrono::milliseconds grace = std::chrono::seconds(3))
      : saver_(project), child_(grace) {}
  // Stops what runs before the saver it runs goes.
  ~PreviewSession() { child_.Stop(); }

  // Stops what runs and starts `request` once the saver is written. A render request a person
  // got wrong throws TMakerError and stops nothing.
  void Start(const ShowRequest& request);
  // Ends what runs or waits to run. The status says "stopped".
  void Stop();
  // Moves things along and says where they are; call it from a timer on the UI thread. Every end
  // of a writing or of a runtime is also said on standard error.
  SessionStatus Tick();
  // Blocks until the saver is written and a runtime started from it has ended by itself, then as
  // Tick. For a runtime that ends by itself only (a render).
  SessionStatus WaitForEnd();
  // Writing or running: the page keeps its timer going.
  bool Busy() const { return status_.phase == SessionStatus::Writing || status_.phase == SessionStatus::Running; }
  const SessionStatus& Current() const { return status_; }
  const std::string& SaverPath() const { return saver_.Path(); }

 private:
  void Launch();
  void Ended(const ChildEnd& end);
  void Fail(std::string text);

  PreviewSaver saver_;
  ShowChild child_;
  ShowRequest request_;
  SessionStatus status_;
};

}  // namespace tarnix
