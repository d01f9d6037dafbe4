// ECHOGRID.CFG of arbitrary bytes: at most 101 entries, each in capitals without blanks
// at its ends and beginning with a key; each taken apart into a file name whose last
// component is the display name, and counted against the folder.
#include <string>
#include <string_view>
#include <vector>

#include "files/data_file_locator.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "run/control_file.h"
#include "run/run_sequence.h"

namespace echogrid {
namespace {

// An entry shorter than a key is no special case: substr stops at the entry's end, and the shorter
// text compares unequal.
bool BeginsWithKey(std::string_view entry) {
  for (std::string_view key : {"TNET=", "WILDMAIL=", "GOMAIL=", "POSTLINK="}) {
    if (entry.substr(0, key.size()) == key) return true;
  }
  return false;
}

void CheckEntry(const std::string& entry) {
  Check(BeginsWithKey(entry), "an entry begins with a key");
  // back() needs a character to look at; the check before it has already aborted on an empty
  // entry.
  Check(entry.back() != ' ', "no trailing blank");
  Check(entry.find('|') == std::string::npos, "no bar");
  for (char c : entry) Check(c < 'a' || c > 'z', "capitals");
}

void Fuzz(const std::string& bytes) {
  TestRun t;
  t.display.info.interactive = false;
  StartUp(t.console, t.run, t.table);
  t.files.AddFile("/bbs/ECHOGRID.CFG", bytes);
  t.files.AddFile("/bbs/HUB.CFG", "");
  t.files.AddFile("/bbs/SUB/HUB.CFG", "");
  std::vector<HubEntry> entries;
  ReaderEnd end = RunReader([&] { entries = ReadControlFile(t.console); });
  Check(end.returned, "the reader returns");
  Check(t.console.text_files.open_count() == 0 && t.files.open_count() == 0, "file closed");
  Check(entries.size() <= kMaxControlEntries, "entry count");
  // Starting from 0 makes the first line number at least 1, and the strict comparison rules out
  // two entries from one line.
  int previous_line = 0;
  for (const HubEntry& entry : entries) {
    CheckEntry(entry.line);
    Check(entry.line_number > previous_line, "line numbers ascend");
    previous_line = entry.line_number;
    // An entry may lack a file, but then neither a display name nor the switch may be set, and
    // there is nothing to count.
    if (entry.file_name.empty()) {
      Check(entry.display_name.empty() && !entry.d_switch, "an entry without a file");
      continue;
    }
    const std::string& file = entry.file_name;
    const std::string& display = entry.display_name;
    // The size comparison comes first because the subtraction is unsigned and would wrap around
    // for a longer display name. With SUB/HUB.CFG and HUB.CFG it compares from position 11 - 7 =
    // 4.
    Check(file.size() >= display.size() &&
              file.compare(file.size() - display.size(), display.size(), display) == 0,
          "the display name ends the file name");
    Check(CountMatchingFiles(t.console, file) >= 0, "count");
  }
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
