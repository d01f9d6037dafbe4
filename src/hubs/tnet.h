// TNET hub configuration files: hub numbers, and with /D the hub descriptions from the description
// file.
#pragma once

#include "base/run.h"

namespace echogrid {

// Reads the file named by HubFileName into the conference rows and flags cross-echoes.
void ReadTnetHubFile(Run& run);

}  // namespace echogrid
