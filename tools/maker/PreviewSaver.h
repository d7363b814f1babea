#pragma once
// The saver that the Preview page runs: the project as it is now, saved or not, written to a file
// of the maker's own private folder. The builder works on a thread of its own so that the window
// stays live; a saver already written is used again until the project changes.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnix {

class MakerProject;
class PrivateFolder;

class PreviewSaver {
 public:
  // UI thread only (the thread the project's changes are made on).
  explicit PreviewSaver(MakerProject& project);
  ~PreviewSaver();
  PreviewSaver(const PreviewSaver&) = delete;
  PreviewSaver& operator=(const PreviewSaver&) = delete;

  enum class State { Idle, Writing, Ready, Failed };

  // Starts writing unless the saver written last shows the project as it is (state Ready at once).
  State Begin();
  // The state now; a finished writing turns Writing into Ready or Failed here.
  State Poll();
  // Blocks until a writing under way has finished, then as Poll.
  State Wait();
  // The fraction of the writing done (0 to 1).
  double Fraction() const { return fraction_.load(); }

  // The saver file (Ready), and why it could not be written (Failed).
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // Pictures left out of the saver, with the reason.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  State Finish();

  MakerProject& project_;
  int subscription_ = 0;
  std::unique_ptr<PrivateFolder> folder_;
  std::string path_;
  State state_ = State::Idle;
  bool current_ = false;  // the file written shows the project as it is
  std::thread worker_;
  std::atomic<double> fraction_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::mutex resultMutex_;  // guards result_ and workerNotes_ between the worker and the UI thread
  std::string result_;      // the worker's error; empty when it wrote the file
  std::vector<std::string> workerNotes_;
  std::string error_;
  std::vector<std::string> notes_;
};

}  // namespace tarnix
