// TOMCAT.CFG: the conferences' short names, when the file is there.
#pragma once

#include "console/console.h"
#include "table/conference_table.h"

namespace echogrid {

// Locates TOMCAT.CFG (optional), shows the progress line on row 14 and writes each short
// name into columns 34-43 of its conference's row, for conferences below max_conference.
void ReadTomcatNames(Console& console, ConferenceTable& table, int16_t max_conference);

}  // namespace echogrid
