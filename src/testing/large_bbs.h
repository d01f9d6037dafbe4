// The largest BBS that the file formats allow, for measuring the program: 1000 conferences
// with descriptions and short names, and a control file of 101 entries of all four kinds in
// which every hub file claims every conference. Made from fixed seeds: always the same bytes.
#pragma once

#include <map>
#include <string>

namespace echogrid {

constexpr int kLargeBbsConferences = 1000;
constexpr int kLargeBbsEntries = 101;
constexpr int kLargeBbsHubs = 1000;  // hubs of each TNET file and of its description file

// File names and their bytes. tnet_entries (1 to 98) of the entries are TNET files with
// "/D", spread evenly over the control file; the others are WILDMAIL, GOMAIL and POSTLINK
// files in turn. Each TNET file spreads the conferences over 1000 hubs, and its description
// file describes those hubs, some of them twice.
std::map<std::string, std::string> LargeBbsFiles(int tnet_entries);

}  // namespace echogrid
