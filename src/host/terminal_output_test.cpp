/*
 * Compares the exact bytes produced for a terminal with expected escape sequences, and the
 * plain-text dump with expected UTF-8. The render tests start from two equal blank screens, write
 * to after_ alone and render it against before_, so the output holds just what the test wrote.
 * Passing a null or differently sized shown screen forces a full drawing instead.
 */
#include "host/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace echogrid {
namespace {

TEST(AttributeSgrTest, CgaColoursBecomeTheAnsiColoursOfTheSameName) {
  const int foreground_sgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int background_sgr[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      // The shift binds tighter than the or. With a background of at most 7 the blink bit stays
      // clear, so no ";5" is expected.
      uint8_t attribute = static_cast<uint8_t>(foreground | background << 4);
      EXPECT_EQ(AttributeSgr(attribute, true), "0;" + std::to_string(foreground_sgr[foreground]) +
                                                   ";" + std::to_string(background_sgr[background]))
          << foreground << "/" << background;
    }
  }
}

TEST(AttributeSgrTest, BlinkAndMonochrome) {
  // Without colour, 0x1B gives bold for foreground 11, which is 8 or more, and reverse for
  // background 1, which is not black.
  const struct {
    uint8_t attribute;
    bool colour;
    const char* sgr;
  } cases[] = {
      {0x9E, true, "0;93;44;5"},  // 30 on 1: yellow blinking on blue
      {0x07, false, "0"},        {0x0F, false, "0;1"},   {0x70, false, "0;7"},
      {0x8F, false, "0;1;5"},    {0x1B, false, "0;1;7"},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeSgr(c.attribute, c.colour), c.sgr);
}

class RenderTest : public ::testing::Test {
 protected:
  TextScreen before_{25};
  TextScreen after_{25};
};

TEST_F(RenderTest, SmallChangeMovesTheCursorSetsTheColoursAndWritesIt) {
  after_.SetCursor(3, 10);
  after_.SetColours(14, 1);
  after_.Write("Hi");
  // Colours 14 on 1 become 93 and 44. The "i" stands right after the "H", so it needs neither a
  // move nor colours.
  EXPECT_EQ(RenderDifference(&before_, after_, {}), "\x1b[3;10H\x1b[0;93;44mHi");
}

TEST_F(RenderTest, UnchangedScreenSendsNothing) {
  // Moving the cursor changes no cell, so it does not count as a difference.
  after_.SetCursor(5, 5);
  EXPECT_EQ(RenderDifference(&before_, after_, {}), "");
}

TEST_F(RenderTest, SeparateChangesAreEachPositionedAndColoursSentOnce) {
  after_.SetColours(11, 1);
  after_.SetCursor(8, 2);
  after_.Write("a");
  after_.SetCursor(8, 5);
  after_.Write("b");
  after_.SetCursor(9, 1);
  after_.Write(std::string(1, static_cast<char>(201)));
  EXPECT_EQ(RenderDifference(&before_, after_, {}),
            "\x1b[8;2H\x1b[0;96;44ma\x1b[8;5Hb\x1b[9;1H\xE2\x95\x94");
}

TEST_F(RenderTest, ControlBytesOnTheScreenReachTheTerminalAsGlyphs) {
  after_.SetCursor(1, 1);
  after_.Write(std::string("\x07\x1B\x0D", 3));
  std::string out = RenderDifference(&before_, after_, {});
  EXPECT_EQ(out, "\x1b[1;1H\x1b[0;37;40m\xE2\x80\xA2\xE2\x86\x90\xE2\x99\xAA");
}

TEST_F(RenderTest, FirstRefreshDrawsEveryCell) {
  std::string out = RenderDifference(nullptr, after_, {});
  // The first move takes 6 bytes and the colours 10, which makes the 16 compared here.
  EXPECT_EQ(out.substr(0, 16), "\x1b[1;1H\x1b[0;37;40m");
  // The escape sequences contain no blanks, so the count is that of the cells drawn.
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 25 * 80);
  EXPECT_NE(out.find("\x1b[25;1H"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
}

TEST_F(RenderTest, WiderTerminalHasItsColumnsBeyondTheScreenCleared) {
  RenderOptions wide;
  wide.columns = 132;
  std::string out = RenderDifference(nullptr, after_, wide);
  size_t clears = 0;
  for (size_t at = out.find("\x1b[0m\x1b[K"); at != std::string::npos;
       at = out.find("\x1b[0m\x1b[K", at + 1)) {
    ++clears;
  }
  EXPECT_EQ(clears, 25u);
}

TEST_F(RenderTest, NarrowOrShortTerminalGetsOnlyTheCellsItHas) {
  after_.SetCursor(2, 50);
  after_.Write("x");
  after_.SetCursor(20, 1);
  after_.Write("y");
  RenderOptions small;
  small.columns = 40;
  small.rows = 10;
  // The "x" lies in column 50 of 40 and the "y" in row 20 of 10, so neither is drawn.
  EXPECT_EQ(RenderDifference(&before_, after_, small), "");
}

TEST_F(RenderTest, ScreenOfAnotherHeightIsDrawnWhole) {
  TextScreen taller(30);
  // Both screens are blank, so a comparison cell by cell would send nothing; the different height
  // alone causes the full drawing.
  std::string out = RenderDifference(&taller, after_, {});
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 25 * 80);
}

TEST(ScreenDumpTest, RowsInUtf8WithoutTrailingBlanks) {
  TextScreen screen(4);
  screen.SetCursor(1, 1);
  screen.Write("abc  ");
  screen.SetCursor(3, 1);
  // The length is given because the text contains a NUL, which would end a plain literal. The NUL
  // comes out as a blank, so three blanks stand before the "x".
  screen.Write(std::string("\xC9\xCD \x00 x", 6));
  screen.SetCursor(4, 79);
  // Byte 255 becomes a no-break space, which the trimming of plain blanks leaves in place, along
  // with the 78 blanks before it.
  screen.Write("\xFF");
  EXPECT_EQ(ScreenDump(screen),
            "abc\n"
            "\n"
            "\xE2\x95\x94\xE2\x95\x90   x\n" +
                std::string(78, ' ') + "\xC2\xA0\n");
}

TEST(ScreenDumpTest, OneLinePerRow) {
  TextScreen screen(25);
  std::string dump = ScreenDump(screen);
  EXPECT_EQ(dump, std::string(25, '\n'));
}

}  // namespace
}  // namespace echogrid
