// The control file ECHOGRID.CFG: which mail-network configuration files to read, and the
// hand-over of each entry to the reader its key names.
#pragma once

#include "base/run.h"
#include "run/control_entry.h"

namespace echogrid {

// Locates and reads ECHOGRID.CFG into ControlEntries and ControlEntryCount, and guards the
// files that each entry names (run/guarded_files.h).
void ReadControlFile(Run& run);

// Takes ControlEntries[position] apart into HubFileName, DSwitch and HubDisplayName.
// Returns false, changing nothing, when the entry names no file.
bool TakeEntryApart(Run& run, int position);

// The diagnostics of an entry that is skipped: one that names no file, and one whose
// HubFileName matches count directory entries (not 1), with where it was looked for.
void DiagnoseEntryWithoutFile(Run& run, int position);
void DiagnoseSkippedEntry(Run& run, int position, int16_t count);

// Runs the reader that the entry's key names, on HubFileName.
void DispatchEntry(Run& run, int position);

}  // namespace echogrid
