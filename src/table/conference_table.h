// The conference table: one 76-character row per conference in the string-table store,
// reached through CurrentRow and StoreElement (= conference number + 1).
#pragma once

#include <string>

#include "base/run.h"

namespace echogrid {

// Takes the dynamic memory above 16,384 bytes for the table and creates it.
void ReserveConferenceTable(Run& run);
// CurrentRow = the row at StoreElement, LongestRowLength characters (blanks when none).
// A store failure ends the program through WriteErrorLog.
void FetchRow(Run& run);
// True when the row keeps its full length once its leading blanks are removed, that is
// when its description does not begin with a blank: only such rows take hub data.
bool HasFullDescription(const std::string& row);
// Stores CurrentRow at StoreElement. A store failure ends the program through WriteErrorLog.
void StoreRow(Run& run);

}  // namespace echogrid
