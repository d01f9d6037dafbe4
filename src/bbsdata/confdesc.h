// CONFDESC.DAT: one 600-byte record per conference, whose name starts the conference's row.
#pragma once

#include "base/run.h"

namespace echogrid {

// Locates CONFDESC.DAT and stores a row for every conference 0 to MaxConference that has
// a whole record.
void ReadConfdescFile(Run& run);

}  // namespace echogrid
