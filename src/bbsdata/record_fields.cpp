#include "bbsdata/record_fields.h"

#include "base/le_words.h"

namespace echogrid {

namespace {

// The byte at offset, or 0 when the offset lies outside the buffer.
uint8_t ByteAt(const std::string& record_buffer, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= record_buffer.size()) return 0;
  return static_cast<uint8_t>(record_buffer[static_cast<size_t>(offset)]);
}

}  // namespace

TextField ReadTextField(const std::string& record_buffer, int offset, int max_length) {
  TextField field;
  field.length = ByteAt(record_buffer, offset);
  if (field.length == 0 || field.length > max_length) return field;
  size_t first = static_cast<size_t>(offset) + 1;  // the length byte lies in the buffer
  if (first + static_cast<size_t>(field.length) <= record_buffer.size()) {
    field.text.assign(record_buffer, first, static_cast<size_t>(field.length));
    return field;
  }
  field.text.reserve(static_cast<size_t>(field.length));
  for (int i = 1; i <= field.length; ++i) {
    field.text.push_back(static_cast<char>(ByteAt(record_buffer, offset + i)));
  }
  return field;
}

int32_t ReadWordField(const std::string& record_buffer, int offset) {
  return LeWord(ByteAt(record_buffer, offset), ByteAt(record_buffer, offset + 1));
}

}  // namespace echogrid
