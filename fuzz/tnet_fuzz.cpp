// TNET hub files of arbitrary bytes. The input's first byte switches /D on when its low bit
// is set; the rest is the hub file, then, after the file separator, its description file.
// Hub numbers and descriptions go into their columns only; a run-time error of the text
// files is the only other way out.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "hubs/tnet.h"

namespace echogrid {
namespace {

void Fuzz(const std::string& input) {
  if (input.empty()) return;
  std::vector<std::string> files = SplitFiles(std::string_view(input).substr(1));
  ReaderRun reader_run;
  TestRun& t = reader_run.t;
  t.files.AddFile("/bbs/HUB.CFG", files[0]);
  if (files.size() > 1) t.files.AddFile("/bbs/HUB.DAT", files[1]);
  HubEntry entry;
  entry.file_name = "HUB.CFG";
  entry.d_switch = (input[0] & 1) != 0;
  ReaderEnd end = RunReader([&] { ReadTnetHubFile(t.console, t.run, t.table, entry); });
  Check(end.returned, "the reader returns");
  CheckTableAfterReader(reader_run, {{51, 54}, {58, 71}});
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
