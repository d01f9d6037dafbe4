/*
 * Checks the code page 437 table at chosen codes, the range of all 256 glyphs, and their UTF-8
 * form at each length.
 */
#include "host/cp437.h"

#include <gtest/gtest.h>

namespace echogrid {
namespace {

TEST(Cp437Test, GlyphsOfChosenCodes) {
  const struct {
    int code;
    char32_t glyph;
  } cases[] = {{201, U'\u2554'}, {205, U'\u2550'}, {186, U'\u2551'}, {1, U'\u263A'},
               {27, U'\u2190'},  {127, U'\u2302'}, {255, U'\u00A0'}, {65, U'A'},
               {0, U' '},        {10, U'\u25D9'},  {13, U'\u266A'},  {128, U'\u00C7'},
               {224, U'\u03B1'}, {158, U'\u20A7'}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437CodePoint(static_cast<uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp437Test, NoCodeBecomesAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    char32_t glyph = Cp437CodePoint(static_cast<uint8_t>(code));
    // Leaves out 0 to 0x1F, 0x7F and 0x80 to 0x9F, the control ranges of Unicode; 0xA0, the glyph
    // of code 255, is just allowed.
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && (glyph < 0x80 || glyph >= 0xA0)) << code;
  }
}

TEST(Cp437Test, Utf8OfOneTwoAndThreeByteGlyphs) {
  EXPECT_EQ(Cp437ToUtf8("A"), "A");
  EXPECT_EQ(Cp437ToUtf8("\x82"), "\xC3\xA9");  // e acute
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD"), "\xE2\x95\x94\xE2\x95\x90");
  // The length is given because the text begins with a NUL, which would otherwise end it.
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00\x1B", 2)), " \xE2\x86\x90");
  EXPECT_EQ(Cp437ToUtf8("\xFF"), "\xC2\xA0");
}

}  // namespace
}  // namespace echogrid
