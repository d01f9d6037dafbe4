#include "hubs/gomail.h"

#include <string_view>

#include "bbsdata/record_fields.h"
#include "console/error_trap.h"
#include "files/file_services.h"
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
constexpr int16_t kReadOnly = 0;

void ExitOnECode(Run& run) {
  if (run.ECode != 0) ECodeExit(run);
}

// Reads block k into RecordBuffer; false when the file holds no whole block k.
bool ReadBlock(Run& run, uint32_t k) {
  uint64_t position = uint64_t{k} * kBlockLength;
  if (position > UINT32_MAX) return false;
  uint16_t count = kBlockLength;
  ReadAt(run, run.DataHandle, 0, static_cast<uint32_t>(position), run.RecordBuffer, count);
  ExitOnECode(run);
  return count == kBlockLength;
}

bool StartsWithFourZeros(const std::string& record) {
  return record.compare(0, 4, std::string_view("\0\0\0\0", 4)) == 0;
}

// The text after the name's first blank without blanks at its ends; else, from the first
// tab on, without trailing blanks; both in capitals. Else the name as it stands.
std::string Tag(const std::string& name) {
  if (size_t blank = name.find(' '); blank != std::string::npos) {
    return UpperCase(StripBlanks(std::string_view(name).substr(blank + 1)));
  }
  if (size_t tab = name.find('\t'); tab != std::string::npos) {
    return UpperCase(StripTrailingBlanks(std::string_view(name).substr(tab)));
  }
  return name;
}

void ReadRecord(Run& run) {
  if (!StartsWithFourZeros(run.RecordBuffer)) return;
  TextField name = ReadTextField(run.RecordBuffer, kNameOffset, kNameLength);
  if (name.length == 0) return;
  int32_t conference = ReadWordField(run.RecordBuffer, kConferenceOffset);
  if (conference > 999) return;
  ClaimHubDescription(run, conference, Tag(name.text));
}

}  // namespace

void ReadGomailFile(Run& run) {
  uint8_t open_mode = static_cast<uint8_t>(run.ShareFlag + kReadOnly);
  OpenFile(run, kReadOnly, run.HubFileName + '\0', open_mode, 0, run.DataHandle);
  ExitOnECode(run);

  run.RecordBuffer.assign(kBlockLength, ' ');
  for (uint32_t k = kFirstRecordBlock; ReadBlock(run, k); ++k) ReadRecord(run);

  OpenFile(run, kReadOnly, "", open_mode, 0, run.DataHandle);
  ExitOnECode(run);
  run.DataHandle = 0;
}

}  // namespace echogrid
