// Writes the sample BBS into the folder named on the command line (created if missing).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "testing/sample_bbs.h"

// Exits with 2 for wrong usage and 1 when the folder or a file fails; files already written stay.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_bbs FOLDER\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "make_sample_bbs: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (const auto& [name, bytes] : echogrid::SampleBbsFiles()) {
    // Binary mode keeps Windows from turning "\n" into "\r\n", which would change the sample's
    // bytes.
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, since writing to an unopened stream fails.
    if (!file) {
      std::fprintf(stderr, "make_sample_bbs: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}
