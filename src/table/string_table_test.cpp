/*
 * Tests the string-table store through its operations and also by reading its bytes, so the layout
 * is pinned along with the results. Small cases use one block of 32 bytes, where a few short texts
 * lead to superseding, compaction and a full table. The last test puts random texts into the store
 * and into StoreModel, a second implementation without any byte layout, and compares return codes,
 * free bytes and strings as it goes. Blocks finds the headers by the next links, whereas TableGet
 * computes a block's place from its number, so the two ways are checked against each other.
 */
#include "table/string_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace echogrid {
namespace {

constexpr int16_t kTable = 1;

uint16_t WordAt(const StringTableStore& store, size_t at) {
  // at() throws for an offset outside the area, so a wrong offset fails the test instead of
  // reading past the memory.
  return static_cast<uint16_t>(store.memory.at(at) | store.memory.at(at + 1) << 8);
}

// The header bytes of every block, found through the next links.
struct BlockHeader {
  size_t start;
  uint16_t size, free, next, previous;
  uint8_t garbage;
};

std::vector<BlockHeader> Blocks(const StringTableStore& store) {
  // Needs a created table: the first block's header is read before any link is looked at, and the
  // walk ends at a next link of 0.
  std::vector<BlockHeader> blocks;
  size_t start = static_cast<size_t>(store.index_size);
  while (true) {
    blocks.push_back({start, WordAt(store, start), WordAt(store, start + 2),
                      WordAt(store, start + 4), WordAt(store, start + 6),
                      store.memory.at(start + 8)});
    if (blocks.back().next == 0) return blocks;
    start = size_t{blocks.back().next} * 16;
  }
}

std::vector<uint16_t> FreeBytes(const StringTableStore& store) {
  std::vector<uint16_t> free;
  for (const BlockHeader& block : Blocks(store)) free.push_back(block.free);
  return free;
}

std::string Get(StringTableStore& store, uint16_t index, size_t length) {
  // The question marks show any byte that TableGet leaves unwritten, as it fills with blanks.
  std::string text(length, '?');
  EXPECT_EQ(TableGet(store, kTable, index, text), 0);
  return text;
}

// count + 1 entries of 5 bytes and 256 working bytes, raised to a multiple of 16.
int32_t IndexBytes(int count) { return ((count + 1) * 5 + 256 + 15) / 16 * 16; }

TEST(StringTableTest, ConferenceTableLayout) {
  StringTableStore store;
  ASSERT_EQ(TableCreate(store, kTable, 245760, 1000), 0);
  // 1,001 entries of 5 bytes and 256 more are 5,261, raised to 5,264. The remaining 240,496 bytes
  // hold three blocks of 65,536 and one of 43,888.
  EXPECT_EQ(store.memory.size(), 245760u);
  EXPECT_EQ(store.index_size, 5264);
  for (int at = 0; at < 5264; ++at) ASSERT_EQ(store.memory[at], 0) << at;

  std::vector<BlockHeader> blocks = Blocks(store);
  ASSERT_EQ(blocks.size(), 4u);
  const size_t starts[] = {5264, 5264 + 65536, 5264 + 2 * 65536, 5264 + 3 * 65536};
  const uint16_t sizes[] = {65535, 65535, 65535, 43888};
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(blocks[n].start, starts[n]);
    EXPECT_EQ(blocks[n].size, sizes[n]);
    EXPECT_EQ(blocks[n].free, sizes[n] - 10);
    EXPECT_EQ(blocks[n].previous, n == 0 ? 0 : starts[n - 1] / 16);
    EXPECT_EQ(blocks[n].garbage, 0);
    EXPECT_EQ(store.memory[starts[n] + 9], 0);
  }
  EXPECT_EQ(blocks[3].start + 43888, 245760u);
}

TEST(StringTableTest, IndexAboveTheCount) {
  StringTableStore store;
  ASSERT_EQ(TableCreate(store, kTable, 245760, 1000), 0);
  EXPECT_EQ(TablePut(store, kTable, 1000, "last"), 0);
  EXPECT_EQ(Get(store, 1000, 6), "last  ");
  std::string text = "xy";
  EXPECT_EQ(TablePut(store, kTable, 1001, "over"), kStoreBadIndex);
  EXPECT_EQ(TableGet(store, kTable, 1001, text), kStoreBadIndex);
  EXPECT_EQ(text, "xy");
  EXPECT_EQ(FreeBytes(store)[0], 65525 - 7);
}

