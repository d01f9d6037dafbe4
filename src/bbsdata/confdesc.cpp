#include "bbsdata/confdesc.h"

#include <string_view>

#include "base/conference_row.h"
#include "bbsdata/record_fields.h"
#include "bbsdata/record_file.h"
#include "files/data_file_locator.h"
#include "host/dos_text.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

// CONFDESC.DAT: record n, of conference n, at n * 600; the name's length byte at 0 of the
// record, then up to 25 characters, as many as the row's description field holds.
constexpr uint16_t kRecordLength = 600;
constexpr int kNameLength = static_cast<int>(kDescriptionField.width);

// The conference's row: its name in the description field, then blanks to the row's length.
void StoreConferenceRow(Console& console, ConferenceTable& table, std::string_view record, int n) {
  std::string name = ReadTextField(record, 0, kNameLength).text;
  table.CurrentRow = CutOrFilled(name, kRowLength);
  StoreRow(console, table, ElementOf(n));
}

}  // namespace

void ReadConfdescFile(Console& console, const Run& run, ConferenceTable& table) {
  std::string name = "CONFDESC.DAT";
  DataFileLocator(console, name, LocatorForm::kRequired);
  console.ErrorNotice = {NoticeKind::kErrorReading, "CONFDESC.DAT"};
  RecordFile file(console.host.file_system, kRecordLength);
  OpenRecordFile(console, file, name, run.ShareFlag, kReadOnly);
  for (int n = 0; n <= run.MaxConference; ++n) {
    if (!ReadRecord(console, file, static_cast<uint32_t>(n))) break;
    StoreConferenceRow(console, table, file.buffer, n);
  }
  CloseRecordFile(console, file);
  console.ErrorNotice = {};
}

}  // namespace echogrid
