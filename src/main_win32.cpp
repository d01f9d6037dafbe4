// ECHOGRID on Windows: answers the command line, or builds the real host and runs the
// program once.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "run/command_line.h"
#include "run/run_sequence.h"
#include "win32/host_win32.h"

int main(int argc, char** argv) {
  echogrid::CommandLine command =
      echogrid::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action != echogrid::CommandLine::Action::kRun) {
    return echogrid::PrintAnswer(echogrid::AnswerCommandLine(command), std::cerr);
  }
  echogrid::Win32Host windows;
  echogrid::Console console(windows.host);
  std::unique_ptr<echogrid::ClaimsRecord> claims = echogrid::PrepareRun(console, command);
  std::unique_ptr<echogrid::GridPageRecord> page = echogrid::PreparePage(command);
  return echogrid::RunProgram(console, claims.get(), page.get());
}
