// The conference table: one 76-character row per conference in the string-table store,
// reached through CurrentRow at an element (= conference number + 1). Each fetch and store
// records its element in StoreElement, which ECodeExit shows.
#pragma once

#include <cstdint>
#include <string>

#include "base/run.h"

namespace echogrid {

// The element of the conference's row.
constexpr int16_t ElementOf(int conference) { return static_cast<int16_t>(conference + 1); }

// Takes the dynamic memory above 16,384 bytes for the table and creates it.
void ReserveConferenceTable(Run& run);
// CurrentRow = the row at the element, LongestRowLength characters (blanks when none).
// A store failure ends the program through WriteErrorLog.
void FetchRow(Run& run, int16_t element);
// True when the row keeps its full length once its leading blanks are removed, that is
// when its description does not begin with a blank: only such rows take hub data.
bool HasFullDescription(const std::string& row);
// Stores CurrentRow at the element. A store failure ends the program through WriteErrorLog.
void StoreRow(Run& run, int16_t element);

}  // namespace echogrid
