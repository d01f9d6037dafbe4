// TNET hub configuration files: hub numbers, and with /D the hub descriptions from the description
// file.
#pragma once

#include <string>

#include "base/run.h"

namespace echogrid {

// The description file of a hub file: its name with its first ".CFG" made ".DAT"; empty
// when there is none, or when the name begins with it.
std::string DescriptionFileName(const std::string& hub_file_name);

// Reads the file named by HubFileName into the conference rows and flags cross-echoes.
void ReadTnetHubFile(Run& run);

}  // namespace echogrid
