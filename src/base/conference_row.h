// The columns of a conference row: where each reader writes its field and where the report
// finds it. Columns count from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace echogrid {

constexpr int kRowLength = 76;

// A field of the row: its first column and its width.
struct RowField {
  size_t column;
  size_t width;
  // The field's first column as an offset into the row.
  constexpr size_t start() const { return column - 1; }
};

constexpr RowField kDescriptionField{1, 25};      // the conference's name, from CONFDESC.DAT
constexpr RowField kShortNameField{34, 10};       // the TOMCAT short name
constexpr RowField kHubNumberField{51, 4};        // the TNET hub's number, right-justified
constexpr RowField kHubDescriptionField{58, 14};  // a TNET hub's description or a hub's tag

// The field's columns of the row.
// REQUIRES: the row reaches the field's last column.
inline std::string_view FieldOf(std::string_view row, RowField field) {
  return row.substr(field.start(), field.width);
}

// Writes the text into the field, cut or filled with blanks to the field's width.
// REQUIRES: the row reaches the field's last column.
inline void WriteFilled(std::string& row, RowField field, std::string_view text) {
  size_t kept = text.size() < field.width ? text.size() : field.width;
  row.replace(field.start(), kept, text.substr(0, kept));
  row.replace(field.start() + kept, field.width - kept, field.width - kept, ' ');
}

}  // namespace echogrid
