/*
 * Keeps a grid of character cells in one row-major vector and draws text into it at a cursor, in
 * the colours last set. Write places the characters and leaves wrapping to LineFeed, which moves
 * the cursor down or scrolls the viewport. The cursor row may lie below the grid, whereas At and
 * CellAt clamp positions onto it, so drawing code has to check the row first.
 */
#include "host/text_screen.h"

#include <algorithm>

namespace echogrid {

TextScreen::TextScreen(int rows)
    : rows_(std::max(rows, 1)),
      cells_(static_cast<size_t>(rows_) * kColumns),
      viewport_bottom_(rows_) {}

void TextScreen::Resize(int rows) {
  rows = std::max(rows, 1);
  if (rows == rows_) return;
  cells_.resize(static_cast<size_t>(rows) * kColumns);
  rows_ = rows;
  viewport_top_ = std::min(viewport_top_, rows_);
  viewport_bottom_ = std::min(viewport_bottom_, rows_);
  if (viewport_bottom_ < viewport_top_) LiftViewport();
}

void TextScreen::SetCursor(int row, int column) {
  cursor_row_ = std::max(row, 1);
  SetColumn(column);
}

void TextScreen::SetColumn(int column) { cursor_column_ = std::clamp(column, 1, kColumns); }

void TextScreen::SetColours(int foreground, int background) {
  // Foreground 30 on background 1 gives 14 | 0x10 = 0x1E; bit 0x10 of the 30 then adds the blink
  // bit, making 0x9E.
  uint8_t attribute = static_cast<uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
  if (foreground & 0x10) attribute |= 0x80;
  attribute_ = attribute;
}

void TextScreen::Write(std::string_view text) {
  for (char c : text) {
    if (cursor_column_ > kColumns) LineFeed();
    // CellAt would clamp a row below the last onto the last row and overwrite it, so such
    // characters are dropped here while the column still advances.
    if (cursor_row_ <= rows_)
      CellAt(cursor_row_, cursor_column_) = Cell{static_cast<uint8_t>(c), attribute_};
    ++cursor_column_;
  }
  // A text that ends in column 80 wraps at once, which keeps the column within 1 to 80 between
  // calls.
  if (cursor_column_ > kColumns) LineFeed();
}

void TextScreen::LineFeed() {
  cursor_column_ = 1;
  if (cursor_row_ == viewport_bottom_) {
    ScrollViewport();
  } else if (cursor_row_ < rows_) {
    ++cursor_row_;
  }
}

void TextScreen::SetViewport(int top, int bottom) {
  top = std::clamp(top, 1, rows_);
  bottom = std::clamp(bottom, 1, rows_);
  if (bottom < top) return;
  viewport_top_ = top;
  viewport_bottom_ = bottom;
}

void TextScreen::LiftViewport() {
  viewport_top_ = 1;
  viewport_bottom_ = rows_;
}

void TextScreen::ClearViewport() {
  for (int row = viewport_top_; row <= viewport_bottom_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      CellAt(row, column) = Cell{' ', attribute_};
    }
  }
  cursor_row_ = viewport_top_;
  cursor_column_ = 1;
}

const Cell& TextScreen::At(int row, int column) const {
  row = std::clamp(row, 1, rows_);
  column = std::clamp(column, 1, kColumns);
  return cells_[static_cast<size_t>(row - 1) * kColumns + static_cast<size_t>(column - 1)];
}

Cell& TextScreen::CellAt(int row, int column) {
  return const_cast<Cell&>(static_cast<const TextScreen&>(*this).At(row, column));
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(At(row, column).character);
  }
  return text;
}

void TextScreen::ScrollViewport() {
  // Rows move from the top down so that each is read before it is overwritten; a viewport of one
  // row copies nothing and is only blanked.
  for (int row = viewport_top_; row < viewport_bottom_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      CellAt(row, column) = At(row + 1, column);
    }
  }
  for (int column = 1; column <= kColumns; ++column) {
    CellAt(viewport_bottom_, column) = Cell{' ', attribute_};
  }
}

}  // namespace echogrid
