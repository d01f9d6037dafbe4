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
void StoreConferenceRow(Run& run, ConferenceTable& table, std::string_view record, int n) {
  std::string name = ReadTextField(record, 0, kNameLength).text;
  table.CurrentRow = CutOrFilled(name, kRowLength);
  StoreRow(run, table, ElementOf(n));
}

}  // namespace

void ReadConfdescFile(Run& run, ConferenceTable& table) {
  std::string name = "CONFDESC.DAT";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = {NoticeKind::kErrorReading, "CONFDESC.DAT"};
  RecordFile file(run.host.file_system, kRecordLength);
  OpenRecordFile(run, file, name, kReadOnly);
  for (int n = 0; n <= run.MaxConference; ++n) {
    if (!ReadRecord(run, file, static_cast<uint32_t>(n))) break;
    StoreConferenceRow(run, table, file.buffer, n);
  }
  CloseRecordFile(run, file);
  run.ErrorNotice = {};
}

}  // namespace echogrid
