/*
 * Takes length-prefixed text and 16-bit words out of a record's bytes. The two Read functions
 * fetch single bytes through ByteAt, so a field may lie partly or wholly outside the record.
 * ViewTextField skips that check and relies on its precondition.
 */
#include "bbsdata/record_fields.h"

#include "base/le_words.h"

namespace echogrid {

namespace {

// The byte at offset, or 0 when the offset lies outside the buffer.
uint8_t ByteAt(std::string_view record, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= record.size()) return 0;
  return static_cast<uint8_t>(record[static_cast<size_t>(offset)]);
}

}  // namespace

TextField ReadTextField(std::string_view record, int offset, int max_length) {
  TextField field;
  field.length = ByteAt(record, offset);
  if (field.length == 0 || field.length > max_length) return field;
  size_t first = static_cast<size_t>(offset) + 1;  // the length byte lies in the buffer
  if (first + static_cast<size_t>(field.length) <= record.size()) {
    field.text.assign(record, first, static_cast<size_t>(field.length));
    return field;
  }
  // Only a text that runs past the record's end gets here. Its missing bytes become NULs, which
  // keeps text.size() equal to length.
  field.text.reserve(static_cast<size_t>(field.length));
  for (int i = 1; i <= field.length; ++i) {
    field.text.push_back(static_cast<char>(ByteAt(record, offset + i)));
  }
  return field;
}

TextView ViewTextField(std::string_view record, int offset, int max_length) {
  TextView field;
  field.length = static_cast<uint8_t>(record[static_cast<size_t>(offset)]);
  if (field.length == 0 || field.length > max_length) return field;
  // The view points into the caller's bytes, so it must not outlive them.
  field.text = record.substr(static_cast<size_t>(offset) + 1, static_cast<size_t>(field.length));
  return field;
}

int32_t ReadWordField(std::string_view record, int offset) {
  return LeWord(ByteAt(record, offset), ByteAt(record, offset + 1));
}

}  // namespace echogrid
