#include "run/guarded_files.h"

#include <array>
#include <optional>
#include <string>

#include "files/data_file_locator.h"
#include "host/dos_names.h"
#include "host/output_guard.h"
#include "hubs/tnet.h"
#include "run/control_entry.h"
#include "table/report.h"

namespace echogrid {

namespace {

constexpr std::array<std::string_view, 4> kInputNames = {"MAKEWILD.DAT", "CONFDESC.DAT",
                                                         "ECHOGRID.CFG", "TOMCAT.CFG"};

// The DOS name as the run would create it; a name that cannot stand for a file (a missing
// folder, a drive without its variable) has no place an output could take either.
void GuardDosName(Run& run, std::string_view dos_name, std::string_view what) {
  std::string path;
  if (ResolveDosName(run.host, dos_name, ResolveFor::kCreate, path).ok()) {
    Guard(run.output_guard, std::move(path), std::string(what));
  }
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

}  // namespace

void GuardStartUpFiles(Run& run, const ClaimsRecord* claims) {
  for (std::string_view name : kInputNames) GuardDosName(run, name, kProgramInputWhat);
  GuardDosName(run, kReportName, kReportWhat);
  GuardDosName(run, run.ErrorLogName, kLogWhat);
  if (claims != nullptr && claims->file_name != "-") {
    Guard(run.output_guard, claims->file_name, std::string(kClaimsTableWhat));
  }
}

// A wildcard that does not match exactly one file leaves its entry skipped.
void GuardEntryFiles(Run& run, std::string_view entry) {
  std::optional<EntryParts> parts = SplitEntry(entry);
  if (!parts) return;
  std::string file = parts->file;
  if (HasWildcard(file)) {
    if (CountMatchingFiles(run, file) != 1) return;
    file = NameOfMatch(run, file);
  }
  GuardDosName(run, file, kEntryFileWhat);
  if (KindOfEntry(entry) != "TNET" || !parts->d_switch) return;
  std::string description = DescriptionFileName(file);
  if (!description.empty()) GuardDosName(run, description, kEntryFileWhat);
}

}  // namespace echogrid
