// The program run in this process over the host's own file system, for the POSIX tests:
// headless, with the fake display (whose diagnostics and final screen the test reads), a
// fake keyboard and clock, in the current folder, with the command line's arguments.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/fake_host.h"
#include "posix/file_system_posix.h"
#include "run/command_line.h"
#include "run/run_sequence.h"

namespace echogrid {

// Returns the run's exit status.
inline int HeadlessPosixRun(FakeDisplay& display, const std::vector<std::string>& arguments) {
  display.info.interactive = false;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  Host host{display, keyboard, clock, *files, {}};
  Console console(host);
  CommandLine command = ParseCommandLine(arguments);
  std::unique_ptr<ClaimsRecord> claims = PrepareRun(console, command);
  std::unique_ptr<GridPageRecord> page = PreparePage(command);
  return RunProgram(console, claims.get(), page.get());
}

}  // namespace echogrid
