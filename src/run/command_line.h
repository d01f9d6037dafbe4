// The command line: with no arguments the program runs; --help and --version answer
// without touching a file; anything else is refused with status 2.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace echogrid {

constexpr int kExitCommandLine = 2;  // a command line the program does not take

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string refused;  // the argument that was not taken, with kRefuse
};

// The arguments after the program's name. The first argument that is not taken refuses
// the whole line; otherwise the first of --help (-h) and --version decides.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints: usage, files, environment and exit statuses, one line each.
std::string HelpText();
// What --version prints.
std::string VersionText();

// For a command line that does not run the program: prints its answer (help and version
// on out, a refusal on err) and returns the exit status.
// REQUIRES: command.action != CommandLine::Action::kRun.
int AnswerCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err);

}  // namespace echogrid
