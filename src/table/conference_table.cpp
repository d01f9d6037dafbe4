#include "table/conference_table.h"

#include <algorithm>
#include <cstdint>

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
int32_t ShrinkPool(Run& run, int32_t bytes) {
  if (run.MemoryPoolSize > kKeptBytes) run.MemoryPoolSize -= bytes;
  return run.MemoryPoolSize;
}

// The program cannot run without its table: it ends with exit status 1, without a log entry.
[[noreturn]] void UnableToUseSetmem(Run& run) {
  run.failed = true;
  run.screen.text.SetCursor(kMessageRow, kMessageColumn);
  run.screen.text.Write("Unable to use Setmem");
  run.screen.text.LineFeed();
  run.host.display.Refresh(run.screen.text);
  EndProgram(run);
}

}  // namespace

void ReserveConferenceTable(Run& run, ConferenceTable& table) {
  int32_t size = run.MemoryPoolSize;
  table.TableBudget = size - kKeptBytes;
  int32_t new_size = ShrinkPool(run, table.TableBudget + kArenaHeaderBytes);
  // A budget of 0 or below leaves nothing for the table, even when the size came out right.
  if (table.TableBudget <= 0 || new_size != size - table.TableBudget - kArenaHeaderBytes) {
    UnableToUseSetmem(run);
  }
  table.TableNumber = 1;
  run.ECode = TableCreate(table.store, table.TableNumber, table.TableBudget, kConferenceCount);
  if (run.ECode != 0) WriteErrorLog(run);
}

// A get that succeeds writes every byte of the row (the text, then blanks), so the row is
// only cleared to blanks when the get fails.
void FetchRow(Run& run, ConferenceTable& table, int16_t element) {
  run.StoreElement = element;
  size_t length = static_cast<size_t>(std::max<int16_t>(table.LongestRowLength, 0));
  table.CurrentRow.resize(length);
  run.ECode =
      TableGet(table.store, table.TableNumber, static_cast<uint16_t>(element), table.CurrentRow);
  if (run.ECode != 0) {
    table.CurrentRow.assign(length, ' ');
    WriteErrorLog(run);
  }
}

void StoreRow(Run& run, ConferenceTable& table, int16_t element) {
  run.StoreElement = element;
  size_t length = std::min<size_t>(table.CurrentRow.size(), INT16_MAX);
  if (static_cast<int16_t>(length) > table.LongestRowLength) {
    table.LongestRowLength = static_cast<int16_t>(length);
  }
  run.ECode =
      TablePut(table.store, table.TableNumber, static_cast<uint16_t>(element), table.CurrentRow);
  if (run.ECode != 0) WriteErrorLog(run);
}

void ReleaseConferenceTable(ConferenceTable& table) {
  if (table.TableNumber > 0) TableRelease(table.store, table.TableNumber);
}

bool HasFullDescription(const std::string& row) {
  size_t first = row.find_first_not_of(' ');
  return first != std::string::npos && row.size() - first >= static_cast<size_t>(kRowLength);
}

}  // namespace echogrid
