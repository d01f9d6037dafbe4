// The files that an output of the run must never be written onto: the run's inputs by
// name (also those that do not exist yet) and its other outputs. An output is checked once
// it is placed, before anything is written, against these names (by folder and name, case
// ignored), against the files they name (by identity), and against every file the run
// opened for reading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace echogrid {

// What the run's guarded names are, in the words of a refusal ("is the report").
constexpr std::string_view kReportWhat = "the report";
constexpr std::string_view kLogWhat = "the error log";
constexpr std::string_view kClaimsTableWhat = "the claims table";
constexpr std::string_view kGridPageWhat = "the grid page";
constexpr std::string_view kProgramInputWhat = "an input file of the program";
constexpr std::string_view kEntryFileWhat = "a file named by a control entry";

struct GuardedName {
  std::string path;  // a host path; its last component is compared with case ignored
  std::string what;  // what it is, for the refusal ("an input of the run", "the report")
};

struct OutputGuard {
  std::vector<GuardedName> names;
};

// Adds a name to the guard; a path already guarded is not added again.
void Guard(OutputGuard& guard, std::string path, std::string what);

// Why the output placed at place may not be written ("" when it may): it is a file the
// run read, or a guarded name other than the output's own, those whose what is own.
std::string GuardRefusal(FileSystem& files, const OutputGuard& guard, const OutputPlace& place,
                         std::string_view own);

}  // namespace echogrid
