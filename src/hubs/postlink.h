// POSTLINK configuration files of 112-byte records: tags into the hub description.
#pragma once

#include "base/run.h"

namespace echogrid {

// Reads the file named by HubFileName into the conference rows and flags cross-echoes.
void ReadPostlinkFile(Run& run);

}  // namespace echogrid
