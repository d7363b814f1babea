/*
 * Writes the project to one file in a private folder on a worker thread and tracks whether that
 * file still matches the project. Begin gathers the options on the UI thread and starts the
 * worker; Poll or Wait leads to Finish, which joins it, collects its results and calls Begin again
 * if the project changed meanwhile. The worker never touches the state itself: it hands over its
 * results under a mutex and then sets done_.
 */
#include "tools/maker/PreviewSaver.h"

#include <sstream>
#include <utility>

#include "tools/builder/SaverBuilder.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/PrivateFolder.h"

namespace tarnix {

PreviewSaver::PreviewSaver(MakerProject& project) : project_(project) {
  subscription_ = project_.Subscribe([this](MakerChange change) {
    if (change != MakerChange::Saved) current_ = false;
  });
}

PreviewSaver::~PreviewSaver() {
  // A large project takes long to write; the window that goes away does not wait for it.
  cancel_ = true;
  // The worker uses this object, and destroying a std::thread that is still joinable ends the
  // program.
  if (worker_.joinable()) worker_.join();
  project_.Unsubscribe(subscription_);
}

PreviewSaver::State PreviewSaver::Begin() {
  // A writing under way is redone when it ends if the project has changed meanwhile (Finish).
  if (state_ == State::Writing) return state_;
  if (state_ == State::Ready && current_) return state_;
  error_.clear();
  notes_.clear();
  BuildOptions options;
  try {
    if (!folder_) folder_ = std::make_unique<PrivateFolder>();
    path_ = folder_->Path() + "preview.scr";
    options = project_.ToBuildOptions(path_, &notes_);
    if (options.pictures.empty() && options.links.empty())
      throw TMakerError("there is no picture to show: add pictures first" +
                        std::string(notes_.empty() ? "" : " (those in the list cannot be shown)"));
  } catch (const std::exception& error) {
    error_ = error.what();
    return state_ = State::Failed;
  }
  options.quiet = true;
  // Set before the worker starts: a change during the writing clears it again, and Finish sees
  // that.
  current_ = true;
  fraction_ = 0;
  done_ = false;
  state_ = State::Writing;
  worker_ = std::thread([this, options = std::move(options)] {
    std::ostringstream log, warnings;
    std::string result;
    try {
      BuildSaver(options, log, warnings, false, [this](double done) {
        // Throwing is the way out of the builder, taken at its next progress report.
        if (cancel_) throw TMakerError("given up");
        fraction_ = done;
      });
    } catch (const std::exception& error) {
      result = error.what();
    }
    std::vector<std::string> notes;
    std::istringstream lines(warnings.str());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) notes.push_back(line.rfind("tarnix-build: ", 0) == 0 ? line.substr(14) : line);
    {
      std::lock_guard lock(resultMutex_);
      result_ = std::move(result);
      workerNotes_ = std::move(notes);
    }
    // Set last, so that Poll calls Finish only when the results are in place.
    done_ = true;
  });
  return state_;
}

PreviewSaver::State PreviewSaver::Finish() {
  // Needed before Begin may assign a new thread to worker_. From Wait, this is where the caller
  // blocks.
  worker_.join();
  std::string result;
  {
    std::lock_guard lock(resultMutex_);
    result = std::exchange(result_, {});
    for (std::string& note : workerNotes_) notes_.push_back(std::move(note));
    workerNotes_.clear();
  }
  if (!result.empty()) {
    error_ = std::move(result);
    current_ = false;
    return state_ = State::Failed;
  }
  state_ = State::Ready;
  // A change made while the builder worked is not in the file: write it again.
  return current_ ? state_ : Begin();
}

PreviewSaver::State PreviewSaver::Poll() {
  if (state_ == State::Writing && done_) return Finish();
  return state_;
}

PreviewSaver::State PreviewSaver::Wait() {
  while (state_ == State::Writing) Finish();
  return state_;
}

}  // namespace tarnix
