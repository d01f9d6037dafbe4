// The names that the run's outputs are kept off (host/output_guard.h), put into
// the console's output_guard as the run learns them: its input names in the current folder and its
// outputs at start-up, and the files of each control entry as the control file is read,
// also those that do not exist yet, so that no output lands on a file of this run or of
// the next one.
#pragma once

#include "console/console.h"
#include "hubs/hub_entry.h"
#include "run/grid_page.h"
#include "table/claims.h"

namespace echogrid {

// MAKEWILD.DAT, CONFDESC.DAT, ECHOGRID.CFG and TOMCAT.CFG in the current folder, the report,
// the log, and the claims table and the grid page when the run makes them (claims, page not
// null) and they go to a file.
void GuardStartUpFiles(Console& console, const ClaimsRecord* claims,
                       const GridPageRecord* page = nullptr);

// The file that a control entry names (for a wildcard, the one file it matches) and, for a
// TNET entry with /D, its description file. Nothing for an entry that names no file.
void GuardEntryFiles(Console& console, const HubEntry& entry);

}  // namespace echogrid