TEST(StringTableTest, NoTableGivesCode3) {
  StringTableStore store;
  std::string text = "abc";
  EXPECT_EQ(TablePut(store, kTable, 1, "row"), kStoreNotCreated);
  EXPECT_EQ(TableGet(store, kTable, 1, text), kStoreNotCreated);
  ASSERT_EQ(TableCreate(store, kTable, 4096, 10), 0);
  EXPECT_EQ(TablePut(store, 2, 1, "row"), kStoreNotCreated);
  EXPECT_EQ(TableGet(store, 2, 1, text), kStoreNotCreated);
  EXPECT_EQ(text, "abc");
}

TEST(StringTableTest, CreateCodes) {
  struct Case {
    int32_t budget;
    int16_t count;
    int16_t code;
    size_t memory;  // bytes held afterwards
  };
  // With count 1000 the index needs 5,261 bytes, raised to 5,264; 5,265 is the smallest budget
  // whose rounding, to 5,280, leaves a block. A count of 13,049 gives 13,050 entries, the greatest
  // number allowed, and 13,050 is one too many whatever the budget.
  const Case cases[] = {
      {0, 1000, kStoreZeroBudget, 0},
      {-16, 1000, kStoreNoMemory, 0},
      {5261, 1000, kStoreIndexTooLarge, 5264},  // index area equal to the budget
      {5262, 1000, kStoreIndexTooLarge, 5264},  // no room behind the index area
      {5264, 1000, kStoreIndexTooLarge, 5264},
      {5265, 1000, 0, 5280},  // one block of 16 bytes
      {1000000, 13050, kStoreIndexTooLarge, 1000000},
      {65600, 13049, 0, 65600},
      {4096, -1, kStoreIndexTooLarge, 4096},
  };
  for (const Case& c : cases) {
    StringTableStore store;
    EXPECT_EQ(TableCreate(store, kTable, c.budget, c.count), c.code) << c.budget << " " << c.count;
    EXPECT_EQ(store.memory.size(), c.memory) << c.budget;
    EXPECT_EQ(store.created, c.code == 0);
    EXPECT_EQ(TablePut(store, kTable, 0, "a"), c.code == 0 ? 0 : kStoreNotCreated);
    EXPECT_EQ(TableRelease(store, kTable), 0);
    EXPECT_TRUE(store.memory.empty());
  }
}

TEST(StringTableTest, SmallestTableHasOneSixteenByteBlock) {
  StringTableStore store;
  ASSERT_EQ(TableCreate(store, kTable, 5265, 1000), 0);
  std::vector<BlockHeader> blocks = Blocks(store);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].size, 16);
  EXPECT_EQ(blocks[0].free, 6);
  // The record takes 2 + 3 of the 6 free bytes. One is left, too few for even a single character,
  // which needs 4 and one to spare.
  EXPECT_EQ(TablePut(store, kTable, 1000, "ab"), 0);
  EXPECT_EQ(FreeBytes(store)[0], 1);
  EXPECT_EQ(TablePut(store, kTable, 5, "c"), kStoreFull);
}

// A table with one block of 32 bytes: 22 free.
StringTableStore OneSmallBlock(int16_t count = 3) {
  StringTableStore store;
  // EXPECT, not ASSERT, because ASSERT returns without a value and cannot stand in a function that
  // returns a table.
  EXPECT_EQ(TableCreate(store, kTable, IndexBytes(count) + 32, count), 0);
  EXPECT_EQ(FreeBytes(store), std::vector<uint16_t>{22});
  return store;
}

TEST(StringTableTest, FreeBytesMustExceedTheRecord) {
  struct Case {
    size_t length;
    int16_t code;
    uint16_t free_after;
  };
  // 19 characters make a record of 22 bytes, equal to the free bytes, and are refused; 18 make 21
  // and leave 1.
  const Case cases[] = {{19, kStoreFull, 22}, {18, 0, 1}, {1, 0, 18}};
  for (const Case& c : cases) {
    StringTableStore store = OneSmallBlock();
    EXPECT_EQ(TablePut(store, kTable, 1, std::string(c.length, 'x')), c.code) << c.length;
    EXPECT_EQ(FreeBytes(store)[0], c.free_after) << c.length;
    EXPECT_EQ(Get(store, 1, c.length), std::string(c.length, c.code == 0 ? 'x' : ' '));
  }
}

