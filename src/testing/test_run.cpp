/*
 * Starts a run over the fake host, fills its conference table, and reads back the rows and colours
 * drawn. The screen readers look straight at the console's cells, while conference rows pass
 * through the table's CurrentRow, so PrepareConferences and RowOf both overwrite it.
 */
#include "testing/test_run.h"

#include "base/conference_row.h"
#include "run/run_sequence.h"
#include "table/conference_table.h"

namespace echogrid {

std::string ReadWholeLine(TextFiles& files, int file) {
  std::string line;
  std::string_view piece;
  bool ended = false;
  while (!ended) {
    ended = files.ReadLinePiece(file, piece);
    line += piece;
  }
  return line;
}

void StartRun(Console& console, Run& run, ConferenceTable& table) { StartUp(console, run, table); }

std::string TestRun::Row(int row) const { return console.screen.text.RowText(row); }

std::string TestRun::TrimmedRow(int row) const {
  std::string text = Row(row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void TestRun::PrepareConferences(int max_conference, const std::vector<std::string>& descriptions) {
  StartUp(console, run, table);
  run.MaxConference = static_cast<int16_t>(max_conference);
  for (size_t n = 0; n < descriptions.size(); ++n) {
    // Blanks are added before the cut, so a short description is filled and a long one loses its
    // end.
    table.CurrentRow = (descriptions[n] + std::string(kRowLength, ' ')).substr(0, kRowLength);
    StoreRow(console, table, ElementOf(static_cast<int>(n)));
  }
}

std::string TestRun::RowOf(int conference) {
  FetchRow(console, table, ElementOf(conference));
  return table.CurrentRow;
}

void TestRun::ShowFinalScreen() {
  if (display.final_screen) console.screen.text = *display.final_screen;
}

int TestRun::TextColumn(int row) const {
  std::string text = Row(row);
  for (int column = 2; column <= 78; ++column) {
    if (text[column - 1] != ' ') return column;
  }
  return 0;
}

int TestRun::ForegroundAt(int row, int column) const {
  uint8_t attribute = console.screen.text.At(row, column).attribute;
  // Bit 7 means blinking: 0x9E gives 14 + 16 = 30.
  return (attribute & 0x0F) + ((attribute & 0x80) ? 16 : 0);
}

int TestRun::BackgroundAt(int row, int column) const {
  return (console.screen.text.At(row, column).attribute >> 4) & 0x07;
}

}  // namespace echogrid
