// WILDMAIL configuration files of 843-byte blocks: conference names into the hub description.
#pragma once

#include "base/run.h"

namespace echogrid {

// Reads the file named by HubFileName into the conference rows and flags cross-echoes.
void ReadWildmailFile(Run& run);

}  // namespace echogrid
