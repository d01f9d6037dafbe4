// The error trap and the end of the program. No entry point returns: each ends by throwing
// ProgramEnd, which only the top of the run catches.
#pragma once

#include <string>

#include "console/console.h"

namespace echogrid {

// The end of the program, with the process's exit status.
struct ProgramEnd {
  int status;
};

// The error log's name, in the current folder.
constexpr char kLogName[] = "ECHOGRID.ERR";

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

void SwitchTrappingOn(Console& console);

// Entered through trapping with the run-time error's number, or directly with 0.
[[noreturn]] void ErrorTrap(Console& console, int error_number);
// Appends the entry to ErrorLogName, asks the user to write it down, waits 5 seconds.
[[noreturn]] void WriteErrorLog(Console& console);
// The messages of the disk errors 70 to 72 and the 15-second wait.
[[noreturn]] void DiskErrorExit(Console& console);
// Shows ECode and StoreElement and ends at once; the diagnostic names the file of
// fixed-length records that gave the ECode ("" for none).
[[noreturn]] void ECodeExit(Console& console, const std::string& record_file);
// Closes the text files, resets the screen and stops; the top of the run then gives back
// what the run still holds (ReleaseRun).
[[noreturn]] void EndProgram(Console& console);
// A run-time error raised while trapping is off: shown and ended with status 1.
[[noreturn]] void UntrappedError(Console& console, int error_number);

}  // namespace echogrid
