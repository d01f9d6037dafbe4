// CONFDESC.DAT: one 600-byte record per conference, whose name starts the conference's row.
#pragma once

#include "base/run.h"
#include "console/console.h"
#include "table/conference_table.h"

namespace echogrid {

// Locates CONFDESC.DAT and stores a row for every conference 0 to the run's MaxConference
// that has a whole record; it is opened with the run's ShareFlag.
void ReadConfdescFile(Console& console, const Run& run, ConferenceTable& table);

}  // namespace echogrid
