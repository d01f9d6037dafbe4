/*
 * Keeps numbered strings in one flat byte area and finds them through index entries that hold
 * block, offset and length. A put first supersedes the old record, then appends the new text to
 * the first block with room, and compacts flagged blocks only when none has it. Each live record
 * holds the offset of its index entry, so a compaction that moves the record can correct the
 * entry. The area does not grow after TableCreate, and puts and gets are refused until a creation
 * has succeeded.
 */
#include "table/string_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "base/le_words.h"

namespace echogrid {

namespace {

constexpr int64_t kEntrySize = 5;
constexpr int64_t kWorkingSpace = 256;
// The highest entry then starts at 13,049 * 5 = 65,245, which still fits the 16-bit link of a
// record.
constexpr int64_t kMaxEntries = 13050;
constexpr size_t kBlockLength = 65536;
// A full block has 65,536 bytes, one more than a 16-bit size can hold, so its last byte is never
// used.
constexpr uint16_t kFullBlockSize = 65535;
constexpr size_t kLinkedArea = size_t{1} << 20;  // 16-bit links of 16-byte paragraphs

// Block header fields.
constexpr size_t kSizeField = 0;
constexpr size_t kFreeField = 2;
constexpr size_t kNextField = 4;
constexpr size_t kPreviousField = 6;
constexpr size_t kGarbageField = 8;
constexpr size_t kBlockHeaderSize = 10;

// Record and entry fields.
constexpr size_t kRecordHeaderSize = 3;
constexpr uint8_t kLive = 0;
constexpr uint8_t kSuperseded = 1;
constexpr size_t kEntryBlock = 0;
constexpr size_t kEntryOffset = 1;
constexpr size_t kEntryLength = 3;

int64_t RoundUp16(int64_t bytes) { return (bytes + 15) / 16 * 16; }

uint16_t Word(const std::vector<uint8_t>& memory, size_t at) {
  return LeWord(memory[at], memory[at + 1]);
}

void SetWord(std::vector<uint8_t>& memory, size_t at, uint16_t value) {
  memory[at] = LowByte(value);
  memory[at + 1] = HighByte(value);
}

struct Block {
  size_t start;  // byte of the header in the area
  uint8_t number;
};

bool Usable(const StringTableStore& store, int16_t number) {
  return store.created && store.number == number;
}

Block FirstBlock(const StringTableStore& store) {
  return Block{static_cast<size_t>(store.index_size), 0};
}

// The block behind the given one; nullopt after the last.
std::optional<Block> NextBlock(const StringTableStore& store, Block block) {
  uint16_t link = Word(store.memory, block.start + kNextField);
  if (link == 0) return std::nullopt;
  return Block{size_t{link} * 16, static_cast<uint8_t>(block.number + 1)};
}

// The links are laid once, block after block of 64 KiB behind the index area, so the block
// of a number lies where the walk along them from the first would find it.
Block BlockNumbered(const StringTableStore& store, uint8_t number) {
  return Block{static_cast<size_t>(store.index_size) + size_t{number} * kBlockLength, number};
}

uint16_t Free(const StringTableStore& store, Block block) {
  return Word(store.memory, block.start + kFreeField);
}

// Offset inside the block where its used part ends.
size_t UsedEnd(const StringTableStore& store, Block block) {
  return Word(store.memory, block.start + kSizeField) - Free(store, block);
}

void SetFree(StringTableStore& store, Block block, size_t used_end) {
  uint16_t size = Word(store.memory, block.start + kSizeField);
  SetWord(store.memory, block.start + kFreeField, static_cast<uint16_t>(size - used_end));
}

void LayOutBlocks(StringTableStore& store) {
  size_t end = std::min(store.memory.size(), kLinkedArea);
  size_t previous = 0;  // the index area
  for (size_t start = store.index_size; start < end; start += kBlockLength) {
    size_t length = std::min(end - start, kBlockLength);
    uint16_t size = length == kBlockLength ? kFullBlockSize : static_cast<uint16_t>(length);
    SetWord(store.memory, start + kSizeField, size);
    SetWord(store.memory, start + kFreeField, static_cast<uint16_t>(size - kBlockHeaderSize));
    SetWord(store.memory, start + kNextField, 0);
    SetWord(store.memory, start + kPreviousField, static_cast<uint16_t>(previous / 16));
    store.memory[start + kGarbageField] = 0;
    store.memory[start + kGarbageField + 1] = 0;
    // Only now is it known that a block follows the previous one, so its next link, written as 0
    // in the round before, is filled in; the last block keeps the 0.
    if (previous != 0) {
      SetWord(store.memory, previous + kNextField, static_cast<uint16_t>(start / 16));
    }
    previous = start;
  }
}

// Marks the record held under the entry as superseded and clears the entry.
void Supersede(StringTableStore& store, size_t entry) {
  uint16_t offset = Word(store.memory, entry + kEntryOffset);
  if (offset == 0) return;
  Block block = BlockNumbered(store, store.memory[entry + kEntryBlock]);
  size_t record = block.start + offset - kRecordHeaderSize;
  store.memory[record] = kSuperseded;
  // The entry is cleared below, so the record's word changes from the entry's offset to the text
  // length; without it a compaction could not step over the record. The block's free count stays
  // as it was.
  SetWord(store.memory, record + 1, Word(store.memory, entry + kEntryLength));
  store.memory[block.start + kGarbageField] = 1;
  std::fill_n(store.memory.begin() + static_cast<std::ptrdiff_t>(entry), kEntrySize, 0);
}

// The first block whose free bytes are greater than needed.
std::optional<Block> FindRoom(const StringTableStore& store, size_t needed) {
  for (std::optional<Block> block = FirstBlock(store); block; block = NextBlock(store, *block)) {
    // Strictly greater: a record of 22 bytes does not go into 22 free bytes, so a block never
    // fills up completely.
    if (Free(store, *block) > needed) return block;
  }
  return std::nullopt;
}

// Moves the live records of the block down over the superseded ones.
void CompactBlock(StringTableStore& store, Block block) {
  size_t used_end = UsedEnd(store, block);
  size_t kept = kBlockHeaderSize;
  // Walks the old records with at, while kept marks the end of those kept and never passes at.
  // With a superseded record of 5 bytes at 10 and a live one of 13 at 15, the live one moves to
  // 10, its entry's offset goes from 18 to 13, and the block gains 5 free bytes. The garbage flag
  // stays set.
  for (size_t at = kBlockHeaderSize; at < used_end;) {
    size_t record = block.start + at;
    uint16_t link = Word(store.memory, record + 1);
    size_t length;
    if (store.memory[record] == kLive) {
      length = Word(store.memory, link + kEntryLength);
      // The two ranges overlap when the gap is shorter than the record, hence memmove.
      std::memmove(&store.memory[block.start + kept], &store.memory[record],
                   kRecordHeaderSize + length);
      SetWord(store.memory, link + kEntryOffset, static_cast<uint16_t>(kept + kRecordHeaderSize));
      kept += kRecordHeaderSize + length;
    } else {
      length = link;
    }
    at += kRecordHeaderSize + length;
  }
  SetFree(store, block, kept);
}

// Compacts the flagged blocks in order until one has more free bytes than needed.
std::optional<Block> Compact(StringTableStore& store, size_t needed) {
  for (std::optional<Block> block = FirstBlock(store); block; block = NextBlock(store, *block)) {
    // A block without the flag has nothing superseded, and FindRoom has already found it too
    // small.
    if (store.memory[block->start + kGarbageField] == 0) continue;
    CompactBlock(store, *block);
    if (Free(store, *block) > needed) return block;
  }
  return std::nullopt;
}

// The caller must have made sure of more free bytes than header and text take. The entry gets the
// offset of the text, not of the record, so it is at least 13 and 0 can mean no string.
void Append(StringTableStore& store, Block block, size_t entry, std::string_view text) {
  size_t used_end = UsedEnd(store, block);
  size_t record = block.start + used_end;
  store.memory[record] = kLive;
  SetWord(store.memory, record + 1, static_cast<uint16_t>(entry));
  std::memcpy(&store.memory[record + kRecordHeaderSize], text.data(), text.size());
  SetFree(store, block, used_end + kRecordHeaderSize + text.size());
  store.memory[entry + kEntryBlock] = block.number;
  SetWord(store.memory, entry + kEntryOffset, static_cast<uint16_t>(used_end + kRecordHeaderSize));
  SetWord(store.memory, entry + kEntryLength, static_cast<uint16_t>(text.size()));
}

}  // namespace

int16_t TableCreate(StringTableStore& store, int16_t number, int32_t budget, int16_t count) {
  store = StringTableStore{};
  if (budget == 0) return kStoreZeroBudget;
  if (budget < 0) return kStoreNoMemory;
  try {
    store.memory.assign(static_cast<size_t>(RoundUp16(budget)), 0);
  } catch (const std::bad_alloc&) {
    store = StringTableStore{};
    return kStoreNoMemory;
  }
  // Set before the checks, so that after a refusal TableRelease still matches the number and gives
  // the memory back.
  store.number = number;
  int64_t entries = int64_t{count} + 1;
  int64_t index_bytes = entries * kEntrySize + kWorkingSpace;
  // With count 1000 the index takes 5,261 bytes. A budget of 5,261 fails here, while 5,262 passes
  // but fails at the second check, as both sizes round up to 5,264.
  if (count < 0 || entries > kMaxEntries || index_bytes >= budget) return kStoreIndexTooLarge;
  int64_t index_size = RoundUp16(index_bytes);
  // The data area is a multiple of 16 bytes: when not empty it holds a block header.
  if (index_size >= static_cast<int64_t>(store.memory.size())) return kStoreIndexTooLarge;
  store.index_size = static_cast<int32_t>(index_size);
  LayOutBlocks(store);
  store.count = count;
  store.created = true;
  return 0;
}

int16_t TablePut(StringTableStore& store, int16_t number, uint16_t index, std::string_view text) {
  if (!Usable(store, number)) return kStoreNotCreated;
  if (index > store.count) return kStoreBadIndex;
  size_t entry = size_t{index} * kEntrySize;
  // The old record goes first, so a compaction for this put can reuse its bytes; when the table is
  // full the old string is lost as well.
  Supersede(store, entry);
  if (text.empty()) return 0;
  size_t needed = text.size() + kRecordHeaderSize;
  std::optional<Block> block = FindRoom(store, needed);
  if (!block) block = Compact(store, needed);
  if (!block) return kStoreFull;
  Append(store, *block, entry, text);
  return 0;
}

int16_t TableGet(StringTableStore& store, int16_t number, uint16_t index,
                 std::string& destination) {
  if (!Usable(store, number)) return kStoreNotCreated;
  if (index > store.count) return kStoreBadIndex;
  const uint8_t* memory = store.memory.data();
  const uint8_t* entry = memory + size_t{index} * kEntrySize;
  uint16_t offset = LeWord(entry[kEntryOffset], entry[kEntryOffset + 1]);
  size_t copied = 0;
  char* text = destination.data();
  if (offset != 0) {
    Block block = BlockNumbered(store, entry[kEntryBlock]);
    // The smaller of the two lengths cuts a long text; the memset below fills what a short or
    // absent one leaves.
    copied =
        std::min<size_t>(destination.size(), LeWord(entry[kEntryLength], entry[kEntryLength + 1]));
    std::memcpy(text, memory + block.start + offset, copied);
  }
  if (copied < destination.size()) std::memset(text + copied, ' ', destination.size() - copied);
  return 0;
}

int16_t TableRelease(StringTableStore& store, int16_t number) {
  if (store.number == number) store = StringTableStore{};
  return 0;
}

}  // namespace echogrid
