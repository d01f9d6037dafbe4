// Builder of binary fixtures: records at offsets, length bytes, little-endian words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace echogrid {

class Bytes {
 public:
  explicit Bytes(size_t size = 0, char fill = '\0') : bytes_(size, fill) {}

  // Each grows the bytes when the field lies beyond their end.
  Bytes& At(size_t offset, std::string_view text);
  Bytes& Byte(size_t offset, uint8_t value);
  Bytes& Word(size_t offset, uint16_t value);
  // A length byte at offset and the text right after it.
  Bytes& LengthText(size_t offset, std::string_view text);
  Bytes& Append(std::string_view more);
  Bytes& Resize(size_t size, char fill = '\0');

  size_t size() const { return bytes_.size(); }
  const std::string& str() const { return bytes_; }
  operator std::string() const { return bytes_; }

 private:
  void Reach(size_t end);
  std::string bytes_;
};

}  // namespace echogrid
