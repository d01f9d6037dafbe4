/*
 * Turns the text screen into bytes for a terminal or into plain text. RenderDifference walks the
 * cells row by row and tracks the cursor and colours it has left the terminal with, so it sends a
 * move or an SGR sequence only where the next cell needs one. That knowledge lasts for one call;
 * the next starts with both unknown.
 */
#include "host/terminal_output.h"

#include <algorithm>
#include <array>

#include "host/cp437.h"

namespace echogrid {

namespace {

// ANSI colour numbers of CGA black, blue, green, cyan, red, magenta, brown and white.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

void MoveCursor(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string AttributeSgr(uint8_t attribute, bool colour) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  bool blink = (attribute & 0x80) != 0;
  std::string sgr = "0";
  if (colour) {
    int base = foreground < 8 ? 30 : 90;
    sgr += ';';
    // For attribute 0x9E, foreground 14 gives 90 + kAnsiColour[6] = 93 and background 1 gives 40 +
    // 4 = 44.
    sgr += std::to_string(base + kAnsiColour[foreground & 0x07]);
    sgr += ';';
    sgr += std::to_string(40 + kAnsiColour[background]);
  } else {
    if (foreground >= 8) sgr += ";1";
    if (background != 0) sgr += ";7";
  }
  if (blink) sgr += ";5";
  return sgr;
}

std::string RenderDifference(const TextScreen* shown, const TextScreen& current,
                             const RenderOptions& options) {
  bool everything = shown == nullptr || shown->rows() != current.rows();
  int rows = std::min(current.rows(), options.rows);
  int columns = std::min(TextScreen::kColumns, options.columns);
  std::string out;
  // Where the terminal's cursor stands; 0 when unknown.
  int at_row = 0;
  int at_column = 0;
  int attribute = -1;  // the terminal's colours; -1 when unknown
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = current.At(row, column);
      if (!everything && shown->At(row, column) == cell) continue;
      // Neighbouring cells need no move. After column 80 at_column is 81, which no cell has, so
      // the next row gets its own move and nothing depends on the terminal's line wrap.
      if (row != at_row || column != at_column) MoveCursor(out, row, column);
      if (cell.attribute != attribute) {
        out += "\x1b[" + AttributeSgr(cell.attribute, options.colour) + "m";
        attribute = cell.attribute;
      }
      AppendCp437AsUtf8(out, cell.character);
      at_row = row;
      at_column = column + 1;
    }
    if (everything && options.columns > TextScreen::kColumns) {
      // The reset comes first because an erase can fill with the current background. It also
      // undoes the colours sent before, so attribute becomes unknown again.
      out += "\x1b[0m\x1b[K";
      attribute = -1;
    }
  }
  return out;
}

std::string ScreenDump(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string line = Cp437ToUtf8(screen.RowText(row));
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace echogrid
