// The string-table store: numbered strings kept in one memory area of a fixed byte
// budget, laid out byte for byte as index entries and 64 KiB data blocks. A replaced
// string is superseded, not freed; compaction gives its bytes back when no block has room.
// Every operation returns its code (0 success; 1, 3, 5, 6, 7, 8 or 10, see below).
//
// Layout of store.memory (all 16-bit fields little-endian):
//   index area at byte 0: entry i at 5 * i for i = 0 to count (block number byte, text
//     offset word, 0 = no string, length word), then 256 working bytes, raised to a
//     multiple of 16 and cleared at creation.
//   data blocks behind it: 65,536 bytes each while they fit, then one block of the rest.
//     Header: size word (65,535 for a full block, else its length), free word, next link,
//     previous link, garbage flag byte, spare byte. Records: state byte (0 live,
//     1 superseded), word (live: 5 * index; superseded: the text's length), the text.
// A link holds the start of a block in the area divided by 16 (its paragraph). The index
// area is paragraph 0: the first block's previous link is 0, and so is the last block's
// next link. As links have 16 bits, blocks are laid out in the first MiB of the area only;
// memory beyond it is held but not used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/string_store.h"

namespace echogrid {

// Obtains budget bytes raised to a multiple of 16 and lays out count + 1 empty entries
// and the data blocks. A budget of 0 gives 6; a negative budget, or memory the system does
// not provide, gives 1. A negative count, count + 1 above 13,050, an index area not
// smaller than the budget, or no room for a data block behind the index area gives 7;
// the memory then stays with the store until TableRelease, and the table is not usable.
// A second TableCreate gives the first table's memory back.
int16_t TableCreate(StringTableStore& store, int16_t number, int32_t budget, int16_t count);
// Stores the text under the index, superseding the string held there; an empty text
// clears the entry. 10 when no block can take the text even after compaction; the entry
// is then clear.
int16_t TablePut(StringTableStore& store, int16_t number, uint16_t index, std::string_view text);
// Copies into destination without changing its length: the text cut or filled with blanks.
int16_t TableGet(StringTableStore& store, int16_t number, uint16_t index, std::string& destination);
// Gives the memory back and forgets the table; 0 also when no such table is held.
int16_t TableRelease(StringTableStore& store, int16_t number);

}  // namespace echogrid
