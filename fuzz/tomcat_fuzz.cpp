// TOMCAT.CFG of arbitrary bytes: short names go into columns 34-43 of the rows and
// nowhere else, and the progress line ends in the colour of a finished step.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "hubs/tomcat.h"

namespace echogrid {
namespace {

void Fuzz(const std::string& bytes) {
  ReaderRun reader_run;
  TestRun& t = reader_run.t;
  t.files.AddFile("/bbs/TOMCAT.CFG", bytes);
  ReaderEnd end = RunReader([&] { ReadTomcatNames(t.console, t.table, t.run.MaxConference); });
  Check(end.returned, "the reader returns");
  Check(t.Row(14).find("Reading data from TOMCAT.CFG") != std::string::npos, "row 14");
  CheckTableAfterReader(reader_run, {{34, 43}});
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
