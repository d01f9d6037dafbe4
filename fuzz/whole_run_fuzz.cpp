// The whole program, headless, over a BBS folder decoded from the input (see FolderEntry),
// asked for the claims table. Whatever the folder holds, the run ends once with status 0 or
// 1 and a drawn frame; a normal end leaves a report without a control byte of the data
// files in it, no log, no open file and a claims table that agrees with the report; a
// failure leaves at most one whole log entry.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "run/command_line.h"
#include "run/run_sequence.h"
#include "testing/claims_check.h"
#include "testing/full_bbs.h"

namespace echogrid {
namespace {

constexpr char kEntryStart[] = "\r\n-----------------------\r\nError occurred at: ";
constexpr char kEntryEnd[] = "-----------------------\r\n";

void AddEntry(TestRun& t, const std::string& name, const std::string& part) {
  if (part.empty()) return;
  std::string contents = part.substr(1);
  switch (part[0]) {
    case kRegularEntry:
      t.files.AddFile("/bbs/" + name, contents);
      break;
    case kDirectoryEntry:
      t.files.AddDirectory("/bbs/" + name);
      break;
    case kOtherEntry:
      t.files.AddOther("/bbs/" + name);
      break;
    case kOnPathEntry:
      t.files.AddFile("/path/" + name, contents);
      break;
  }
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

void CheckLog(const std::optional<std::string>& log) {
  if (!log) return;
  Check(log->rfind(kEntryStart, 0) == 0, "the log begins with an entry");
  Check(Occurrences(*log, kEntryStart) == 1, "one entry");
  Check(log->size() >= sizeof kEntryEnd &&
            log->compare(log->size() - (sizeof kEntryEnd - 1), std::string::npos, kEntryEnd) == 0,
        "the entry is whole");
}

void Fuzz(const std::string& input) {
  TestRun t;
  t.display.info.interactive = false;
  t.host.environment = {"PATH=/path"};
  std::vector<std::string> parts = SplitFiles(input);
  for (size_t k = 0; k < parts.size() && k < kBbsNames.size(); ++k) {
    AddEntry(t, kBbsNames[k], parts[k]);
  }
  std::unique_ptr<ClaimsRecord> claims =
      PrepareRun(t.console, ParseCommandLine({"--claims", "/claims/claims.csv"}));
  t.files.AddDirectory("/claims");
  int status = RunProgram(t.console, claims.get());
  Check(status == kExitSuccess || status == kExitFailure, "exit status");
  Check(t.display.final_screen.has_value(), "the screen is shown at the end");
  const TextScreen& screen = *t.display.final_screen;
  Check(screen.At(1, 1).character == 0xC9 && screen.At(1, 79).character == 0xBB, "frame");
  std::optional<std::string> log = t.files.Contents("/bbs/ECHOGRID.ERR");
  if (status == kExitSuccess) {
    Check(!log, "a normal run writes no log");
    std::optional<std::string> report = t.files.Contents("/bbs/ECHOGRID.RPT");
    Check(report.has_value(), "a normal run writes the report");
    Check(t.files.open_count() == 0, "a normal run leaves no file open");
    Check(StrayControlBytes(*report).empty(),
          "the report holds no control byte but its line ends and page breaks");
    Check(ClaimsDisagreeWithReport(t.files.Contents("/claims/claims.csv").value_or(""), *report,
                                   false)
              .empty(),
          "the claims table agrees with the report");
    return;
  }
  CheckLog(log);
}

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
