/*
 * Runs the text rules over whole ranges of bytes instead of a few samples, as the eight-byte path
 * and the byte path have to agree. The first test goes through UpperCase and UpperCaseInto for
 * many lengths and offsets, the second builds words for UpperCaseEightBytes with UpperCaseByte as
 * the measure. The rest pin what stripping, cutting and filling do with empty, all-blank and
 * NUL-holding texts.
 */
#include "host/dos_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace echogrid {
namespace {

TEST(DosTextTest, UpperCaseChangesAsciiLettersOnly) {
  EXPECT_EQ(UpperCase("abz AZ 09 {`@}"), "ABZ AZ 09 {`@}");
  EXPECT_EQ(UpperCase(std::string("\xE9\xE0\x81\xFF", 4)), std::string("\xE9\xE0\x81\xFF", 4));
  EXPECT_EQ(UpperCase(""), "");
  // Every byte value, at every place of a word and after texts of every length.
  std::string every_byte;
  std::string expected;
  for (int byte = 0; byte < 256; ++byte) {
    every_byte.push_back(static_cast<char>(byte));
    expected.push_back(static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte));
  }
  // The prefix shifts the run of 256 values by 0 to 7 places, so each value meets each place of a
  // word.
  for (size_t shift = 0; shift < 8; ++shift) {
    std::string before(shift, 'q');
    EXPECT_EQ(UpperCase(before + every_byte), std::string(shift, 'Q') + expected) << shift;
    // Lengths 0 to 7 take the byte loop, 8 and 16 fit whole words, and the others end in a word
    // that overlaps the one before: 17 bytes are done at 0, 8 and 9.
    for (size_t size = 0; size <= 17; ++size) {
      // Starts at 90 to 97, from 'Z' to 'a', so the texts run across the lower edge of the small
      // letters.
      std::string text = every_byte.substr(90 + shift, size);
      EXPECT_EQ(UpperCase(text), expected.substr(90 + shift, size));
      std::string into(size, '?');
      UpperCaseInto(text, into.data());
      EXPECT_EQ(into, expected.substr(90 + shift, size));
    }
  }
}

// Each byte value at each place of the word, among neighbours that are letters and that are
// not, comes out as the byte rule makes it, and its neighbours stay as they were made.
TEST(DosTextTest, EightBytesAtOnceMatchTheByteRule) {
  // 0xFF is the hardest neighbour for the sums: its low bits 127 plus 31 make 158, still within
  // one byte.
  for (uint64_t neighbour : {uint64_t{0}, uint64_t{'a'}, uint64_t{'z'}, uint64_t{0xFF}}) {
    for (int byte = 0; byte < 256; ++byte) {
      for (int place = 0; place < 8; ++place) {
        uint64_t word = 0;
        uint64_t expected = 0;
        for (int at = 0; at < 8; ++at) {
          uint64_t value = at == place ? static_cast<uint64_t>(byte) : neighbour;
          // Where char is signed, a byte from 128 on would widen with ones above it and spoil the
          // higher places of expected; unsigned char prevents that.
          uint64_t upper = static_cast<unsigned char>(UpperCaseByte(static_cast<char>(value)));
          word |= value << (8 * at);
          expected |= upper << (8 * at);
        }
        EXPECT_EQ(UpperCaseEightBytes(word), expected) << byte << " at " << place;
      }
    }
  }
  EXPECT_EQ(UpperCaseByte('a'), 'A');
  EXPECT_EQ(UpperCaseByte('z'), 'Z');
  EXPECT_EQ(UpperCaseByte('`'), '`');
  EXPECT_EQ(UpperCaseByte('{'), '{');
  EXPECT_EQ(UpperCaseByte('\xE1'), '\xE1');
}

TEST(DosTextTest, StrippingTakesBlanksOnly) {
  EXPECT_EQ(StripBlanks("  a b  "), "a b");
  EXPECT_EQ(StripBlanks("    "), "");
  EXPECT_EQ(StripBlanks(""), "");
  EXPECT_EQ(StripBlanks("\ta\t"), "\ta\t");
  // The length is given because a view made from the literal alone would end at the first NUL. The
  // NULs at both ends shield the blanks inside them.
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
