// GOMAIL configuration files of 956-byte blocks: tags into the hub description.
#pragma once

#include "base/run.h"

namespace echogrid {

// Reads the file named by HubFileName into the conference rows and flags cross-echoes.
void ReadGomailFile(Run& run);

}  // namespace echogrid
