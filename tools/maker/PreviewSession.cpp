/*
 * Takes a show request through two stages: the project is written to a saver file, then the
 * runtime is started on it as a child process. Start sets the phase to Writing, and repeated calls
 * of Tick move it to Running and on to Ended or Failed; WaitForEnd gets there by blocking. The
 * phase decides what Tick polls, and request_ decides which command is launched and how its end is
 * judged.
 */
#include "tools/maker/PreviewSession.h"

#include <cctype>
#include <cmath>
#include <iostream>

#include "tools/maker/MakerProject.h"

namespace tarnix {
namespace {

std::string Running(const ShowRequest& request) {
  switch (request.kind) {
    case ShowKind::Preview: return "The saver runs as the desktop's preview shows it.";
    case ShowKind::WindowShow: return "The full show runs, with its captions, backdrop and music.";
    case ShowKind::Render:
      return "Rendering " + request.render.output + " (" + std::to_string(request.render.width) + "x" +
             std::to_string(request.render.height) + ", " + std::to_string(request.render.seconds) + " s)...";
  }
  return {};
}

const char* What(ShowKind kind) {
  return kind == ShowKind::Render ? "the video was not rendered" : kind == ShowKind::Preview ? "the preview stopped" : "the show stopped";
}

}  // namespace

void PreviewSession::Start(const ShowRequest& request) {
  // Checked before the old child is stopped, so a request that is turned down here leaves the
  // running show alone.
  if (request.kind == ShowKind::Render) CheckRenderRequest(request.render);
  child_.Stop();
  request_ = request;
  status_ = {SessionStatus::Writing, request.kind, 0, "Writing the saver for the preview..."};
  // The result is not needed: Tick polls the saver at once, so a file that is still current is
  // launched within this call.
  saver_.Begin();
  Tick();
}

// Leaving the Writing phase is enough to keep an unfinished saver from being launched, since Tick
// then no longer polls it. The next Start picks that writing up again through Begin.
void PreviewSession::Stop() {
  // Asked before the stop, because only a render that had started can have left a partial video.
  const bool wasRunning = child_.Running();
  child_.Stop();
  if (!Busy()) return;
  // A writing under way goes on to its end; nothing is started from it.
  if (request_.kind == ShowKind::Render && wasRunning)
    status_ = {SessionStatus::Ended, request_.kind, 1, "Rendering stopped; " + request_.render.output + " holds what was rendered."};
  else
    status_ = {SessionStatus::Idle, request_.kind, 0, "Stopped."};
}

void PreviewSession::Fail(std::string text) {
  std::cerr << "tarnix-maker: " << text << '\n';
  status_ = {SessionStatus::Failed, request_.kind, 0, std::move(text)};
}

void PreviewSession::Launch() {
  const std::string& saver = saver_.Path();
  try {
    child_.Start(request_.kind == ShowKind::Preview      ? PreviewCommand(saver, request_.windowId)
                 : request_.kind == ShowKind::WindowShow ? WindowShowCommand(saver, request_.windowId)
                                                         : RenderCommand(saver, request_.render));
  } catch (const std::exception& error) {
    Fail(std::string(What(request_.kind)) + ": " + error.what());
    return;
  }
  std::string text = Running(request_);
  for (const std::string& note : saver_.Notes()) text += "\n" + note;
  status_ = {SessionStatus::Running, request_.kind, 1, std::move(text)};
}

void PreviewSession::Ended(const ChildEnd& end) {
  if (end.Failed()) {
    Fail(std::string(What(request_.kind)) + " (" + end.Describe() + ")");
    return;
  }
  // A preview or a show runs until it is stopped: ending by itself (another copy of the runtime
  // runs, the window went away) is a failure, whatever its exit status.
  if (request_.kind != ShowKind::Render) {
    Fail(std::string(What(request_.kind)) +
         (end.lastLines.empty() ? " (the runtime ended by itself)" : ": " + end.lastLines.back()));
    return;
  }
  // The render's summary says what was written; it goes without the program's name.
  std::string text = end.lastLines.empty() ? "Wrote " + request_.render.output : end.lastLines.back();
  // Drops the 8 characters of the prefix: "tarnix: wrote a.mp4" ends up as "Wrote a.mp4." with the
  // capital and the full stop added below.
  if (text.rfind("tarnix: ", 0) == 0) text.erase(0, 8);
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  status_ = {SessionStatus::Ended, request_.kind, 1, text + "."};
}

SessionStatus PreviewSession::Tick() {
  if (status_.phase == SessionStatus::Writing) {
    switch (saver_.Poll()) {
      case PreviewSaver::State::Writing:
        status_.fraction = saver_.Fraction();
        // Rounded to whole percent: a fraction of 0.426 shows as 43 %.
        status_.text = "Writing the saver for the preview (" + std::to_string(int(std::lround(status_.fraction * 100))) + " %)...";
        break;
      case PreviewSaver::State::Ready:
        for (const std::string& note : saver_.Notes()) std::cerr << "tarnix-maker: preview: " << note << '\n';
        Launch();
        break;
      case PreviewSaver::State::Failed:
      case PreviewSaver::State::Idle:
        Fail("the saver for the preview could not be written: " + saver_.Error());
        break;
    }
  }
  // Not an else branch, so a child launched just above is polled in the same call.
  if (status_.phase == SessionStatus::Running)
    if (const std::optional<ChildEnd> end = child_.Poll()) Ended(*end);
  return status_;
}

// Once the saver's Wait returns, Tick finds it Ready or Failed and so launches or fails at once.
// For a preview or a show, the second wait lasts until its runtime ends.
SessionStatus PreviewSession::WaitForEnd() {
  if (status_.phase == SessionStatus::Writing) {
    saver_.Wait();
    Tick();
  }
  if (status_.phase == SessionStatus::Running)
    if (const std::optional<ChildEnd> end = child_.Wait()) Ended(*end);
  return status_;
}

}  // namespace tarnix
