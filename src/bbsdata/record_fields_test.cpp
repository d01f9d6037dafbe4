/*
 * Checks text and word fields at the edges of their ranges and of the buffer. The Bytes helper
 * builds the records, with stored lengths that may disagree with the text that follows.
 * ReadTextField is compared with ViewTextField where the view's precondition holds.
 */
#include "bbsdata/record_fields.h"

#include <gtest/gtest.h>

#include "testing/bytes.h"

namespace echogrid {
namespace {

TEST(ReadTextFieldTest, TakesTheStoredLengthUpToTheMaximum) {
  struct Case {
    std::string bytes;  // the length byte at offset 2 and what follows it
    int max_length;
    std::string text;
    int length;
  };
  // In the second case the length byte at 2 and five characters fill bytes 2 to 7 of 8, so the
  // text ends exactly with the buffer. Lengths 31 and 255 give no text but are still reported.
  const Case cases[] = {
      {Bytes(40).LengthText(2, "HELLO"), 30, "HELLO", 5},
      {Bytes(8).LengthText(2, "HELLO"), 30, "HELLO", 5},  // up to the buffer's last byte
      {Bytes(40).LengthText(2, ""), 30, "", 0},
      {Bytes(40).LengthText(2, std::string(30, 'A')), 30, std::string(30, 'A'), 30},
      {Bytes(40).LengthText(2, std::string(31, 'A')), 30, "", 31},
      {Bytes(40).Byte(2, 255), 30, "", 255},
      // The text is taken as stored: blanks, NULs and high bytes stay.
      {Bytes(40).LengthText(2, std::string(" a\0\xE9 ", 5)), 30, std::string(" a\0\xE9 ", 5), 5},
  };
  for (const Case& c : cases) {
    TextField field = ReadTextField(c.bytes, 2, c.max_length);
    EXPECT_EQ(field.text, c.text) << "length " << c.length;
    EXPECT_EQ(field.length, c.length);
    // Where the whole field lies in the record, its view is the same.
    if (2 + static_cast<size_t>(c.max_length) < c.bytes.size()) {
      // The 40-byte records qualify, as 2 + 30 < 40; the 8-byte one does not, although its text
      // fits.
      TextView view = ViewTextField(c.bytes, 2, c.max_length);
      EXPECT_EQ(view.text, c.text) << "length " << c.length;
      EXPECT_EQ(view.length, c.length);
    }
  }
}

TEST(ReadTextFieldTest, BytesOutsideTheBufferReadAsZero) {
  // The length byte is overwritten with 5 while only two characters follow, so three of the five
  // lie outside.
  const std::string five_ab = Bytes().LengthText(0, "AB").Byte(0, 5);
  EXPECT_EQ(ReadTextField("", 0, 30).length, 0);
  EXPECT_EQ(ReadTextField(five_ab, 3, 30).length, 0);
  EXPECT_EQ(ReadTextField(five_ab, -1, 30).length, 0);
  TextField cut = ReadTextField(five_ab, 0, 30);
  EXPECT_EQ(cut.length, 5);
  EXPECT_EQ(cut.text, std::string("AB\0\0\0", 5));
}

TEST(ReadWordFieldTest, ReadsUnsignedLittleEndian) {
  EXPECT_EQ(ReadWordField(std::string(Bytes(4).Word(1, 1000)), 1), 1000);
  EXPECT_EQ(ReadWordField(std::string(Bytes(4).Byte(1, 0xFF).Byte(2, 0xFF)), 1), 65535);
  // A signed 16-bit reading would make this value negative.
  EXPECT_EQ(ReadWordField(std::string(Bytes(4).Byte(1, 0x00).Byte(2, 0x80)), 1), 32768);
  EXPECT_EQ(ReadWordField("  ", 0), 0x2020);
}

TEST(ReadWordFieldTest, BytesOutsideTheBufferReadAsZero) {
  EXPECT_EQ(ReadWordField("\x07", 0), 7);
  EXPECT_EQ(ReadWordField("\x07", 1), 0);
  // The low byte lies before the buffer and reads as 0; the 7 at offset 0 is the high byte.
  EXPECT_EQ(ReadWordField("\x07\x01", -1), 7 * 256);
  EXPECT_EQ(ReadWordField("", 0), 0);
}

}  // namespace
}  // namespace echogrid
