// CONFDESC.DAT of arbitrary bytes after a two-byte MaxConference (taken modulo 1000): a row
// for each whole 600-byte record up to MaxConference, holding the record's name, and no other.
#include <algorithm>
#include <string>

#include "base/conference_row.h"
#include "bbsdata/confdesc.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "run/run_sequence.h"

namespace echogrid {
namespace {

// The caller must make sure that the whole record is in the file: conference 2 reads its length
// byte at 1200 and its name from 1201. A length of 0 or above 25 gives a row of blanks alone.
// Padding first and cutting afterwards brings every name to exactly kRowLength.
std::string ExpectedRow(const std::string& file, int conference) {
  size_t record = static_cast<size_t>(conference) * 600;
  size_t length = static_cast<uint8_t>(file[record]);
  std::string name = length >= 1 && length <= 25 ? file.substr(record + 1, length) : "";
  return (name + std::string(kRowLength, ' ')).substr(0, kRowLength);
}

void Fuzz(const std::string& input) {
  if (input.size() < 2) return;
  // Low byte first; the bytes FF FF give 65535, and modulo 1000 leaves 535.
  int max_conference =
      (static_cast<uint8_t>(input[0]) | static_cast<uint8_t>(input[1]) << 8) % 1000;
  std::string file = input.substr(2);
  TestRun t;
  t.display.info.interactive = false;
  StartUp(t.console, t.run, t.table);
  t.run.ShareFlag = 64;
  t.run.MaxConference = static_cast<int16_t>(max_conference);
  t.files.AddFile("/bbs/CONFDESC.DAT", file);
  ReaderEnd end = RunReader([&] { ReadConfdescFile(t.console, t.run, t.table); });
  Check(end.returned, "the reader returns");
  Check(t.console.ErrorNotice.empty(), "notice emptied");
  Check(t.files.open_count() == 0, "file closed");

  // Integer division drops a cut last record: 1500 bytes hold two rows even when MaxConference is
  // 999.
  int rows = std::min(max_conference + 1, static_cast<int>(file.size() / 600));
  for (int conference = 0; conference <= 999; ++conference) {
    std::string row;
    Check(RunReader([&] { row = t.RowOf(conference); }).returned, "row fetched");
    if (conference < rows) {
      Check(row == ExpectedRow(file, conference), "the row holds the record's name");
    } else {
      // An empty row passes as well as one of blanks, since the search finds nothing in either.
      Check(row.find_first_not_of(' ') == std::string::npos, "no row without a record");
    }
  }
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
