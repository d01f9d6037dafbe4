// POSTLINK configuration files of 112-byte records: tags into the hub description.
#pragma once

#include "base/run.h"
#include "console/console.h"
#include "hubs/hub_entry.h"
#include "table/conference_table.h"

namespace echogrid {

// Reads the entry's file into the conference rows and flags cross-echoes.
void ReadPostlinkFile(Console& console, const Run& run, ConferenceTable& table,
                      const HubEntry& entry);

}  // namespace echogrid
