#include "hubs/wildmail.h"

#include <algorithm>
#include <string_view>

#include "bbsdata/record_fields.h"
#include "bbsdata/record_file.h"
#include "files/data_file_locator.h"
#include "host/dos_text.h"
#include "hubs/hub_description.h"

namespace echogrid {

namespace {

// A WILDMAIL record: an 843-byte block from the second block on (the first is a header).
// The name's length byte at 4 and up to 20 bytes from 5, of which what stands before the
// first NUL counts; the BBS conference number, signed 16-bit little-endian, at 654.
constexpr uint16_t kBlockLength = 843;
constexpr uint32_t kFirstRecordBlock = 1;
constexpr int kNameLengthOffset = 4;
constexpr int kNameLength = 20;
constexpr int kConferenceOffset = 654;
constexpr int kConferences = 1000;

// The name to open: the entry's file name, or, when it no longer matches exactly one
// directory entry, the name as found along PATH. Empty when the file cannot be found any
// more.
std::string FindAgain(Console& console, const HubEntry& entry) {
  std::string name = entry.file_name;
  if (CountMatchingFiles(console, name) == 1) return name;
  std::string directory;
  SearchAlongPath(console, name, 0, directory);
  if (console.ECode != 0) return "";
  bool has_directory = name.find_first_of("\\/") != std::string::npos;
  if (!has_directory) name = NameInFoundDirectory(console, directory, name);
  return CountMatchingFiles(console, name) < 1 ? "" : name;
}

// The word at the offset read as a signed number.
int16_t Conference(std::string_view record) {
  return static_cast<int16_t>(ReadWordField(record, kConferenceOffset));
}

// The record's name cut before its first NUL; empty when its length is 0 or above 20.
std::string_view Name(std::string_view record) {
  return CutAtNul(ViewTextField(record, kNameLengthOffset, kNameLength).text);
}

void ReadNameRecord(Console& console, ConferenceTable& table, std::string_view record,
                    ClaimSink* claims) {
  int16_t conference = Conference(record);
  if (conference < 0 || conference >= kConferences) return;
  std::string_view name = Name(record);
  if (name.empty()) return;
  if (ClaimHubDescription(console, table, conference, name, claims) == HubClaim::kWritten) {
    table.HubAssignedFlags[static_cast<size_t>(conference)] = kTrue;
  }
}

}  // namespace

void ReadWildmailFile(Console& console, const Run& run, ConferenceTable& table,
                      const HubEntry& entry) {
  std::fill_n(table.HubAssignedFlags.begin(), kConferences, kFalse);
  std::string name = FindAgain(console, entry);
  if (name.empty()) return;

  RecordFile file(console.host.file_system, kBlockLength);
  OpenRecordFile(console, file, name, run.ShareFlag, kReadOnly);
  std::string_view records;
  for (uint32_t k = kFirstRecordBlock; ViewRecords(console, file, k, records);) {
    for (; !records.empty(); records.remove_prefix(kBlockLength), ++k) {
      ReadNameRecord(console, table, records.substr(0, kBlockLength), run.claims);
    }
  }
  CloseRecordFile(console, file);
}

}  // namespace echogrid
