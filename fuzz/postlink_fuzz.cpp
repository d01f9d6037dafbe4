// A POSTLINK file of arbitrary bytes: tags of 112-byte records into the hub-description
// columns of the conference rows, nothing else changed, every file closed.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "hubs/postlink.h"

namespace echogrid {
namespace {

void Fuzz(const std::string& bytes) {
  ReaderRun reader_run;
  TestRun& t = reader_run.t;
  t.files.AddFile("/bbs/HUB.DAT", bytes);
  t.run.HubFileName = "HUB.DAT";
  ReaderEnd end = RunReader([&] { ReadPostlinkFile(t.run); });
  Check(end.returned, "the reader returns");
  CheckTableAfterReader(reader_run, {{58, 71}});
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
