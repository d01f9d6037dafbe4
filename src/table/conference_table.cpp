#include "table/conference_table.h"

#include <algorithm>
#include <cstdint>

#include "base/conference_row.h"
#include "base/screen_layout.h"
#include "console/error_trap.h"
#include "table/string_table.h"

namespace echogrid {

namespace {

constexpr int32_t kKeptBytes = 16384;      // the run time keeps them for the program's arrays
constexpr int32_t kArenaHeaderBytes = 16;  // the system's header of the block it hands out
constexpr int16_t kConferenceCount = 1000;

// Shrinks the run time's dynamic memory by the given bytes and returns its new size. A pool
// of no more than the kept bytes cannot shrink: its size stays.
int32_t ShrinkPool(int32_t& memory_pool_size, int32_t bytes) {
  if (memory_pool_size > kKeptBytes) memory_pool_size -= bytes;
  return memory_pool_size;
}

// The program cannot run without its table: it ends with exit status 1, without a log entry.
[[noreturn]] void UnableToUseSetmem(Console& console) {
  console.failed = true;
  console.screen.text.SetCursor(kMessageRow, kMessageColumn);
  console.screen.text.Write("Unable to use Setmem");
  console.screen.text.LineFeed();
  console.host.display.Refresh(console.screen.text);
  EndProgram(console);
}

}  // namespace

void ReserveConferenceTable(Console& console, ConferenceTable& table, int32_t& memory_pool_size) {
  int32_t size = memory_pool_size;
  table.TableBudget = size - kKeptBytes;
  int32_t new_size = ShrinkPool(memory_pool_size, table.TableBudget + kArenaHeaderBytes);
  // A budget of 0 or below leaves nothing for the table, even when the size came out right.
  if (table.TableBudget <= 0 || new_size != size - table.TableBudget - kArenaHeaderBytes) {
    UnableToUseSetmem(console);
  }
  table.TableNumber = 1;
  console.ECode = TableCreate(table.store, table.TableNumber, table.TableBudget, kConferenceCount);
  if (console.ECode != 0) WriteErrorLog(console);
}

// A get that succeeds writes every byte of the row (the text, then blanks), so the row is
// only cleared to blanks when the get fails.
void FetchRow(Console& console, ConferenceTable& table, int16_t element) {
  console.StoreElement = element;
  table.passed_over = 0;
  size_t length = static_cast<size_t>(std::max<int16_t>(table.LongestRowLength, 0));
  table.CurrentRow.resize(length);
  console.ECode =
      TableGet(table.store, table.TableNumber, static_cast<uint16_t>(element), table.CurrentRow);
  if (console.ECode != 0) {
    table.CurrentRow.assign(length, ' ');
    WriteErrorLog(console);
  }
}

void StoreRow(Console& console, ConferenceTable& table, int16_t element) {
  console.StoreElement = element;
  table.passed_over = 0;
  size_t length = std::min<size_t>(table.CurrentRow.size(), INT16_MAX);
  if (static_cast<int16_t>(length) > table.LongestRowLength) {
    table.LongestRowLength = static_cast<int16_t>(length);
  }
  console.ECode =
      TablePut(table.store, table.TableNumber, static_cast<uint16_t>(element), table.CurrentRow);
  if (console.ECode != 0) WriteErrorLog(console);
}

void SettleCurrentRow(Console& console, ConferenceTable& table) {
  if (table.passed_over != 0) FetchRow(console, table, table.passed_over);
}

void ReleaseConferenceTable(ConferenceTable& table) {
  if (table.TableNumber > 0) TableRelease(table.store, table.TableNumber);
}

bool HasFullDescription(const std::string& row) {
  size_t first = row.find_first_not_of(' ');
  return first != std::string::npos && row.size() - first >= static_cast<size_t>(kRowLength);
}

}  // namespace echogrid
