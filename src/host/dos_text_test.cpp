#include "host/dos_text.h"

#include <gtest/gtest.h>

#include <string>

namespace echogrid {
namespace {

TEST(DosTextTest, UpperCaseChangesAsciiLettersOnly) {
  EXPECT_EQ(UpperCase("abz AZ 09 {`@}"), "ABZ AZ 09 {`@}");
  EXPECT_EQ(UpperCase(std::string("\xE9\xE0\x81\xFF", 4)), std::string("\xE9\xE0\x81\xFF", 4));
  EXPECT_EQ(UpperCase(""), "");
}

TEST(DosTextTest, StrippingTakesBlanksOnly) {
  EXPECT_EQ(StripBlanks("  a b  "), "a b");
  EXPECT_EQ(StripBlanks("    "), "");
  EXPECT_EQ(StripBlanks(""), "");
  EXPECT_EQ(StripBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(StripBlanks(std::string_view("\0 a \0", 5)), std::string_view("\0 a \0", 5));
  EXPECT_EQ(StripLeadingBlanks("  a  "), "a  ");
  EXPECT_EQ(StripLeadingBlanks("   "), "");
  EXPECT_EQ(StripTrailingBlanks("  a  "), "  a");
  EXPECT_EQ(StripTrailingBlanks("   "), "");
}

TEST(DosTextTest, CutAtNulKeepsWhatStandsBeforeTheFirstNul) {
  EXPECT_EQ(CutAtNul(std::string_view("ab\0cd\0", 6)), "ab");
  EXPECT_EQ(CutAtNul(std::string_view("\0ab", 3)), "");
  EXPECT_EQ(CutAtNul("abc"), "abc");
}

TEST(DosTextTest, CutOrFilledGivesExactlyTheWidth) {
  EXPECT_EQ(CutOrFilled("abcdef", 4), "abcd");
  EXPECT_EQ(CutOrFilled("ab", 4), "ab  ");
  EXPECT_EQ(CutOrFilled("", 2), "  ");
}

}  // namespace
}  // namespace echogrid
