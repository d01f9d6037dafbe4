// The entry point that libFuzzer, or the replay main of the normal build, calls with each
// input.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
