// Fields of fixed-layout records, taken out of a record's bytes by byte offset. Offsets
// outside the record read as nothing (a length of 0, bytes of 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace echogrid {

struct TextField {
  std::string text;  // empty when the stored length is 0 or above the maximum
  int length = 0;    // the stored length byte, 0 to 255, whatever the text is
};

// Length-prefixed text: the byte at offset is the length L; the text is the L bytes
// after it when 1 <= L <= max_length, else empty.
TextField ReadTextField(std::string_view record, int offset, int max_length);

// The same field as a view of the record's bytes, without a copy.
// REQUIRES: the field lies in the record: 0 <= offset and offset + max_length < record.size().
struct TextView {
  std::string_view text;
  int length = 0;
};
TextView ViewTextField(std::string_view record, int offset, int max_length);

// Unsigned 16-bit little-endian integer at offset, 0 to 65535.
int32_t ReadWordField(std::string_view record, int offset);

}  // namespace echogrid