TEST(StringTableTest, RecordBytes) {
  StringTableStore store = OneSmallBlock();
  ASSERT_EQ(TablePut(store, kTable, 2, "Hello"), 0);
  size_t block = static_cast<size_t>(store.index_size);
  EXPECT_EQ(store.memory[10], 0);            // entry 2: block 0
  EXPECT_EQ(WordAt(store, 11), 13);          // text after the record at byte 10
  EXPECT_EQ(WordAt(store, 13), 5);           // length
  EXPECT_EQ(store.memory[block + 10], 0);    // live
  EXPECT_EQ(WordAt(store, block + 11), 10);  // 5 * index
  EXPECT_EQ(std::string(store.memory.begin() + block + 13, store.memory.begin() + block + 18),
            "Hello");

  // The same text is not recognised as already stored: the old record stays in place as garbage
  // and a second one of 8 bytes follows at byte 18, its text at 21.
  ASSERT_EQ(TablePut(store, kTable, 2, "Hello"), 0);  // identical text, a new record
  EXPECT_EQ(FreeBytes(store)[0], 22 - 8 - 8);
  EXPECT_EQ(store.memory[block + 10], 1);   // superseded
  EXPECT_EQ(WordAt(store, block + 11), 5);  // its length
  EXPECT_EQ(store.memory[block + 8], 1);    // garbage flag
  EXPECT_EQ(WordAt(store, 11), 21);
  EXPECT_EQ(Get(store, 2, 5), "Hello");

  ASSERT_EQ(TablePut(store, kTable, 2, ""), 0);
  for (int at = 10; at < 15; ++at) EXPECT_EQ(store.memory[at], 0);
  EXPECT_EQ(Get(store, 2, 3), "   ");
  EXPECT_EQ(store.memory[block + 18], 1);
}

TEST(StringTableTest, CompactionReclaimsSupersededRecords) {
  StringTableStore store = OneSmallBlock();
  ASSERT_EQ(TablePut(store, kTable, 0, "ab"), 0);          // 5 bytes
  ASSERT_EQ(TablePut(store, kTable, 1, "0123456789"), 0);  // 13 bytes, 4 free
  ASSERT_EQ(TablePut(store, kTable, 0, ""), 0);
  EXPECT_EQ(FreeBytes(store)[0], 4);
  // "cd" needs 5: the compaction moves entry 1 down to byte 10 and leaves 9 free.
  ASSERT_EQ(TablePut(store, kTable, 2, "cd"), 0);
  EXPECT_EQ(FreeBytes(store)[0], 4);
  // Entry 1 starts at byte 5 and its offset word at 6. The text lay at 18 and now lies at 13,
  // behind the block header and the record header.
  EXPECT_EQ(WordAt(store, 5 + 1), 13);
  EXPECT_EQ(Get(store, 1, 12), "0123456789  ");
  EXPECT_EQ(Get(store, 2, 2), "cd");
  EXPECT_EQ(store.memory[store.index_size + 8], 1);  // the flag stays
}

TEST(StringTableTest, NoRoomEvenAfterCompaction) {
  StringTableStore store = OneSmallBlock();
  ASSERT_EQ(TablePut(store, kTable, 0, "0123456789"), 0);  // 9 free
  EXPECT_EQ(TablePut(store, kTable, 1, "0123456789"), kStoreFull);
  EXPECT_EQ(Get(store, 1, 1), " ");
  // Replacing entry 0 supersedes it first; the compaction then makes room for the new text.
  EXPECT_EQ(TablePut(store, kTable, 0, "abcdefghijklmnop"), 0);
  // 16 characters need 19 bytes; once the old record is gone 22 are free, which leaves 3.
  EXPECT_EQ(FreeBytes(store)[0], 3);
  // Too long even for an empty block: the old string is gone.
  EXPECT_EQ(TablePut(store, kTable, 0, std::string(20, 'z')), kStoreFull);
  EXPECT_EQ(Get(store, 0, 2), "  ");
  // The refused put still compacted the block, so all 22 bytes are free again.
  EXPECT_EQ(FreeBytes(store)[0], 22);
}

