#include "hubs/tomcat.h"

#include <cstdint>
#include <optional>
#include <string>

#include "base/conference_row.h"
#include "base/screen_layout.h"
#include "console/diagnostics.h"
#include "console/status_screen.h"
#include "host/dos_text.h"
#include "hubs/lenient_number.h"
#include "files/data_file_locator.h"
#include "table/conference_table.h"

namespace echogrid {

namespace {

struct ShortName {
  int conference = 0;
  std::string name;  // cut or filled to 10 characters
};

// A short-name line: "SHORTNAME" and, after its first "=" (at least two characters follow
// it), the conference number before a comma that is not the first character there, and
// the short name after the comma.
std::optional<ShortName> ParseShortNameLine(const std::string& line, int16_t max_conference) {
  if (line.find("SHORTNAME") == std::string::npos) return std::nullopt;
  size_t equals = line.find('=');
  if (equals == std::string::npos || line.size() - equals - 1 < 2) return std::nullopt;
  std::string value = std::string(StripLeadingBlanks(std::string_view(line).substr(equals + 1)));
  size_t comma = value.find(',');
  if (comma == std::string::npos || comma == 0) return std::nullopt;
  std::optional<int32_t> conference = ReadLenientNumber(value.substr(0, comma));
  if (!conference || *conference < 0 || *conference >= max_conference) return std::nullopt;
  std::string after = value.substr(comma + 1);
  std::string name = after.size() >= 2 ? std::string(StripLeadingBlanks(after)) : "";
  return ShortName{*conference, CutOrFilled(name, kShortNameField.width)};
}

void WriteShortName(Run& run, const ShortName& short_name) {
  FetchRow(run, ElementOf(short_name.conference));
  // Before any row has been stored the row is empty and holds no field to write into.
  if (run.CurrentRow.size() < kShortNameField.start() + kShortNameField.width) return;
  run.CurrentRow.replace(kShortNameField.start(), kShortNameField.width, short_name.name);
  StoreRow(run, ElementOf(short_name.conference));
}

void ReadShortNames(Run& run, const std::string& name) {
  TextFiles& files = run.text_files;
  int file = files.OpenInput(name);
  while (!files.AtEnd(file)) {
    std::optional<ShortName> short_name =
        ParseShortNameLine(files.ReadLine(file), run.MaxConference);
    if (short_name) WriteShortName(run, *short_name);
  }
  files.Close(file);
}

}  // namespace

void ReadTomcatNames(Run& run) {
  std::string name = "TOMCAT.CFG";
  bool found = DataFileLocator(run, name, LocatorForm::kOptional);
  run.ErrorNotice = "";
  if (!found) {
    Diagnose(run, "TOMCAT.CFG was not found " + WhereDataFilesAreLooked(run) +
                      "; the TOMCAT short names stay empty");
  }
  std::string progress = found ? kTomcatFoundStep : kTomcatMissingStep;
  ShowOnRow(run, kTomcatRow, kRunningColour, progress);
  if (found) ReadShortNames(run, name);
  ShowOnRow(run, kTomcatRow, kDoneColour, progress);
}

}  // namespace echogrid
