#pragma once
// The maker's main window over a MakerProject: a notebook of pages, opening and saving saver
// files, and registering a saved saver with the screen-saver daemons. GTK is used here and in the
// pages only; what can be decided without a window lives in the model.
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace tarnix {

class MakerProject;

class MakerWindow {
 public:
  explicit MakerWindow(MakerProject& project);
  ~MakerWindow();
  MakerWindow(const MakerWindow&) = delete;
  MakerWindow& operator=(const MakerWindow&) = delete;

  MakerProject& Project();
  GtkWindow* Window();
  // A line in the window's message area; an error also goes to standard error.
  void Say(const std::string& text, bool error = false);
  // Notes of one step (files skipped, pictures left out) under a first line saying what was done.
  void SayNotes(const std::string& first, const std::vector<std::string>& notes);

  // Opens a saver file in place of the project, asking nothing; false, saying why, when it cannot
  // be read.
  bool Open(const std::string& saverPath);
  // Shows the window and runs until it is closed or a signal ends the run.
  void Run();

 private:
  struct View;
  std::unique_ptr<View> view_;
};

// The program: parses the command line and runs the window. Returns the exit code.
int RunMaker(int argc, char** argv);

}  // namespace tarnix
