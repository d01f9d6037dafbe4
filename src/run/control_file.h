// The control file ECHOGRID.CFG: which mail-network configuration files to read, and the
// hand-over of each entry to the reader its key names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/run.h"
#include "hubs/hub_entry.h"
#include "table/conference_table.h"

namespace echogrid {

constexpr size_t kMaxControlEntries = 101;

// Locates and reads ECHOGRID.CFG, and guards the files that each entry names
// (run/guarded_files.h). Gives its entries in order, at most kMaxControlEntries of them.
std::vector<HubEntry> ReadControlFile(Run& run);

// The kind's key without its "=": TNET, WILDMAIL, GOMAIL or POSTLINK.
std::string_view KindName(HubKind kind);

// The diagnostics of an entry that is skipped: one that names no file, and one whose file
// name matches count directory entries (not 1), with where it was looked for. Each returns
// why the entry was skipped, the diagnostic's words after the entry.
std::string DiagnoseEntryWithoutFile(Run& run, const HubEntry& entry);
std::string DiagnoseSkippedEntry(Run& run, const HubEntry& entry, int16_t count);

// Hands the entry to the reader of its kind.
void DispatchEntry(Run& run, ConferenceTable& table, const HubEntry& entry);

}  // namespace echogrid
