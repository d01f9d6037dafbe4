// Puts and gets per second of the string-table store under constant superseding, as the hub
// readers use it (a 76-character row stored again and again over 1000 entries in the
// 245,760-byte budget, so that the store compacts every few thousand puts), beside a plain
// vector of strings doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "table/string_table.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int32_t kBudget = 245760;
constexpr int16_t kCount = 1000;

std::string Row(int n) {
  std::string row = "CONFERENCE " + std::to_string(n);
  row.resize(76, ' ');
  return row;
}

void StorePut(benchmark::State& state) {
  echogrid::StringTableStore store;
  echogrid::TableCreate(store, kTable, kBudget, kCount);
  std::string row = Row(0);
  uint16_t index = 1;
  for (auto _ : state) {
    row[75] = static_cast<char>('A' + index % 26);
    if (echogrid::TablePut(store, kTable, index, row) != 0) state.SkipWithError("store full");
    index = static_cast<uint16_t>(index % kCount + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StorePut);

void VectorPut(benchmark::State& state) {
  std::vector<std::string> rows(kCount + 1);
  std::string row = Row(0);
  size_t index = 1;
  for (auto _ : state) {
    row[75] = static_cast<char>('A' + index % 26);
    rows[index] = row;
    benchmark::DoNotOptimize(rows[index].data());
    index = index % kCount + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(VectorPut);

void StoreGet(benchmark::State& state) {
  echogrid::StringTableStore store;
  echogrid::TableCreate(store, kTable, kBudget, kCount);
  for (uint16_t index = 1; index <= kCount; ++index) {
    echogrid::TablePut(store, kTable, index, Row(index));
  }
  std::string row(76, ' ');
  uint16_t index = 1;
  for (auto _ : state) {
    echogrid::TableGet(store, kTable, index, row);
    benchmark::DoNotOptimize(row.data());
    index = static_cast<uint16_t>(index % kCount + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StoreGet);

void VectorGet(benchmark::State& state) {
  std::vector<std::string> rows(kCount + 1);
  for (size_t index = 1; index <= kCount; ++index) rows[index] = Row(static_cast<int>(index));
  std::string row(76, ' ');
  size_t index = 1;
  for (auto _ : state) {
    std::copy_n(rows[index].begin(), std::min(row.size(), rows[index].size()), row.begin());
    benchmark::DoNotOptimize(row.data());
    index = index % kCount + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(VectorGet);

}  // namespace

BENCHMARK_MAIN();
