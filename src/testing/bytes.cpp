/*
 * Writes fields into a growing byte string: Byte and At first let Reach extend it with zeros, and
 * Word and LengthText are built on those two, so separate fields can be set in any order.
 */
#include "testing/bytes.h"

namespace echogrid {

void Bytes::Reach(size_t end) {
  if (bytes_.size() < end) bytes_.resize(end, '\0');
}

Bytes& Bytes::At(size_t offset, std::string_view text) {
  Reach(offset + text.size());
  bytes_.replace(offset, text.size(), text);
  return *this;
}

Bytes& Bytes::Byte(size_t offset, uint8_t value) {
  Reach(offset + 1);
  bytes_[offset] = static_cast<char>(value);
  return *this;
}

Bytes& Bytes::Word(size_t offset, uint16_t value) {
  Byte(offset, static_cast<uint8_t>(value & 0xFF));
  return Byte(offset + 1, static_cast<uint8_t>(value >> 8));
}

// The length byte holds the size modulo 256: a 300-byte text gets 44 but is written whole.
Bytes& Bytes::LengthText(size_t offset, std::string_view text) {
  Byte(offset, static_cast<uint8_t>(text.size()));
  return At(offset + 1, text);
}

Bytes& Bytes::Append(std::string_view more) {
  bytes_.append(more);
  return *this;
}

Bytes& Bytes::Resize(size_t size, char fill) {
  bytes_.resize(size, fill);
  return *this;
}

}  // namespace echogrid
