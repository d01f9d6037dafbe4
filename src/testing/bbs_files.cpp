/*
 * Lays out the test files' bytes: each builder allocates the whole zero-filled file at once, then
 * writes each record's fields at its block's start plus a fixed offset through the chained setters
 * of Bytes. No text is cut to its field, so a name that is too long runs over the bytes after it.
 */
#include "testing/bbs_files.h"

namespace echogrid {

Bytes MakewildBytes(const std::string& bbs_name, uint16_t conference_count) {
  Bytes bytes(kMakewildLength);
  bytes.LengthText(64, bbs_name).Word(803, conference_count);
  return bytes;
}

Bytes ConfdescBytes(const std::vector<std::string>& names) {
  Bytes bytes(names.size() * kConfdescRecordLength);
  for (size_t n = 0; n < names.size(); ++n) {
    bytes.LengthText(n * kConfdescRecordLength, names[n]);
  }
  return bytes;
}

Bytes WildmailBytes(const std::vector<WildmailRecord>& records) {
  Bytes bytes((records.size() + 1) * kWildmailBlockLength);
  // Block 0 stays zero as the header, so the first record starts at 843 and its conference lies at
  // 843 + 654 = 1497.
  for (size_t k = 1; k <= records.size(); ++k) {
    const WildmailRecord& record = records[k - 1];
    size_t block = k * kWildmailBlockLength;
    bytes.LengthText(block + 4, record.name)
        .Word(block + 654, static_cast<uint16_t>(record.conference));
  }
  return bytes;
}

Bytes GomailBytes(const std::vector<GomailRecord>& records) {
  Bytes bytes((records.size() + 2) * kGomailBlockLength);
  for (size_t k = 2; k < records.size() + 2; ++k) {
    const GomailRecord& record = records[k - 2];
    size_t block = k * kGomailBlockLength;
    // Low half first: 0x00010002 becomes the bytes 02 00 01 00.
    bytes.Word(block, static_cast<uint16_t>(record.first_four & 0xFFFF))
        .Word(block + 2, static_cast<uint16_t>(record.first_four >> 16))
        .LengthText(block + 4, record.name)
        .Word(block + 22, record.conference);
  }
  return bytes;
}

Bytes PostlinkBytes(const std::vector<PostlinkRecord>& records) {
  Bytes bytes(records.size() * kPostlinkRecordLength);
  for (size_t k = 0; k < records.size(); ++k) {
    size_t record = k * kPostlinkRecordLength;
    std::string tag = records[k].tag;
    if (tag.size() < 14) tag.resize(14, ' ');
    bytes.At(record + 32, tag).At(record + 78, records[k].conference);
  }
  return bytes;
}

}  // namespace echogrid
