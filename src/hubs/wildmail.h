// WILDMAIL configuration files of 843-byte blocks: conference names into the hub description.
#pragma once

#include "base/run.h"
#include "console/console.h"
#include "hubs/hub_entry.h"
#include "table/conference_table.h"

namespace echogrid {

// Reads the entry's file into the conference rows and flags cross-echoes.
void ReadWildmailFile(Console& console, const Run& run, ConferenceTable& table,
                      const HubEntry& entry);

}  // namespace echogrid
