// The virtual text screen: rows of 80 cells, each a code page 437 character and a
// PC colour attribute, with a cursor and a viewport. It stands in for the DOS text buffer;
// the status screen draws into it and the display shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echogrid {

// Attribute byte as on the PC: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;

  explicit TextScreen(int rows = 25);

  int rows() const { return rows_; }
  // Keeps the content of the rows that remain; new rows are blank. The cursor stays where
  // it is, below the last row if the screen became shorter.
  void Resize(int rows);

  // Rows and columns count from 1. A column is kept within 1 to 80 and a row at 1 or more;
  // a row below the last is off the screen, clipped as a terminal with fewer rows clips:
  // what is written there is not kept, and no row of the screen changes for it.
  void SetCursor(int row, int column);
  void SetColumn(int column);
  int cursor_row() const { return cursor_row_; }  // may be below the last row
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }

  // Foreground 0-15, or 16-31 for foreground - 16 blinking; background 0-7.
  void SetColours(int foreground, int background);
  uint8_t attribute() const { return attribute_; }

  // Writes the bytes at the cursor in the current colours and moves the cursor on.
  // Past column 80 the text goes on at column 1 of the next row; below the viewport's
  // last row the viewport scrolls up by one row. Off the screen nothing is kept.
  void Write(std::string_view text);
  // Cursor to column 1 of the next row, scrolling the viewport at its last row; off the
  // screen the cursor stays on its row.
  void LineFeed();

  // Scrolling and clearing are confined to rows top to bottom.
  void SetViewport(int top, int bottom);
  void LiftViewport();
  int viewport_top() const { return viewport_top_; }
  int viewport_bottom() const { return viewport_bottom_; }
  // Fills the viewport with blanks in the current colours; cursor to its first row, column 1.
  void ClearViewport();

  // Positions outside the screen read the nearest cell on it.
  const Cell& At(int row, int column) const;
  // The 80 characters of a row, as bytes.
  std::string RowText(int row) const;

 private:
  Cell& CellAt(int row, int column);
  void ScrollViewport();

  int rows_;
  std::vector<Cell> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = true;
  uint8_t attribute_ = 0x07;
  int viewport_top_ = 1;
  int viewport_bottom_;
};

}  // namespace echogrid
