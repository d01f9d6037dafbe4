// The conference table: one 76-character row per conference in the string-table store,
// reached through CurrentRow at an element (= conference number + 1), with the flags the hub
// readers set. Each fetch and store records its element in the console's StoreElement, which
// ECodeExit shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/booleans.h"
#include "base/string_store.h"
#include "console/console.h"

namespace echogrid {

constexpr int kFlagCount = 1001;  // the flags of conferences 0 to 1000

// The table of one run, made by ReserveConferenceTable and given back by
// ReleaseConferenceTable, which the top of the run calls on every end.
struct ConferenceTable {
  StringTableStore store;
  int16_t TableNumber = 0;  // 0 until the table is created
  int32_t TableBudget = 0;
  std::string CurrentRow;
  // The element of the row that a pass looked at last without fetching it (PassOverRow),
  // which CurrentRow does not hold; 0 when CurrentRow holds the row fetched or stored last.
  int16_t passed_over = 0;
  int16_t LongestRowLength = 0;
  std::vector<int16_t> HubAssignedFlags;  // made at start-up, positions 0 to 1000
  std::vector<int16_t> CrossEchoFlags;
  int16_t AnyCrossEcho = kFalse;
};

// The element of the conference's row.
constexpr int16_t ElementOf(int conference) { return static_cast<int16_t>(conference + 1); }

// Takes the dynamic memory above 16,384 bytes of the run time's memory_pool_size for the
// table, shrinking it, and creates the table.
void ReserveConferenceTable(Console& console, ConferenceTable& table, int32_t& memory_pool_size);
// Gives the table's memory back; nothing when it was never created.
void ReleaseConferenceTable(ConferenceTable& table);
// CurrentRow = the row at the element, LongestRowLength characters (blanks when none).
// A store failure ends the program through WriteErrorLog.
void FetchRow(Console& console, ConferenceTable& table, int16_t element);
// True when the row keeps its full length once its leading blanks are removed, that is
// when its description does not begin with a blank: only such rows take hub data.
bool HasFullDescription(const std::string& row);
// Stores CurrentRow at the element. A store failure ends the program through WriteErrorLog.
void StoreRow(Console& console, ConferenceTable& table, int16_t element);

// For a pass that knows from an index of its own what a row holds and so looks at it without
// fetching it: the element shown becomes the element, as a fetch of it would leave it, and the
// table keeps it as passed over. SettleCurrentRow ends the pass.
inline void PassOverRow(Console& console, ConferenceTable& table, int16_t element) {
  console.StoreElement = element;
  table.passed_over = element;
}
// When the row looked at last was passed over, CurrentRow becomes that row (FetchRow), so that
// the table stands as a fetch of every row looked at would have left it; else nothing.
void SettleCurrentRow(Console& console, ConferenceTable& table);

}  // namespace echogrid
