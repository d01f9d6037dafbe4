// CONFDESC.DAT: one 600-byte record per conference, whose name starts the conference's row.
#pragma once

#include "base/run.h"
#include "table/conference_table.h"

namespace echogrid {

// Locates CONFDESC.DAT and stores a row for every conference 0 to MaxConference that has
// a whole record.
void ReadConfdescFile(Run& run, ConferenceTable& table);

}  // namespace echogrid
