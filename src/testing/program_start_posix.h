// The program as a process of its own, for the POSIX tests: started headless in a folder,
// its standard streams on /dev/null (standard error, when asked, to a file), as the tests'
// own user or as nobody, at once or when a pipe lets it go.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/root_tests_posix.h"

namespace echogrid {

struct ProgramStart {
  std::vector<std::string> arguments;
  bool as_nobody = false;        // run as user and group nobody (the tests run as root)
  std::filesystem::path errors;  // the file standard error goes to; /dev/null when empty
  int go = -1;  // when set, the process reads one byte from it before the program starts
};

// Starts the program in the folder. A child that cannot get ready ends with 125 (it cannot
// become nobody) or 126, one that cannot start the program with 127.
inline pid_t StartProgramIn(const std::string& program, const std::filesystem::path& folder,
                            const ProgramStart& start) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), start.arguments.begin(), start.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child != 0) return child;
  if (start.as_nobody && !BecomeNobody()) ::_exit(125);
  int null = ::open("/dev/null", O_RDWR);
  int errors = start.errors.empty()
                   ? null
                   : ::open(start.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (null < 0 || errors < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
  if (start.go >= 0) {
    char byte;
    while (::read(start.go, &byte, 1) < 0 && errno == EINTR) continue;
  }
  ::dup2(null, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// The exit status, or 128 + the signal that ended the process; -1 when it cannot be had.
inline int WaitForProgram(pid_t child) {
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace echogrid
