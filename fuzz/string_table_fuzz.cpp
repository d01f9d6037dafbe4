// The string-table store driven by operations decoded from the input and checked after
// every operation against a model: a map of the strings held, and for a put that comes
// back full, the blocks' room once their live records alone are counted.
//
// Input: budget word (times 4 bytes), count word (modulo 13,100, so that some counts are
// too large), then operations of 6 bytes: kind, index word (modulo count + 3, so that
// some indexes are too large), length word, fill byte.
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "table/string_table.h"

namespace echogrid {
namespace {

constexpr int16_t kTable = 1;
constexpr size_t kBlockHeaderSize = 10;
constexpr size_t kRecordHeaderSize = 3;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

uint16_t WordAt(const std::vector<uint8_t>& memory, size_t at) {
  return static_cast<uint16_t>(memory[at] | memory[at + 1] << 8);
}

// The record room of each block, read from the block headers.
std::vector<size_t> BlockRoom(const StringTableStore& store) {
  std::vector<size_t> room;
  size_t start = static_cast<size_t>(store.index_size);
  for (;;) {
    room.push_back(WordAt(store.memory, start) - kBlockHeaderSize);
    uint16_t next = WordAt(store.memory, start + 4);
    if (next == 0) return room;
    start = size_t{next} * 16;
  }
}

struct Model {
  std::map<uint16_t, std::string> strings;
  std::vector<size_t> room;

  // True when some block would have room for the text once compacted, leaving out the
  // string held under index, which the put supersedes first.
  bool Fits(const StringTableStore& store, uint16_t index, size_t length) const {
    std::vector<size_t> live(room.size(), 0);
    for (const auto& [held, text] : strings) {
      if (held == index) continue;
      uint8_t block = store.memory[size_t{held} * 5];
      Check(block < live.size(), "an entry names a block that does not exist");
      live[block] += kRecordHeaderSize + text.size();
    }
    for (size_t block = 0; block < room.size(); ++block) {
      Check(live[block] <= room[block], "a block holds more than it has room for");
      if (room[block] - live[block] > kRecordHeaderSize + length) return true;
    }
    return false;
  }
};

std::string Get(StringTableStore& store, int16_t number, uint16_t index, size_t width,
                int16_t& code) {
  std::string destination(width, '#');
  code = TableGet(store, number, index, destination);
  return destination;
}

void CheckEntry(StringTableStore& store, const Model& model, uint16_t index) {
  auto held = model.strings.find(index);
  std::string wanted = held == model.strings.end() ? "" : held->second;
  int16_t code = 0;
  std::string got = Get(store, kTable, index, wanted.size() + 1, code);
  Check(code == 0 && got == wanted + " ", "a string held");
}

// Every entry when there are few, else the entries held and the one just used; every
// entry once the sequence is done.
void CheckEntries(StringTableStore& store, const Model& model, int32_t count, uint16_t index,
                  bool all) {
  if (all || count <= 256) {
    for (int32_t entry = 0; entry <= count; ++entry) {
      CheckEntry(store, model, static_cast<uint16_t>(entry));
    }
    return;
  }
  for (const auto& [held, text] : model.strings) CheckEntry(store, model, held);
  if (index <= count) CheckEntry(store, model, index);
}

void Put(StringTableStore& store, Model& model, uint16_t index, const std::string& text) {
  bool fits = text.empty() || model.Fits(store, index, text.size());
  int16_t code = TablePut(store, kTable, index, text);
  Check(code == (fits ? 0 : kStoreFull), "put outcome");
  if (code == 0 && !text.empty()) {
    model.strings[index] = text;
  } else {
    model.strings.erase(index);
  }
}

void Fuzz(const uint8_t* data, size_t size) {
  Input input(data, size);
  int32_t budget = int32_t{input.Word()} * 4;
  int16_t count = static_cast<int16_t>(input.Word() % 13100);
  StringTableStore store;
  int16_t created = TableCreate(store, kTable, budget, count);
  bool usable = created == 0;
  Model model;
  if (usable) model.room = BlockRoom(store);
  while (!input.empty()) {
    uint8_t kind = input.Byte();
    uint16_t index = static_cast<uint16_t>(input.Word() % (count + 3));
    uint16_t length = input.Word();
    char fill = static_cast<char>(input.Byte());
    bool in_range = index <= count;
    int16_t code = 0;
    switch (kind % 8) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {
        std::string text(kind % 8 == 4 ? length : length % 300u, fill);
        if (!text.empty()) text[0] = static_cast<char>(kind);
        if (!usable || !in_range) {
          Check(
              TablePut(store, kTable, index, text) == (usable ? kStoreBadIndex : kStoreNotCreated),
              "put refused");
        } else {
          Put(store, model, index, text);
        }
        break;
      }
      case 5: {
        std::string got = Get(store, kTable, index, length % 400u, code);
        if (!usable || !in_range) {
          Check(code == (usable ? kStoreBadIndex : kStoreNotCreated), "get refused");
          break;
        }
        auto held = model.strings.find(index);
        std::string wanted = held == model.strings.end() ? "" : held->second;
        wanted.resize(length % 400u, ' ');
        Check(code == 0 && got == wanted, "get");
        break;
      }
      case 6:
        Get(store, kTable + 1, index, 8, code);
        Check(code == kStoreNotCreated, "another table's number");
        Check(TablePut(store, kTable + 1, index, "x") == kStoreNotCreated, "another number");
        break;
      case 7:
        Check(TableRelease(store, kTable) == 0, "release");
        Check(TablePut(store, kTable, 0, "x") == kStoreNotCreated, "released");
        Check(TableCreate(store, kTable, budget, count) == created, "created again");
        model.strings.clear();
        break;
    }
    if (usable && kind % 8 != 5) CheckEntries(store, model, count, index, false);
  }
  if (usable) CheckEntries(store, model, count, 0, true);
  TableRelease(store, kTable);
  Check(store.memory.empty(), "memory given back");
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(data, size);
  return 0;
}
