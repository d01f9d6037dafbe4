#include "hubs/gomail.h"

#include <array>
#include <string_view>

#include "bbsdata/record_fields.h"
#include "bbsdata/record_file.h"
#include "host/dos_text.h"
#include "hubs/hub_description.h"

namespace echogrid {

namespace {

// A GOMAIL record: a 956-byte block from the third block on. It is used only when its
// first four bytes are 0; the name's length byte at 4, then up to 16 characters; the BBS
// conference number, unsigned 16-bit little-endian, at 22.
constexpr uint16_t kBlockLength = 956;
constexpr uint32_t kFirstRecordBlock = 2;
constexpr int kNameOffset = 4;
constexpr int kNameLength = 16;
constexpr int kConferenceOffset = 22;

bool StartsWithFourZeros(std::string_view record) {
  return record.substr(0, 4) == std::string_view("\0\0\0\0", 4);
}

using TagBytes = std::array<char, kNameLength>;  // a tag made of a name

// The text in capitals, written into tag.
std::string_view InCapitals(std::string_view text, TagBytes& tag) {
  UpperCaseInto(text, tag.data());
  return std::string_view(tag.data(), text.size());
}

// The text after the name's first blank without blanks at its ends; else, from the first
// tab on, without trailing blanks; both in capitals, written into tag. Else the name as it
// stands.
std::string_view Tag(std::string_view name, TagBytes& tag) {
  if (size_t blank = name.find(' '); blank != std::string::npos) {
    return InCapitals(StripBlanks(name.substr(blank + 1)), tag);
  }
  if (size_t tab = name.find('\t'); tab != std::string::npos) {
    return InCapitals(StripTrailingBlanks(name.substr(tab)), tag);
  }
  return name;
}

void ReadTagRecord(Console& console, ConferenceTable& table, std::string_view record,
                   ClaimSink* claims) {
  if (!StartsWithFourZeros(record)) return;
  TextView name = ViewTextField(record, kNameOffset, kNameLength);
  if (name.length == 0) return;
  int32_t conference = ReadWordField(record, kConferenceOffset);
  if (conference > 999) return;
  TagBytes tag;
  ClaimHubDescription(console, table, conference, Tag(name.text, tag), claims);
}

}  // namespace

void ReadGomailFile(Console& console, const Run& run, ConferenceTable& table,
                    const HubEntry& entry) {
  RecordFile file(console.host.file_system, kBlockLength);
  OpenRecordFile(console, file, entry.file_name, run.ShareFlag, kReadOnly);
  std::string_view records;
  for (uint32_t k = kFirstRecordBlock; ViewRecords(console, file, k, records);) {
    for (; !records.empty(); records.remove_prefix(kBlockLength), ++k) {
      ReadTagRecord(console, table, records.substr(0, kBlockLength), run.claims);
    }
  }
  CloseRecordFile(console, file);
}

}  // namespace echogrid
