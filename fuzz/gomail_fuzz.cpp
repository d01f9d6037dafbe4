// A GOMAIL file of arbitrary bytes: tags of 956-byte blocks into the hub-description
// columns of the conference rows, nothing else changed, every file closed.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "hubs/gomail.h"

namespace echogrid {
namespace {

void Fuzz(const std::string& bytes) { FuzzHubDescriptionReader(bytes, ReadGomailFile); }

}  // namespace
}  // namespace echogrid

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  echogrid::Fuzz(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
