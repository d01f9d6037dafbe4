// A WILDMAIL file of arbitrary bytes: names of 843-byte blocks into the hub-description
// columns of the conference rows, nothing else changed, every file closed.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "hubs/wildmail.h"

namespace echogrid {
namespace {

void Fuzz(const std::string& bytes) { FuzzHubDescriptionReader(bytes, ReadWildmailFile); }

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
