/*
 * Runs programs for the tests through posix_spawn and collects what they print. StartChild empties
 * child.out and child.err in the scratch folder, and WaitChild reads them back after the wait, so
 * both need the same folder, and children running at once need one each.
 */
#include "tests/app/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "toolkit/base/FileBytes.h"

extern char** environ;

namespace tarnix {

int StartChild(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& env, const std::string& scratchFolder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    // Inherited variables that env names are left out here, so the loop below adds the new value
    // without a duplicate, or nothing when it is empty.
    if (!env.count(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : env)
    if (!value.empty()) environment.push_back(name + "=" + value);

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // Pointers are taken only once the vector is complete, since growing it could move the strings.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const std::string outPath = scratchFolder + "/child.out";
  const std::string errPath = scratchFolder + "/child.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int failure = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (failure != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(failure));
  return pid;
}

ChildResult WaitChild(int pid, const std::string& scratchFolder, int seconds) {
  int status = 0;
  pid_t ended = 0;
  // Polls every tenth of a second: with seconds 2, SIGKILL is sent from tenths 20 on, until
  // waitpid reaps the child. A negative limit skips the loop.
  for (int tenths = 0; seconds >= 0 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++tenths) {
    if (tenths >= seconds * 10) kill(pid, SIGKILL);
    usleep(100000);
  }
  // Blocks when there was no limit, and retries when a signal interrupts the wait. A child reaped
  // above is not waited for again.
  while (ended != pid && (ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  ChildResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFileBytes(scratchFolder + "/child.out").value_or("");
  result.err = ReadFileBytes(scratchFolder + "/child.err").value_or("");
  return result;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& env, const std::string& scratchFolder) {
  return WaitChild(StartChild(program, arguments, env, scratchFolder), scratchFolder);
}

void WaitUntilChildCatchesSignals(int pid) {
  // Signal n is bit n - 1 of the mask: SIGTERM (15), SIGINT (2) and SIGHUP (1) give 0x4003. All
  // three must be set.
  const uint64_t wanted = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
  for (;;) {
    std::optional<std::string> text = ReadFileBytes("/proc/" + std::to_string(pid) + "/status");
    if (!text) return;
    std::istringstream status(*text);
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:\tZ", 0) == 0) return;  // ended before: its result tells
      if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & wanted) == wanted) return;
    }
    sched_yield();
  }
}

}  // namespace tarnix
