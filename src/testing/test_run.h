// Test support: a run over fake host parts, and readers of the screen it drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/run.h"
#include "console/console.h"
#include "host/fake_host.h"
#include "host/size_bound_file_system.h"
#include "table/conference_table.h"

namespace echogrid {

struct FakeHost {
  FakeDisplay display;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeFileSystem files;
  // As on both real hosts, a read stops at the size a file had when it was opened.
  SizeBoundFileSystem bounded_files{files};
  Host host{display, keyboard, clock, bounded_files, {}};
};

// The whole of the next line of a text file, read piece by piece.
std::string ReadWholeLine(TextFiles& files, int file);

// Start-up of the program on a run: the table and the flags made, for tests of the code
// that works on a started run.
void StartRun(Console& console, Run& run, ConferenceTable& table);

// A fresh run over a fake host: its console, its whole-run values and its table. The fakes
// are public so that a test can set them up; set host.environment (PATH, ECHOGRID_DRIVE_X)
// before the code under test reads it.
class TestRun : public FakeHost {
 public:
  Console console{host};
  Run run;
  ConferenceTable table;

  // The 80 bytes of a screen row, and the same without trailing blanks.
  std::string Row(int row) const;
  std::string TrimmedRow(int row) const;
  // The column where the row's text begins inside the frame (columns 2-78), 0 if none.
  int TextColumn(int row) const;
  // Foreground (0-15, +16 when blinking) and background of a cell.
  int ForegroundAt(int row, int column) const;
  int BackgroundAt(int row, int column) const;
  // Start-up (table and flags made), MaxConference, and one row per description for
  // conferences 0 upward, each the description filled with blanks to 76 characters.
  void PrepareConferences(int max_conference, const std::vector<std::string>& descriptions);
  // The stored row of a conference, fetched through the table.
  std::string RowOf(int conference);
  // Puts back the screen as it stood before the final line feed of the end of the program,
  // so that the rows read as the user saw them; nothing when the program has not ended.
  void ShowFinalScreen();
  // Runs the code as the top of the run would, and returns the exit status of ProgramEnd,
  // with the run's table given back and the final screen shown; -1 when the code returned.
  template <typename F>
  int EndStatus(F&& code);
};

}  // namespace echogrid

#include "console/error_trap.h"
#include "run/run_sequence.h"

namespace echogrid {

template <typename F>
int TestRun::EndStatus(F&& code) {
  try {
    code();
  } catch (const ProgramEnd& end) {
    ReleaseRun(table);
    ShowFinalScreen();
    return end.status;
  }
  return -1;
}

}  // namespace echogrid
