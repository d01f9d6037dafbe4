// The sample BBS: a believable set of BBS and hub files, as file names and their bytes.
// The README's main command writes it into a folder and runs the program there.
#pragma once

#include <map>
#include <string>

namespace echogrid {

std::map<std::string, std::string> SampleBbsFiles();

}  // namespace echogrid
