#include "hubs/tomcat.h"

#include <cstdint>
#include <optional>
#include <string>

#include "base/conference_row.h"
#include "base/screen_layout.h"
#include "console/diagnostics.h"
#include "console/status_screen.h"
#include "files/data_file_locator.h"
#include "host/dos_text.h"
#include "host/line_scan.h"
#include "hubs/lenient_number.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

struct ShortName {
  int conference = 0;
  std::string name;  // cut or filled to 10 characters
};

// A short-name line: "SHORTNAME" and, after its first "=" (at least two characters follow
// it), the conference number before a comma that is not the first character there once
// the blanks after the "=" are skipped, and the short name after the comma (when at least
// two characters follow it) without its leading blanks. Kept as the line comes in pieces.
class ShortNameLine {
 public:
  void Take(std::string_view piece) {
    key_.Take(piece);
    if (stage_ == Stage::kKey) {
      size_t equals = piece.find('=');
      if (equals == std::string_view::npos) return;
      stage_ = Stage::kValue;
      piece.remove_prefix(equals + 1);
    }
    for (char c : piece) {
      if (Complete()) return;
      Take(c);
    }
  }
  std::optional<ShortName> Result(int16_t max_conference) const {
    if (!key_.found() || after_equals_ < 2 || stage_ != Stage::kName) return std::nullopt;
    std::optional<int32_t> conference = number_.Value();
    if (!conference || *conference < 0 || *conference >= max_conference) return std::nullopt;
    std::string name = after_comma_ >= 2 ? name_ : "";
    return ShortName{*conference, CutOrFilled(name, kShortNameField.width)};
  }

 private:
  enum class Stage { kKey, kValue, kNumber, kName, kNoComma };

  // Nothing later in the line can change the result.
  bool Complete() const {
    return stage_ == Stage::kNoComma ||
           (stage_ == Stage::kName && after_comma_ >= 2 && name_.size() == kShortNameField.width);
  }

  void Take(char c) {
    if (after_equals_ < 2) ++after_equals_;
    switch (stage_) {
      case Stage::kValue:
        if (c == ' ') return;
        stage_ = c == ',' ? Stage::kNoComma : Stage::kNumber;
        if (stage_ == Stage::kNumber) number_open_ = number_.Take(c);
        return;
      case Stage::kNumber:
        if (number_open_) number_open_ = c != ',' && number_.Take(c);
        if (c == ',') stage_ = Stage::kName;
        return;
      case Stage::kName:
        if (after_comma_ < 2) ++after_comma_;
        if ((c != ' ' || !name_.empty()) && name_.size() < kShortNameField.width) {
          name_.push_back(c);
        }
        return;
      case Stage::kKey:
      case Stage::kNoComma:
        return;
    }
  }

  OccurrenceScan key_{"SHORTNAME"};
  Stage stage_ = Stage::kKey;
  int after_equals_ = 0;  // counted up to 2
  LenientNumberScan number_;
  bool number_open_ = true;
  int after_comma_ = 0;  // counted up to 2
  std::string name_;     // its first characters after its leading blanks
};

std::optional<ShortName> ReadShortNameLine(TextFiles& files, int file, int16_t max_conference) {
  ShortNameLine line;
  std::string_view piece;
  bool ended = false;
  while (!ended) {
    ended = files.ReadLinePiece(file, piece);
    line.Take(piece);
  }
  return line.Result(max_conference);
}

void WriteShortName(Console& console, ConferenceTable& table, const ShortName& short_name) {
  FetchRow(console, table, ElementOf(short_name.conference));
  // Before any row has been stored the row is empty and holds no field to write into.
  if (table.CurrentRow.size() < kShortNameField.start() + kShortNameField.width) return;
  table.CurrentRow.replace(kShortNameField.start(), kShortNameField.width, short_name.name);
  StoreRow(console, table, ElementOf(short_name.conference));
}

void ReadShortNames(Console& console, ConferenceTable& table, const std::string& name,
                    int16_t max_conference) {
  TextFiles& files = console.text_files;
  int file = files.OpenInput(name);
  while (!files.AtEnd(file)) {
    std::optional<ShortName> short_name = ReadShortNameLine(files, file, max_conference);
    if (short_name) WriteShortName(console, table, *short_name);
  }
  files.Close(file);
}

}  // namespace

void ReadTomcatNames(Console& console, ConferenceTable& table, int16_t max_conference) {
  std::string name = "TOMCAT.CFG";
  bool found = DataFileLocator(console, name, LocatorForm::kOptional);
  console.ErrorNotice = {};
  if (!found) {
    Diagnose(console, DiagnosticKind::kNoTomcat,
             "TOMCAT.CFG was not found " + WhereDataFilesAreLooked(console) +
                 "; the TOMCAT short names stay empty");
  }
  std::string progress = found ? kTomcatFoundStep : kTomcatMissingStep;
  ShowOnRow(console, kTomcatRow, kRunningColour, progress);
  if (found) ReadShortNames(console, table, name, max_conference);
  ShowOnRow(console, kTomcatRow, kDoneColour, progress);
}

}  // namespace echogrid
