// MAKEWILD.DAT: the BBS name (shown on row 6) and the number of conferences.
#pragma once

#include <string>

#include "base/run.h"
#include "console/console.h"

namespace echogrid {

// Reads the located MAKEWILD.DAT into the run's BbsName and MaxConference; it is opened with
// the run's ShareFlag.
void ReadMakewildFile(Console& console, Run& run, const std::string& located_name);

}  // namespace echogrid
