#include "host/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace echogrid {
namespace {

constexpr int kRows = 18;

// A screen of 18 rows, each filled with a letter of its own in an attribute of its own.
TextScreen FilledScreen() {
  TextScreen screen(kRows);
  for (int row = 1; row <= kRows; ++row) {
    screen.SetColours(row % 16, row % 8);
    screen.SetCursor(row, 1);
    screen.Write(std::string(TextScreen::kColumns - 1, static_cast<char>('A' + row - 1)));
  }
  screen.SetColours(14, 1);
  return screen;
}

std::vector<std::vector<Cell>> CellsOf(const TextScreen& screen) {
  std::vector<std::vector<Cell>> cells;
  for (int row = 1; row <= screen.rows(); ++row) {
    cells.emplace_back();
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      cells.back().push_back(screen.At(row, column));
    }
  }
  return cells;
}

struct OffScreenCase {
  const char* what;
  std::function<void(TextScreen&)> draw;
};

// The error rows of the status screen stand below a short terminal's last row: nothing of
// them may land on the rows the screen has, least of all its last row.
TEST(TextScreenTest, WritingBelowTheLastRowLeavesEveryRowAsItWas) {
  const OffScreenCase cases[] = {
      {"a text on the row below the last",
       [](TextScreen& s) {
         s.SetCursor(kRows + 1, 30);
         s.Write("Unable to locate MAKEWILD.DAT");
       }},
      {"a text far below",
       [](TextScreen& s) {
         s.SetCursor(kRows + 5, 1);
         s.Write(" Program will terminate in 5 seconds - or strike any key ");
       }},
      {"a text that runs past column 80",
       [](TextScreen& s) {
         s.SetCursor(kRows + 2, 70);
         s.Write(std::string(40, 'x'));
       }},
      {"line feeds and a text after them",
       [](TextScreen& s) {
         s.SetCursor(kRows + 1, 1);
         s.LineFeed();
         s.LineFeed();
         s.Write("after");
       }},
      {"a screen made shorter under the cursor",
       [](TextScreen& s) {
         s.Resize(25);
         s.SetCursor(22, 19);
         s.Resize(kRows);
         s.Write(">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
       }},
  };
  for (const OffScreenCase& c : cases) {
    TextScreen screen = FilledScreen();
    const std::vector<std::vector<Cell>> before = CellsOf(screen);
    c.draw(screen);
    EXPECT_EQ(CellsOf(screen), before) << c.what;
    EXPECT_GT(screen.cursor_row(), kRows) << c.what;
  }
}

TEST(TextScreenTest, TheLastRowTakesItsOwnTextWhole) {
  TextScreen screen = FilledScreen();
  screen.SetCursor(kRows, 3);
  screen.Write("bottom");
  EXPECT_EQ(screen.RowText(kRows).substr(0, 10), "RRbottomRR");
  EXPECT_EQ(screen.At(kRows, 3).attribute, 0x1E);
  EXPECT_EQ(screen.RowText(kRows - 1), std::string(79, 'Q') + " ");
  EXPECT_EQ(screen.cursor_row(), kRows);
  EXPECT_EQ(screen.cursor_column(), 9);
}

TEST(TextScreenTest, CursorIsKeptAtRowOneAndWithinTheColumns) {
  struct {
    int row, column;
    int kept_row, kept_column;
  } cases[] = {
      {0, 0, 1, 1}, {-4, 81, 1, 80}, {kRows, 200, kRows, 80}, {kRows + 3, -1, kRows + 3, 1}};
  for (const auto& c : cases) {
    TextScreen screen(kRows);
    screen.SetCursor(c.row, c.column);
    EXPECT_EQ(screen.cursor_row(), c.kept_row) << c.row << "," << c.column;
    EXPECT_EQ(screen.cursor_column(), c.kept_column) << c.row << "," << c.column;
  }
}

// Growing the screen again brings the rows below back: the cursor left there writes on them.
TEST(TextScreenTest, RowBelowTheLastIsWrittenOnceTheScreenHasIt) {
  TextScreen screen(kRows);
  screen.SetCursor(kRows + 2, 5);
  screen.Resize(25);
  screen.Write("here");
  EXPECT_EQ(screen.RowText(kRows + 2).substr(4, 4), "here");
  EXPECT_EQ(screen.RowText(kRows).substr(4, 4), "    ");
}

}  // namespace
}  // namespace echogrid
