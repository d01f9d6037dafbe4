#include "table/conference_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/conference_row.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

class ConferenceTableTest : public TestRun, public testing::Test {
 protected:
  std::string ErrorLog() { return files.Contents("ECHOGRID.ERR").value_or(""); }
};

TEST_F(ConferenceTableTest, TakesThePoolAboveTheKeptBytes) {
  StartRun(console, run, table);
  EXPECT_EQ(table.TableBudget, 245760);
  EXPECT_EQ(run.MemoryPoolSize, 262144 - 245760 - 16);
  EXPECT_EQ(table.TableNumber, 1);
  EXPECT_EQ(console.ECode, 0);
  EXPECT_TRUE(table.store.created);
  EXPECT_EQ(table.store.memory.size(), 245760u);
  EXPECT_EQ(table.store.index_size, 5264);
  EXPECT_EQ(table.store.count, 1000);
}

// A row is stored again after it was fetched only when it changed: storing it unchanged
// could fail only with a full table (the fetch has shown the table and the element good),
// and the program's table never fills with rows of the program's length, whatever order
// they come in. Shorter and longer rows among them, up to twice the length, neither.
TEST_F(ConferenceTableTest, RowsOfTheProgramsLengthNeverFillTheTable) {
  StartRun(console, run, table);
  std::mt19937 random(15);
  for (int put = 0; put < 200000; ++put) {
    int16_t element = static_cast<int16_t>(random() % 1001);
    size_t length = put % 7 == 0 ? random() % (2 * kRowLength + 1) : kRowLength;
    table.CurrentRow.assign(length, static_cast<char>('a' + put % 26));
    StoreRow(console, table, element);
    ASSERT_EQ(console.ECode, 0) << "put " << put;
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ConferenceTableTest, FetchBeforeAndAfterTheFirstStore) {
  StartRun(console, run, table);
  table.CurrentRow = "x";
  FetchRow(console, table, 5);
  EXPECT_EQ(table.CurrentRow, "");
  EXPECT_EQ(table.LongestRowLength, 0);

  table.CurrentRow = std::string("Main Board") + std::string(66, ' ');
  StoreRow(console, table, 1);
  EXPECT_EQ(table.LongestRowLength, 76);
  FetchRow(console, table, 5);
  EXPECT_EQ(table.CurrentRow, std::string(76, ' '));
  FetchRow(console, table, 1);
  EXPECT_EQ(table.CurrentRow, std::string("Main Board") + std::string(66, ' '));
}

TEST_F(ConferenceTableTest, RowsKeepTheLongestLength) {
  StartRun(console, run, table);
  table.CurrentRow = std::string(76, 'a');
  StoreRow(console, table, 1);
  table.CurrentRow = "short";
  StoreRow(console, table, 2);
  EXPECT_EQ(table.LongestRowLength, 76);
  EXPECT_EQ(RowOf(0), std::string(76, 'a'));
  EXPECT_EQ(RowOf(1), "short" + std::string(71, ' '));
  for (int n = 0; n < 5000; ++n) {  // replaced rows give their bytes back through compaction
    table.CurrentRow = std::to_string(n) + std::string(70, '-');
    StoreRow(console, table, static_cast<int16_t>(n % 1000 + 1));
  }
  EXPECT_EQ(RowOf(998), "4998" + std::string(70, '-') + "  ");
  EXPECT_EQ(RowOf(999), "4999" + std::string(70, '-') + "  ");
}

// The error path shows the element of the table's last fetch or store, which the table
// writes into the run.
TEST_F(ConferenceTableTest, EachFetchAndStoreLeavesItsElementInTheConsole) {
  StartRun(console, run, table);
  table.CurrentRow = std::string(kRowLength, 'x');
  StoreRow(console, table, 7);
  EXPECT_EQ(console.StoreElement, 7);
  FetchRow(console, table, 3);
  EXPECT_EQ(console.StoreElement, 3);
  EXPECT_EQ(table.CurrentRow, std::string(kRowLength, ' '));
  FetchRow(console, table, 7);
  EXPECT_EQ(console.StoreElement, 7);
  EXPECT_EQ(table.CurrentRow, std::string(kRowLength, 'x'));
}

// A pass that looks at rows without fetching them leaves the element shown as their fetches
// would, and its end makes CurrentRow the row passed over last, unless a fetch or a store
// came after it: the table then stands as a fetch of every row looked at would leave it.
TEST(ConferenceTablePassTest, PassedOverRowsLeaveTheTableAsTheirFetchesWould) {
  enum class Op { kFetch, kStore, kPassOver };
  struct Step {
    Op op;
    int16_t element;
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    int16_t shown;           // the element shown at the end
    std::string row_before;  // what CurrentRow holds before the pass ends
    std::string row;         // and after
  };
  auto row = [](int element) {
    return ("row " + std::to_string(element) + std::string(kRowLength, ' ')).substr(0, kRowLength);
  };
  const Case cases[] = {
      {"no pass-over", {{Op::kFetch, 2}}, 2, row(2), row(2)},
      {"one pass-over", {{Op::kPassOver, 3}}, 3, row(4), row(3)},
      {"the last of several",
       {{Op::kFetch, 1}, {Op::kPassOver, 3}, {Op::kPassOver, 2}},
       2,
       row(1),
       row(2)},
      {"a fetch after it", {{Op::kPassOver, 3}, {Op::kFetch, 1}}, 1, row(1), row(1)},
      {"a store after it", {{Op::kPassOver, 3}, {Op::kStore, 2}}, 2, row(4), row(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    StartRun(t.console, t.run, t.table);
    for (int16_t element = 1; element <= 4; ++element) {
      t.table.CurrentRow = row(element);
      StoreRow(t.console, t.table, element);
    }
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Op::kFetch:
          FetchRow(t.console, t.table, step.element);
          break;
        case Op::kStore:
          StoreRow(t.console, t.table, step.element);
          break;
        case Op::kPassOver:
          PassOverRow(t.console, t.table, step.element);
          break;
      }
    }
    EXPECT_EQ(t.console.StoreElement, c.shown);
    EXPECT_EQ(t.table.CurrentRow, c.row_before);
    SettleCurrentRow(t.console, t.table);
    EXPECT_EQ(t.console.StoreElement, c.shown);
    EXPECT_EQ(t.table.CurrentRow, c.row);
    EXPECT_EQ(t.console.ECode, 0);
  }
}

TEST_F(ConferenceTableTest, ReleaseGivesTheMemoryBack) {
  StartRun(console, run, table);
  ASSERT_FALSE(table.store.memory.empty());
  ReleaseConferenceTable(table);
  EXPECT_TRUE(table.store.memory.empty());
}

TEST_F(ConferenceTableTest, LastPositionIs1000) {
  StartRun(console, run, table);
  table.CurrentRow = std::string(76, 'z');
  StoreRow(console, table, 1000);
  EXPECT_EQ(RowOf(999), std::string(76, 'z'));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ConferenceTableTest, PositionsAbove1000EndTheProgram) {
  for (bool store : {true, false}) {
    TestRun test;
    StartRun(test.console, test.run, test.table);
    test.table.CurrentRow = std::string(76, 'z');
    int status = test.EndStatus([&] {
      store ? StoreRow(test.console, test.table, 1001) : FetchRow(test.console, test.table, 1001);
    });
    EXPECT_EQ(status, kExitFailure);
    EXPECT_EQ(test.console.ECode, kStoreBadIndex);
    std::string log = test.files.Contents("ECHOGRID.ERR").value_or("");
    EXPECT_NE(log.find("\r\n ++ ECode:  8\r\n"), std::string::npos) << log;
    EXPECT_TRUE(test.table.store.memory.empty());  // released at the end
  }
}

TEST_F(ConferenceTableTest, PoolWithoutSpareBytes) {
  for (int32_t pool : {16384, 16368, 100, 0}) {
    TestRun test;
    test.run.MemoryPoolSize = pool;
    test.console.ErrorLogName = "ECHOGRID.ERR";
    EXPECT_EQ(test.EndStatus([&] {
      ReserveConferenceTable(test.console, test.table, test.run.MemoryPoolSize);
    }),
              kExitFailure)
        << pool;
    ASSERT_TRUE(test.display.final_screen.has_value());
    EXPECT_EQ(test.display.final_screen->RowText(22),
              std::string(29, ' ') + "Unable to use Setmem" + std::string(31, ' '))
        << pool;
    EXPECT_EQ(test.table.TableNumber, 0);
    EXPECT_EQ(test.run.MemoryPoolSize, pool);
    EXPECT_TRUE(test.table.store.memory.empty());
    EXPECT_FALSE(test.files.Contents("ECHOGRID.ERR").has_value());
  }
}

TEST_F(ConferenceTableTest, CreationFailureIsLogged) {
  run.MemoryPoolSize = 16384 + 5000;  // a budget smaller than the index area
  console.ErrorLogName = "ECHOGRID.ERR";
  EXPECT_EQ(EndStatus([&] { ReserveConferenceTable(console, table, run.MemoryPoolSize); }),
            kExitFailure);
  EXPECT_EQ(table.TableBudget, 5000);
  EXPECT_EQ(table.TableNumber, 1);
  EXPECT_EQ(console.ECode, kStoreIndexTooLarge);
  EXPECT_NE(ErrorLog().find(" ++ ECode:  7\r\n"), std::string::npos);
  EXPECT_TRUE(table.store.memory.empty());
}

}  // namespace
}  // namespace echogrid
