/*
 * Runs KeyLength over a table of whole, cut-off and malformed inputs, some followed by bytes that
 * belong to the next key.
 */
#include "posix/keyboard_posix.h"

#include <gtest/gtest.h>

#include <string>

namespace echogrid {
namespace {

TEST(KeyLengthTest, EscapeSequencesAndCharactersAreOneKeyEach) {
  const struct {
    std::string bytes;
    // A broken sequence ends before the byte that breaks it: ESC [ 1 ESC gives 3, leaving the
    // second ESC to start a new key.
    size_t length;
  } cases[] = {
      {"a", 1},          {"ab", 1},        {"\r", 1},           {"\x1b", 1},
      {"\x1b[A", 3},     {"\x1b[Ax", 3},   {"\x1b[15~", 5},     {"\x1b[1;5C", 6},
      {"\x1bOP", 3},     {"\x1bO", 2},     {"\x1bx", 2},        {"\x1b[", 2},
      {"\x1b[1\x1b", 3}, {"\xC3\xA9z", 2}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80", 4},
      {"\xE2\x82", 2},   {"\xE2z", 1},     {"\x80", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyLength(c.bytes), c.length) << c.bytes;
}

}  // namespace
}  // namespace echogrid