TEST(StringTableTest, CompactionStopsAtTheFirstBlockWithRoom) {
  StringTableStore store;
  const int16_t count = 10;
  ASSERT_EQ(TableCreate(store, kTable, IndexBytes(count) + 2 * 65536 + 64, count), 0);
  ASSERT_EQ(FreeBytes(store), (std::vector<uint16_t>{65525, 65525, 54}));
  // The lengths leave each block nearly full: 65,525 - 103 - 65,402 = 20 in block 0 and 65,525 -
  // 40,003 - 25,502 = 20 in block 1. Text 5 needs 33 and so goes to block 2, leaving 54 - 33 = 21.
  ASSERT_EQ(TablePut(store, kTable, 1, std::string(100, 'a')), 0);
  ASSERT_EQ(TablePut(store, kTable, 2, std::string(65399, 'b')), 0);
  ASSERT_EQ(TablePut(store, kTable, 3, std::string(40000, 'c')), 0);
  ASSERT_EQ(TablePut(store, kTable, 4, std::string(25499, 'd')), 0);
  ASSERT_EQ(TablePut(store, kTable, 5, std::string(30, 'e')), 0);
  ASSERT_EQ(FreeBytes(store), (std::vector<uint16_t>{20, 20, 21}));
  for (uint16_t index : {1, 3, 5}) ASSERT_EQ(TablePut(store, kTable, index, ""), 0);

  // 1,003 bytes are needed. Block 0 gets back 103 and has 123, block 1 gets back 40,003 and has
  // 40,023, so the walk ends there. Text 5 remains as garbage in block 2, whose 21 free bytes do
  // not change.
  ASSERT_EQ(TablePut(store, kTable, 6, std::string(1000, 'f')), 0);
  // Block 0 was compacted without enough room, block 1 took the text, block 2 was left.
  EXPECT_EQ(FreeBytes(store), (std::vector<uint16_t>{123, 40023 - 1003, 21}));
  EXPECT_EQ(store.memory[6 * 5], 1);
  EXPECT_EQ(Get(store, 2, 65399), std::string(65399, 'b'));
  EXPECT_EQ(Get(store, 4, 25499), std::string(25499, 'd'));
  EXPECT_EQ(Get(store, 6, 1001), std::string(1000, 'f') + " ");
}

