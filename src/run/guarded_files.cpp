#include "run/guarded_files.h"

#include <array>
#include <string>
#include <string_view>

#include "files/data_file_locator.h"
#include "host/dos_names.h"
#include "host/output_guard.h"
#include "hubs/tnet.h"
#include "table/report.h"

namespace echogrid {

namespace {

constexpr std::array<std::string_view, 4> kInputNames = {"MAKEWILD.DAT", "CONFDESC.DAT",
                                                         "ECHOGRID.CFG", "TOMCAT.CFG"};

// The DOS name as the run would create it; a name that cannot stand for a file (a missing
// folder, a drive without its variable) has no place an output could take either.
void GuardDosName(Console& console, std::string_view dos_name, std::string_view what) {
  std::string path;
  if (ResolveDosName(console.host, dos_name, ResolveFor::kCreate, path).ok()) {
    Guard(console.output_guard, std::move(path), std::string(what));
  }
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

}  // namespace

void GuardStartUpFiles(Console& console, const ClaimsRecord* claims, const GridPageRecord* page) {
  for (std::string_view name : kInputNames) GuardDosName(console, name, kProgramInputWhat);
  GuardDosName(console, kReportName, kReportWhat);
  GuardDosName(console, console.ErrorLogName, kLogWhat);
  if (claims != nullptr && !claims->file_name.empty() && claims->file_name != "-") {
    Guard(console.output_guard, claims->file_name, std::string(kClaimsTableWhat));
  }
  if (page != nullptr && page->file_name != "-") {
    Guard(console.output_guard, page->file_name, std::string(kGridPageWhat));
  }
}

// A wildcard that does not match exactly one file leaves its entry skipped.
void GuardEntryFiles(Console& console, const HubEntry& entry) {
  if (entry.file_name.empty()) return;
  std::string file = entry.file_name;
  if (HasWildcard(file)) {
    if (CountMatchingFiles(console, file) != 1) return;
    file = NameOfMatch(console, file);
  }
  GuardDosName(console, file, kEntryFileWhat);
  if (entry.kind != HubKind::kTnet || !entry.d_switch) return;
  std::string description = DescriptionFileName(file);
  if (!description.empty()) GuardDosName(console, description, kEntryFileWhat);
}

}  // namespace echogrid
