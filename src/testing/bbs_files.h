// Builders of the BBS's binary data files and of the hub configuration files of fixed-size
// records, for tests and sample BBS folders. Every byte a builder does not set is 0; each
// returns Bytes, so that a test can still change single bytes of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/bytes.h"

namespace echogrid {

// MAKEWILD.DAT: 812 bytes, the name with its length byte at 64, the count at 803.
Bytes MakewildBytes(const std::string& bbs_name, uint16_t conference_count);

// CONFDESC.DAT: one 600-byte record per name, the name with its length byte at 0.
Bytes ConfdescBytes(const std::vector<std::string>& names);

// WILDMAIL: an 843-byte header block, then one block per record.
struct WildmailRecord {
  std::string name;        // its length byte at 4, its bytes from 5
  int16_t conference = 0;  // signed, at 654
};
Bytes WildmailBytes(const std::vector<WildmailRecord>& records);

// GOMAIL: two 956-byte blocks that are not records, then one block per record.
struct GomailRecord {
  std::string name;         // its length byte at 4, its bytes from 5
  uint16_t conference = 0;  // at 22
  uint32_t first_four = 0;  // little-endian at 0; a record is used only when it is 0
};
Bytes GomailBytes(const std::vector<GomailRecord>& records);

// POSTLINK: 112-byte records from offset 0.
struct PostlinkRecord {
  std::string tag;         // at 32, filled with blanks to 14 bytes
  std::string conference;  // at 78, the 3 characters as written
};
Bytes PostlinkBytes(const std::vector<PostlinkRecord>& records);

constexpr size_t kMakewildLength = 812;
constexpr size_t kConfdescRecordLength = 600;
constexpr size_t kWildmailBlockLength = 843;
constexpr size_t kGomailBlockLength = 956;
constexpr size_t kPostlinkRecordLength = 112;

}  // namespace echogrid
