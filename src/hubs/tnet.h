// TNET hub configuration files: hub numbers, and with /D the hub descriptions from the description
// file.
#pragma once

#include <string>
#include <string_view>

#include "base/run.h"
#include "console/console.h"
#include "hubs/hub_entry.h"
#include "table/conference_table.h"

namespace echogrid {

// What a hub number of an entry with /D puts into the hub description's columns 58-71; the
// description pass writes a description there in its place when it finds one.
constexpr std::string_view kDescriptionFiller = " ............ ";

// The description file of a hub file: its name with its first ".CFG" made ".DAT"; empty
// when there is none, or when the name begins with it.
std::string DescriptionFileName(const std::string& hub_file_name);

// Reads the entry's hub file into the conference rows and flags cross-echoes; with the entry's
// "/D", the hub descriptions of its description file too. The run gives MaxConference and
// where the claims go.
void ReadTnetHubFile(Console& console, const Run& run, ConferenceTable& table,
                     const HubEntry& entry);

}  // namespace echogrid