TEST(StringTableTest, GetKeepsTheDestinationLength) {
  StringTableStore store = OneSmallBlock();
  ASSERT_EQ(TablePut(store, kTable, 1, "General"), 0);
  struct Case {
    uint16_t index;
    size_t length;
    std::string expected;
  };
  const Case cases[] = {
      {1, 0, ""}, {1, 3, "Gen"}, {1, 7, "General"}, {1, 10, "General   "}, {2, 4, "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(store, c.index, c.length), c.expected);
}

TEST(StringTableTest, ReleaseForgetsTheTable) {
  StringTableStore store = OneSmallBlock();
  ASSERT_EQ(TablePut(store, kTable, 1, "row"), 0);
  EXPECT_EQ(TableRelease(store, kTable), 0);
  EXPECT_TRUE(store.memory.empty());
  EXPECT_EQ(store.count, 0);
  EXPECT_EQ(TablePut(store, kTable, 1, "row"), kStoreNotCreated);
  EXPECT_EQ(TableRelease(store, kTable), 0);
}

// The blocks as lists of records, and the strings the table should hold.
class StoreModel {
 public:
  StoreModel(std::vector<uint16_t> sizes) {
    for (uint16_t size : sizes) blocks_.push_back({size, false, {}});
  }

  // Follows the order of TablePut: supersede, first block with room, then flagged blocks one by
  // one. compacted tells that no block had room at first, and is true also when the put fails in
  // the end.
  int16_t Put(uint16_t index, const std::string& text, bool& compacted) {
    compacted = false;
    Supersede(index);
    strings_.erase(index);
    if (text.empty()) return 0;
    size_t needed = text.size() + 3;
    ModelBlock* room = nullptr;
    for (ModelBlock& block : blocks_) {
      if (block.Free() > needed) {
        room = &block;
        break;
      }
    }
    if (!room) {
      compacted = true;
      for (ModelBlock& block : blocks_) {
        // The flag is never cleared, just as in the store; with nothing superseded left, the erase
        // then changes nothing.
        if (!block.garbage) continue;
        std::erase_if(block.records, [](const Record& r) { return r.superseded; });
        if (block.Free() > needed) {
          room = &block;
          break;
        }
      }
    }
    if (!room) return kStoreFull;
    room->records.push_back({index, text.size(), false});
    strings_[index] = text;
    return 0;
  }

  std::vector<uint16_t> Free() const {
    std::vector<uint16_t> free;
    for (const ModelBlock& block : blocks_) free.push_back(static_cast<uint16_t>(block.Free()));
    return free;
  }
  std::string String(uint16_t index) const {
    auto found = strings_.find(index);
    return found == strings_.end() ? "" : found->second;
  }

 private:
  struct Record {
    uint16_t index;
    size_t length;
    bool superseded;
  };
  struct ModelBlock {
    size_t size;
    bool garbage;
    std::vector<Record> records;
    size_t Free() const {
      size_t used = 10;
      // Superseded records count as used until a compaction erases them, as the store does not
      // free them either.
      for (const Record& r : records) used += 3 + r.length;
      return size - used;
    }
  };
  void Supersede(uint16_t index) {
    for (ModelBlock& block : blocks_) {
      for (Record& r : block.records) {
        if (!r.superseded && r.index == index) {
          // At most one live record of an index exists, because Put calls this before it adds
          // another.
          r.superseded = true;
          block.garbage = true;
        }
      }
    }
  }

  std::vector<ModelBlock> blocks_;
  std::map<uint16_t, std::string> strings_;
};

struct RandomCase {
  unsigned seed;
  int32_t data_bytes;  // behind the index area
  int16_t count;
  size_t longest;  // longest text put
  int puts;
};

class StringTableRandomTest : public testing::TestWithParam<RandomCase> {};

TEST_P(StringTableRandomTest, MatchesTheModel) {
  const RandomCase& c = GetParam();
  StringTableStore store;
  ASSERT_EQ(TableCreate(store, kTable, IndexBytes(c.count) + c.data_bytes, c.count), 0);
  std::vector<uint16_t> sizes;
  for (const BlockHeader& block : Blocks(store)) sizes.push_back(block.size);
  StoreModel model(sizes);
  std::mt19937 random(c.seed);
  // A standard distribution may give different values in different libraries, while the remainder
  // of mt19937's output gives the same sequence for a seed.
  auto below = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  int full = 0;
  int compactions = 0;
  for (int step = 0; step < c.puts; ++step) {
    uint16_t index = static_cast<uint16_t>(below(c.count + 1));
    // About one put in five is empty and clears its entry, which makes garbage for later
    // compactions.
    size_t length = below(5) == 0 ? 0 : below(c.longest + 1);
    std::string text(length, static_cast<char>('A' + step % 26));
    // The step's low byte as second character helps to tell texts of different steps apart and
    // brings in zero and high bytes.
    if (length > 1) text[1] = static_cast<char>(step);
    // Taken before the put; superseding does not change free bytes, so these are the ones the
    // first search for room sees.
    std::vector<uint16_t> before = FreeBytes(store);
    bool compacted;
    int16_t expected = model.Put(index, text, compacted);
    ASSERT_EQ(TablePut(store, kTable, index, text), expected) << "step " << step;
    ASSERT_EQ(FreeBytes(store), model.Free()) << "step " << step;
    if (compacted) {
      // Compaction happens only when no block had room for the record.
      for (uint16_t free : before) ASSERT_LE(free, length + 3) << "step " << step;
      ++compactions;
    }
    full += expected == kStoreFull;
    uint16_t probe = static_cast<uint16_t>(below(c.count + 1));
    // Widths run up to seven beyond the longest text, so strings are read cut, whole and filled.
    size_t width = below(c.longest + 8);
    std::string wanted = (model.String(probe) + std::string(width, ' ')).substr(0, width);
    ASSERT_EQ(Get(store, probe, width), wanted) << "step " << step << " index " << probe;
  }
  for (uint16_t index = 0; index <= c.count; ++index) {
    std::string wanted = model.String(index);
    ASSERT_EQ(Get(store, index, wanted.size()), wanted);
    size_t entry = size_t{index} * 5;
    ASSERT_EQ(WordAt(store, entry + 3), wanted.size());
    if (wanted.empty()) {
      ASSERT_EQ(WordAt(store, entry + 1), 0);
      continue;
    }
    // The live record names its entry.
    size_t block = Blocks(store).at(store.memory[entry]).start;
    size_t record = block + WordAt(store, entry + 1) - 3;
    ASSERT_EQ(store.memory[record], 0);
    ASSERT_EQ(WordAt(store, record + 1), entry);
  }
  // Without a compaction and a refused put in the sequence, the comparison would not have touched
  // those paths, so the case fails.
  EXPECT_GT(compactions, 0);
  EXPECT_GT(full, 0);
}

// The data sizes are multiples of 16, as IndexBytes is, so the rounding in TableCreate adds
// nothing: 65,536 + 1,008 gives a full block and one of 1,008 bytes.
INSTANTIATE_TEST_SUITE_P(
    Sequences, StringTableRandomTest,
    testing::Values(RandomCase{1, 512, 40, 60, 20000},                 // one small block
                    RandomCase{2, 2048, 200, 90, 20000},               // many entries, short texts
                    RandomCase{3, 2 * 65536 + 4096, 60, 4000, 20000},  // three blocks
                    RandomCase{4, 65536 + 1008, 30, 9000, 10000}),
    [](const testing::TestParamInfo<RandomCase>& info) {
      // Test names must be unique in a suite, so no two cases may share a seed.
      return "Seed" + std::to_string(info.param.seed);
    });

}  // namespace
}  // namespace echogrid
