// The string-table store: numbered strings kept in one memory area of a fixed byte
// budget, laid out byte for byte as index entries and 64 KiB data blocks. A replaced
// string is superseded, not freed; compaction gives its bytes back when no block has room.
// Every operation returns its code (0 success; 1, 3, 5, 6, 7, 8 or 10, see below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echogrid {

// Codes of the store.
constexpr int16_t kStoreNoMemory = 1;        // TableCreate: the memory was not provided
constexpr int16_t kStoreNotCreated = 3;      // TablePut, TableGet: no such table
constexpr int16_t kStoreReleaseRefused = 5;  // TableRelease
constexpr int16_t kStoreZeroBudget = 6;      // TableCreate
constexpr int16_t kStoreIndexTooLarge = 7;   // TableCreate: count + 1 > 13050 or no room
constexpr int16_t kStoreBadIndex = 8;        // TablePut, TableGet: index above the count
constexpr int16_t kStoreFull = 10;           // TablePut: no block has room, even compacted

struct StringTableStore {
  int16_t number = 0;           // the table's number; 0 while none is created
  bool created = false;         // TableCreate succeeded
  int32_t count = 0;            // entries 0 to count
  std::vector<uint8_t> memory;  // the whole area: index area, then the data blocks
  int32_t index_size = 0;       // bytes of the index area, a multiple of 16
};

int16_t TableCreate(StringTableStore& store, int16_t number, int32_t budget, int16_t count);
int16_t TablePut(StringTableStore& store, int16_t number, uint16_t index, std::string_view text);
// Copies into destination without changing its length: the text cut or filled with blanks.
int16_t TableGet(StringTableStore& store, int16_t number, uint16_t index, std::string& destination);
int16_t TableRelease(StringTableStore& store, int16_t number);

}  // namespace echogrid
