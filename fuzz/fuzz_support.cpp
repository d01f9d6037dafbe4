/*
 * Splits and joins inputs that carry several files, and sets up and checks the state around one
 * reader call. The conference table is built once, and each ReaderRun copies its store, so a run
 * costs no rebuilding. After the reader has run, CheckTableAfterReader fetches the 1000 rows again
 * and compares them with the rows as prepared, leaving out the columns the reader may write. A
 * mismatch ends in FuzzFailure, which aborts, so later checks can rely on the earlier ones.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "base/conference_row.h"
#include "run/run_sequence.h"

namespace echogrid {

// The names of the sample BBS, so that it serves as a seed.
const std::vector<std::string> kBbsNames = {
    "MAKEWILD.DAT", "CONFDESC.DAT", "ECHOGRID.CFG", "TOMCAT.CFG", "HUB1.CFG",    "HUB1.DAT",
    "HUB2.CFG",     "WMAIL.DAT",    "GOMAIL.CFG",   "PLINK.DAT",  "OLDLINK.DAT",
};

// The result has at least one part: empty input gives one empty part, and a separator at the end
// adds an empty last part. The parts are copies, so they outlive the input.
std::vector<std::string> SplitFiles(std::string_view input) {
  std::vector<std::string> files;
  for (;;) {
    size_t separator = input.find(kFileSeparator);
    files.emplace_back(input.substr(0, separator));
    if (separator == std::string_view::npos) return files;
    input.remove_prefix(separator + kFileSeparator.size());
  }
}

// SplitFiles undoes this only if the joined text holds no separator besides those added here. An
// empty list and a list of one empty part both give an empty string.
std::string JoinFiles(const std::vector<std::string>& files) {
  std::string input;
  for (size_t k = 0; k < files.size(); ++k) {
    if (k > 0) input += kFileSeparator;
    input += files[k];
  }
  return input;
}

std::string FolderEntry(char kind, std::string_view contents) {
  return kind + std::string(contents);
}

void FuzzFailure(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

std::string ConferenceDescription(int conference) {
  return conference % 5 == 4 ? "" : "Conference " + std::to_string(conference);
}

namespace {

struct PreparedTable {
  StringTableStore store;
  int16_t longest_row_length = 0;
  std::vector<std::string> rows;
};

// Made once: every run starts from a copy of it.
const PreparedTable& Prepared() {
  static const PreparedTable prepared = [] {
    // A plain TestRun is used because the constructor of ReaderRun calls Prepared and would enter
    // this initialization again.
    TestRun t;
    std::vector<std::string> descriptions;
    for (int conference = 0; conference <= 999; ++conference) {
      descriptions.push_back(ConferenceDescription(conference));
    }
    t.PrepareConferences(999, descriptions);
    PreparedTable table{t.table.store, t.table.LongestRowLength, {}};
    for (const std::string& description : descriptions) {
      table.rows.push_back((description + std::string(kRowLength, ' ')).substr(0, kRowLength));
    }
    return table;
  }();
  return prepared;
}

}  // namespace

ReaderRun::ReaderRun() : rows_before(Prepared().rows) {
  t.display.info.interactive = false;
  StartUp(t.console, t.run, t.table);
  // The copy comes after StartUp, which is handed the same table, so that the prepared rows are
  // what the reader finds.
  t.table.store = Prepared().store;
  t.table.LongestRowLength = Prepared().longest_row_length;
  t.run.MaxConference = 999;
  t.run.DosVersion = 330;
  t.run.ShareFlag = 64;
}

namespace {

// The row with the reader's own columns taken from before, to be compared with before.
std::string WithoutOwned(std::string row, const std::string& before,
                         const std::vector<Columns>& owned) {
  for (const Columns& columns : owned) {
    // Columns count from 1 and include both ends: 58 to 71 become offset 57 and width 14.
    size_t at = static_cast<size_t>(columns.first - 1);
    size_t width = static_cast<size_t>(columns.last - columns.first + 1);
    row.replace(at, width, before, at, width);
  }
  return row;
}

bool Boolean(int16_t flag) { return flag == kFalse || flag == kTrue; }

}  // namespace

void CheckTableAfterReader(ReaderRun& reader_run, const std::vector<Columns>& owned) {
  TestRun& t = reader_run.t;
  Check(t.files.open_count() == 0, "a file is left open");
  Check(t.console.text_files.open_count() == 0, "a text file is left open");
  Check(t.table.LongestRowLength == kRowLength, "a row of another length was stored");
  bool any_cross_echo = false;
  for (int conference = 0; conference <= 999; ++conference) {
    std::string row;
    ReaderEnd fetch = RunReader([&] { row = t.RowOf(conference); });
    Check(fetch.returned, "a row cannot be fetched");
    const std::string& before = reader_run.rows_before[static_cast<size_t>(conference)];
    // The length is compared first because WithoutOwned replaces by position and would throw on a
    // row that ends before the owned columns.
    Check(row.size() == before.size(), "row length");
    Check(WithoutOwned(row, before, owned) == before, "a column not owned changed");
    Check(Boolean(t.table.HubAssignedFlags[static_cast<size_t>(conference)]), "hub flag value");
    Check(Boolean(t.table.CrossEchoFlags[static_cast<size_t>(conference)]), "cross-echo value");
    any_cross_echo |= t.table.CrossEchoFlags[static_cast<size_t>(conference)] == kTrue;
  }
  Check(Boolean(t.table.AnyCrossEcho), "AnyCrossEcho value");
  // The rule runs one way: AnyCrossEcho may be TRUE while no conference has its flag set.
  Check(!any_cross_echo || t.table.AnyCrossEcho == kTrue, "a cross-echo without AnyCrossEcho");
}

void FuzzHubDescriptionReader(const std::string& bytes,
                              void (*reader)(Console&, const Run&, ConferenceTable&,
                                             const HubEntry&)) {
  ReaderRun reader_run;
  TestRun& t = reader_run.t;
  t.files.AddFile("/bbs/HUB.DAT", bytes);
  HubEntry entry;
  entry.file_name = "HUB.DAT";
  ReaderEnd end = RunReader([&] { reader(t.console, t.run, t.table, entry); });
  Check(end.returned, "the reader returns");
  CheckTableAfterReader(reader_run, {{58, 71}});
}

}  // namespace echogrid
