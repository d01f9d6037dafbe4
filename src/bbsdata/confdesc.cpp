#include "bbsdata/confdesc.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/conference_row.h"
#include "bbsdata/record_fields.h"
#include "bbsdata/record_file.h"
#include "console/diagnostics.h"
#include "files/data_file_locator.h"
#include "host/dos_text.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

// CONFDESC.DAT: record n, of conference n, at n * 600; the name's length byte at 0 of the
// record, then up to 25 characters, as many as the row's description field holds.
constexpr uint16_t kRecordLength = 600;
constexpr int kNameLength = static_cast<int>(kDescriptionField.width);

constexpr size_t kConferencesListed = 5;

// The conferences whose record's name length is above 25: how many, and the first few.
struct LongNames {
  int count = 0;
  std::vector<int> first;
};

// The conference's row: its name in the description field, then blanks to the row's length.
void StoreConferenceRow(Console& console, ConferenceTable& table, std::string_view record, int n,
                        LongNames& long_names) {
  TextField name = ReadTextField(record, 0, kNameLength);
  if (name.length > kNameLength) {
    ++long_names.count;
    if (long_names.first.size() < kConferencesListed) long_names.first.push_back(n);
  }
  table.CurrentRow = CutOrFilled(name.text, kRowLength);
  StoreRow(console, table, ElementOf(n));
}

void DiagnoseLongNames(Console& console, const LongNames& long_names) {
  if (long_names.count == 0) return;
  std::string numbers;
  for (int conference : long_names.first) {
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(conference);
  }
  if (long_names.count > static_cast<int>(long_names.first.size())) numbers += ", ...";
  bool one = long_names.count == 1;
  Diagnose(console, DiagnosticKind::kLongName,
           "CONFDESC.DAT gives " + std::to_string(long_names.count) +
               (one ? " conference" : " conferences") + " a name length above 25 (" + numbers +
               "), which leaves " + (one ? "its" : "their") + " description empty");
}

}  // namespace

void ReadConfdescFile(Console& console, const Run& run, ConferenceTable& table) {
  std::string name = "CONFDESC.DAT";
  DataFileLocator(console, name, LocatorForm::kRequired);
  console.ErrorNotice = {NoticeKind::kErrorReading, "CONFDESC.DAT"};
  RecordFile file(console.host.file_system, kRecordLength);
  OpenRecordFile(console, file, name, run.ShareFlag, kReadOnly);
  LongNames long_names;
  for (int n = 0; n <= run.MaxConference; ++n) {
    if (!ReadRecord(console, file, static_cast<uint32_t>(n))) break;
    StoreConferenceRow(console, table, file.buffer, n, long_names);
  }
  CloseRecordFile(console, file);
  console.ErrorNotice = {};
  DiagnoseLongNames(console, long_names);
}

}  // namespace echogrid
