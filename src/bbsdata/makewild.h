// MAKEWILD.DAT: the BBS name (shown on row 6) and the number of conferences.
#pragma once

#include <string>

#include "base/run.h"

namespace echogrid {

// Reads the located MAKEWILD.DAT into BbsName and MaxConference.
void ReadMakewildFile(Run& run, const std::string& located_name);

}  // namespace echogrid
