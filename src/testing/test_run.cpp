#include "testing/test_run.h"

namespace echogrid {

std::string TestRun::Row(int row) const { return run.screen.text.RowText(row); }

std::string TestRun::TrimmedRow(int row) const {
  std::string text = Row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int TestRun::TextColumn(int row) const {
  std::string text = Row(row);
  for (int column = 2; column <= 78; ++column) {
    if (text[column - 1] != ' ') return column;
  }
  return 0;
}

int TestRun::ForegroundAt(int row, int column) const {
  uint8_t attribute = run.screen.text.At(row, column).attribute;
  return (attribute & 0x0F) + ((attribute & 0x80) ? 16 : 0);
}

int TestRun::BackgroundAt(int row, int column) const {
  return (run.screen.text.At(row, column).attribute >> 4) & 0x07;
}

}  // namespace echogrid
