// MAKEWILD.DAT of arbitrary bytes: the name and the conference count are those of the
// first 812 bytes, a short file read as if filled with blanks, and nothing else happens.
#include <algorithm>
#include <string>

#include "bbsdata/makewild.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "run/run_sequence.h"

namespace echogrid {
namespace {

// The first 812 bytes of the file, blanks where the file is shorter.
std::string Record(const std::string& bytes) {
  std::string record(812, ' ');
  record.replace(0, std::min<size_t>(bytes.size(), 812), bytes, 0, 812);
  return record;
}

void Fuzz(const std::string& bytes) {
  TestRun t;
  t.display.info.interactive = false;
  StartUp(t.console, t.run, t.table);
  t.run.ShareFlag = 64;
  t.files.AddFile("/bbs/MAKEWILD.DAT", bytes);
  ReaderEnd end = RunReader([&] { ReadMakewildFile(t.console, t.run, "MAKEWILD.DAT"); });

  std::string record = Record(bytes);
  size_t length = static_cast<uint8_t>(record[64]);
  std::string name = length >= 1 && length <= 30 ? record.substr(65, length) : "";
  int count = static_cast<uint8_t>(record[803]) | static_cast<uint8_t>(record[804]) << 8;
  Check(t.run.BbsName == name, "BBS name");
  // An ended program shows the screen as it stood before its final line feed.
  if (t.display.final_screen) t.console.screen.text = *t.display.final_screen;
  Check(t.Row(6).find(name) != std::string::npos, "BBS name on row 6");
  if (count < 1 || count > 1000) {
    Check(end.status == kExitFailure, "an unusable count ends the run");
    Check(ScreenWords(t.console.TrapNotice) == "Unable to determine maximum conference number.",
          "notice");
    return;
  }
  Check(end.returned, "a usable count lets the run go on");
  Check(t.run.MaxConference == count - 1, "MaxConference");
  Check(t.console.ErrorNotice.empty(), "notice emptied");
  Check(t.files.open_count() == 0, "file closed");
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
