// The memory area of the string-table store and the store's result codes. The run owns one
// store; table/string_table.h holds the operations that lay the area out and use it.
#pragma once

#include <cstdint>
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

}  // namespace echogrid
