// The control file ECHOGRID.CFG: which mail-network configuration files to read, and the
// hand-over of each entry to the reader its key names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/run.h"
#include "console/console.h"
#include "hubs/hub_entry.h"
#include "table/conference_table.h"

namespace echogrid {

constexpr size_t kMaxControlEntries = 101;

// Locates and reads ECHOGRID.CFG, and guards the files that each entry names
// (run/guarded_files.h). Gives its entries in order, at most kMaxControlEntries of them.
std::vector<HubEntry> ReadControlFile(Console& console);

// The kind's key without its "=": TNET, WILDMAIL, GOMAIL or POSTLINK.
std::string_view KindName(HubKind kind);

// The diagnostics of an entry that is skipped: one that names no file, and one whose file
// name matches count directory entries (not 1), with where it was looked for.
void DiagnoseEntryWithoutFile(Console& console, const HubEntry& entry);
void DiagnoseSkippedEntry(Console& console, const HubEntry& entry, int16_t count);

// The notes on an entry whose file is read: before its reader, a TNET entry whose "/D"
// is not the switch after the file name; after it, the conferences that the entry named
// and every reader passes over, as DiagnosticState::passed_over holds them (those up to
// max_conference, the conferences of the BBS).
void DiagnoseSwitchInRemark(Console& console, const HubEntry& entry);
void DiagnosePassedOver(Console& console, const HubEntry& entry, int max_conference);

// Hands the entry to the reader of its kind.
void DispatchEntry(Console& console, const Run& run, ConferenceTable& table, const HubEntry& entry);

}  // namespace echogrid
