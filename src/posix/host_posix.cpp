/*
 * Builds the POSIX host out of its terminal, clock and file parts and gives the terminal back when
 * the host goes.
 */
#include "posix/host_posix.h"

#include <unistd.h>

#include "posix/clock_posix.h"
#include "posix/display_posix.h"
#include "posix/file_system_posix.h"
#include "posix/keyboard_posix.h"

// POSIX has the program declare it; glibc's unistd.h declares it too.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace echogrid {

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> environment;
  // The list ends with a null pointer, and environ itself may be null, which gives an empty
  // environment.
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  return environment;
}

// host is made from the other members, so the class must declare them before it.
PosixHost::PosixHost()
    : display_(MakeTerminalDisplay()),
      keyboard_(MakeTerminalKeyboard()),
      clock_(MakeSystemClock()),
      posix_files_(MakePosixFileSystem()),
      host{*display_, *keyboard_, *clock_, bounded_file_system_, ProcessEnvironment()} {}

PosixHost::~PosixHost() { Restore(); }

void PosixHost::Restore() { RestoreTerminal(); }

}  // namespace echogrid
