// Writes the largest BBS into the folder named on the command line (created if missing).
// The optional second argument is the number of TNET entries of the control file (1 to 98,
// default 26: the four kinds in about equal numbers).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testing/large_bbs.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_large_bbs FOLDER [TNET_ENTRIES]\n");
    return 2;
  }
  int tnet_entries = argc == 3 ? std::atoi(argv[2]) : 26;
  if (tnet_entries < 1 || tnet_entries > echogrid::kLargeBbsEntries - 3) {
    std::fprintf(stderr, "make_large_bbs: TNET_ENTRIES must be 1 to %d\n",
                 echogrid::kLargeBbsEntries - 3);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "make_large_bbs: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (const auto& [name, bytes] : echogrid::LargeBbsFiles(tnet_entries)) {
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "make_large_bbs: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}
