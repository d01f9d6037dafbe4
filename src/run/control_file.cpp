#include "run/control_file.h"

#include <string>
#include <string_view>

#include "host/dos_text.h"
#include "hubs/gomail.h"
#include "hubs/postlink.h"
#include "hubs/tnet.h"
#include "hubs/wildmail.h"
#include "files/data_file_locator.h"

namespace echogrid {

namespace {

// The keys that an entry begins with, in the order they are tested.
constexpr std::string_view kTnetKey = "TNET=";
constexpr std::string_view kWildmailKey = "WILDMAIL=";
constexpr std::string_view kGomailKey = "GOMAIL=";
constexpr std::string_view kPostlinkKey = "POSTLINK=";

bool BeginsWith(std::string_view text, std::string_view key) {
  return text.substr(0, key.size()) == key;
}

bool BeginsWithKey(std::string_view line) {
  return BeginsWith(line, kTnetKey) || BeginsWith(line, kWildmailKey) ||
         BeginsWith(line, kGomailKey) || BeginsWith(line, kPostlinkKey);
}

// Upper case, trailing then leading blanks removed.
std::string Normalised(const std::string& line) {
  return std::string(StripBlanks(UpperCase(line)));
}

// The text after the last separator that is not the last character; one backward search,
// so that a name of many folders costs no more than its length.
std::string LastComponent(const std::string& name) {
  if (name.size() < 2) return name;
  size_t separator = name.find_last_of("\\/", name.size() - 2);
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

}  // namespace

void ReadControlFile(Run& run) {
  std::string name = "ECHOGRID.CFG";
  DataFileLocator(run, name, LocatorForm::kRequired);
  run.ErrorNotice = "";
  int file = run.text_files.OpenInput(name);
  run.ControlEntryCount = 0;
  while (!run.text_files.AtEnd(file)) {
    std::string line = Normalised(run.text_files.ReadLine(file));
    if (line.find('|') != std::string::npos) break;
    if (!BeginsWithKey(line)) continue;
    run.ControlEntries[run.ControlEntryCount] = line;
    ++run.ControlEntryCount;
    if (run.ControlEntryCount >= kMaxControlEntries) break;
  }
  run.text_files.Close(file);
}

bool TakeEntryApart(Run& run, int position) {
  const std::string& entry = run.ControlEntries[position];
  size_t equals = entry.find('=');
  if (equals == std::string::npos || equals + 1 >= entry.size()) return false;
  std::string value = entry.substr(equals + 1);
  size_t switch_at = value.find("/D");
  if (switch_at != std::string::npos && switch_at >= 1) {
    run.DSwitch = kTrue;
    value.erase(switch_at);
  } else {
    run.DSwitch = kFalse;
  }
  size_t blank = value.find(' ');
  if (blank != std::string::npos && blank >= 1) value.erase(blank);
  run.HubFileName = value;
  run.HubDisplayName = LastComponent(value);
  return true;
}

void DispatchEntry(Run& run, int position) {
  const std::string& entry = run.ControlEntries[position];
  if (BeginsWith(entry, kTnetKey)) ReadTnetHubFile(run);
  if (BeginsWith(entry, kWildmailKey)) ReadWildmailFile(run);
  if (BeginsWith(entry, kGomailKey)) ReadGomailFile(run);
  if (BeginsWith(entry, kPostlinkKey)) ReadPostlinkFile(run);
}

}  // namespace echogrid
