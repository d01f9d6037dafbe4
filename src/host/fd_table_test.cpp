/*
 * Checks FdTable through one table of strings, each step building on the entries left before it.
 */
#include "host/fd_table.h"

#include <gtest/gtest.h>

#include <string>

namespace echogrid {
namespace {

TEST(FdTableTest, KeepsAValuePerDescriptorUntilErased) {
  FdTable<std::string> table;
  EXPECT_EQ(table.Find(3), nullptr);
  EXPECT_EQ(table.Find(-1), nullptr);
  table.Put(3, "three");
  table.Put(1000, "thousand");
  ASSERT_NE(table.Find(3), nullptr);
  EXPECT_EQ(*table.Find(3), "three");
  EXPECT_EQ(*table.Find(1000), "thousand");
  // Putting 1000 made 1001 slots: 4 is an empty one, 1001 is just past the end.
  EXPECT_EQ(table.Find(4), nullptr);
  EXPECT_EQ(table.Find(1001), nullptr);
  table.Put(3, "again");
  EXPECT_EQ(*table.Find(3), "again");
  table.Erase(3);
  // Erasing an empty slot changes nothing.
  table.Erase(7);
  EXPECT_EQ(table.Find(3), nullptr);
  EXPECT_EQ(*table.Find(1000), "thousand");
}

}  // namespace
}  // namespace echogrid
