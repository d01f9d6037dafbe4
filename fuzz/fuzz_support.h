// Shared parts of the fuzz targets: the input formats they decode, a run over the fake
// host with conference rows in place, and the checks that every target makes after a run.
// A failed check prints what broke and aborts, which the fuzzer reports as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/error_trap.h"
#include "host/runtime_error.h"
#include "hubs/hub_entry.h"
#include "testing/test_run.h"

namespace echogrid {

// Files of one input are separated by this line.
constexpr std::string_view kFileSeparator = "\n--8<--\n";

std::vector<std::string> SplitFiles(std::string_view input);
std::string JoinFiles(const std::vector<std::string>& files);

// The BBS folder of the whole-run target: part k of the input is the entry kBbsNames[k].
// A part's first byte says what the entry is; its other bytes are the file's contents.
constexpr char kRegularEntry = 'F';
constexpr char kDirectoryEntry = 'D';
constexpr char kOtherEntry = 'O';   // a FIFO, a device or a link loop
constexpr char kOnPathEntry = 'P';  // a regular file in the PATH directory
// Any other first byte, or an empty part: no such entry.
extern const std::vector<std::string> kBbsNames;
std::string FolderEntry(char kind, std::string_view contents);

[[noreturn]] void FuzzFailure(const char* what);
inline void Check(bool condition, const char* what) {
  if (!condition) FuzzFailure(what);
}

// A headless run whose table holds a row for every conference 0 to 999 (every fifth
// description empty), as left by the CONFDESC.DAT reader; MaxConference is 999.
struct ReaderRun {
  ReaderRun();
  TestRun t;
  const std::vector<std::string>& rows_before;  // the rows as prepared, by conference
};

std::string ConferenceDescription(int conference);

// How a reader ended: it returned, it ended the program, or it raised a run-time error.
struct ReaderEnd {
  bool returned = false;
  int status = -1;       // of ProgramEnd, 0 or 1 (checked)
  int error_number = 0;  // of RuntimeError, 1 to 72 (checked)
};

template <typename F>
ReaderEnd RunReader(F&& reader) {
  ReaderEnd end;
  try {
    reader();
    end.returned = true;
  } catch (const ProgramEnd& program_end) {
    Check(program_end.status == kExitSuccess || program_end.status == kExitFailure, "exit status");
    end.status = program_end.status;
  } catch (const RuntimeError& error) {
    Check(error.number >= 1 && error.number <= 72, "run-time error number");
    end.error_number = error.number;
  }
  return end;
}

struct Columns {
  int first;  // counted from 1
  int last;
};
// After a reader returned: every row keeps its length and every column outside the
// reader's own, every flag is TRUE or FALSE, a cross-echo flag implies AnyCrossEcho, and
// no file is left open.
void CheckTableAfterReader(ReaderRun& reader_run, const std::vector<Columns>& owned);

// A reader of the hub-description columns (WILDMAIL, GOMAIL, POSTLINK) over the bytes as
// its file: it returns, and changes nothing but columns 58-71.
void FuzzHubDescriptionReader(const std::string& bytes,
                              void (*reader)(Console&, const Run&, ConferenceTable&,
                                             const HubEntry&));

}  // namespace echogrid
