// GOMAIL configuration files of 956-byte blocks: tags into the hub description.
#pragma once

#include "base/run.h"
#include "console/console.h"
#include "hubs/hub_entry.h"
#include "table/conference_table.h"

namespace echogrid {

// Reads the entry's file into the conference rows and flags cross-echoes.
void ReadGomailFile(Console& console, const Run& run, ConferenceTable& table,
                    const HubEntry& entry);

}  // namespace echogrid
