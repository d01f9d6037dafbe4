#include "hubs/postlink.h"

#include <array>
#include <optional>
#include <string_view>

#include "bbsdata/record_file.h"
#include "host/dos_text.h"
#include "hubs/hub_description.h"
#include "hubs/lenient_number.h"

namespace echogrid {

namespace {

// A POSTLINK record: 112 bytes, the first at offset 0; the tag in the 14 bytes at 32, the
// BBS conference number written as text in the 3 bytes at 78.
constexpr uint16_t kRecordLength = 112;
constexpr size_t kTagOffset = 32;
constexpr size_t kTagLength = 14;
constexpr size_t kConferenceOffset = 78;
constexpr size_t kConferenceLength = 3;

// The conference number, when it is one of 0 to 999; blanks or NULs alone give 0.
std::optional<int> Conference(std::string_view record) {
  std::optional<int32_t> number =
      ReadLenientNumber(record.substr(kConferenceOffset, kConferenceLength));
  if (!number || *number < 0 || *number > 999) return std::nullopt;
  return *number;
}

using TagBytes = std::array<char, kTagLength>;

// The tag in capitals, written into tag, without blanks at its ends and cut before its
// first NUL.
std::string_view Tag(std::string_view record, TagBytes& tag) {
  std::string_view stripped = StripBlanks(record.substr(kTagOffset, kTagLength));
  UpperCaseInto(stripped, tag.data());
  return CutAtNul(std::string_view(tag.data(), stripped.size()));
}

void ReadTagRecord(Console& console, ConferenceTable& table, std::string_view record,
                   ClaimSink* claims) {
  std::optional<int> conference = Conference(record);
  if (!conference) return;
  TagBytes tag;
  ClaimHubDescription(console, table, *conference, Tag(record, tag), claims);
}

}  // namespace

void ReadPostlinkFile(Console& console, const Run& run, ConferenceTable& table,
                      const HubEntry& entry) {
  RecordFile file(console.host.file_system, kRecordLength);
  OpenRecordFile(console, file, entry.file_name, run.ShareFlag, kReadOnly);
  std::string_view records;
  for (uint32_t k = 0; ViewRecords(console, file, k, records);) {
    for (; !records.empty(); records.remove_prefix(kRecordLength), ++k) {
      ReadTagRecord(console, table, records.substr(0, kRecordLength), run.claims);
    }
  }
  CloseRecordFile(console, file);
}

}  // namespace echogrid
