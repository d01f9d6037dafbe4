// The numbered run-time error, thrown where a text-file, string or arithmetic operation
// fails. While trapping is on, the run turns it into ErrorTrap.
#pragma once

namespace echogrid {

struct RuntimeError {
  int number;  // 1 to 72
};

// Run-time error numbers used by the program.
constexpr int kOutOfMemory = 7;
constexpr int kInputPastEnd = 62;

}  // namespace echogrid
