/*
 * Checks the text helpers that hub tags are made with: capitals, stripping of blanks and cutting
 * at a NUL.
 */
#include "hubs/hub_description.h"

#include <gtest/gtest.h>

namespace echogrid {
namespace {

TEST(HubTextTest, UpperCaseChangesAsciiLettersOnly) {
  EXPECT_EQ(UpperCase("abz AZ 09 {`@}"), "ABZ AZ 09 {`@}");
  // The explicit length passes exactly four bytes, all above 0x7F, which must come back unchanged.
  EXPECT_EQ(UpperCase(std::string("\xE9\xE0\x81\xFF", 4)), std::string("\xE9\xE0\x81\xFF", 4));
  EXPECT_EQ(UpperCase(""), "");
}

TEST(HubTextTest, StrippingTakesBlanksOnly) {
  EXPECT_EQ(StripBlanks("  a b  "), "a b");
  EXPECT_EQ(StripBlanks("    "), "");
  EXPECT_EQ(StripBlanks(""), "");
  EXPECT_EQ(StripBlanks("\ta\t"), "\ta\t");
  // The NULs at both ends are not blanks, so they shield the blanks inside them.
  EXPECT_EQ(StripBlanks(std::string_view("\0 a \0", 5)), std::string_view("\0 a \0", 5));
  EXPECT_EQ(StripTrailingBlanks("  a  "), "  a");
  EXPECT_EQ(StripTrailingBlanks("   "), "");
}

TEST(HubTextTest, CutAtNulKeepsWhatStandsBeforeTheFirstNul) {
  EXPECT_EQ(CutAtNul(std::string_view("ab\0cd\0", 6)), "ab");
  EXPECT_EQ(CutAtNul(std::string_view("\0ab", 3)), "");
  EXPECT_EQ(CutAtNul("abc"), "abc");
}

}  // namespace
}  // namespace echogrid
