// Standard output for what the program writes there besides the screen it draws: the help,
// the version, the final screen of a headless run and an output sent to "-". Each host
// defines it (standard_output_posix.cpp, standard_output_win32.cpp).
#pragma once

#include <string_view>

#include "host/host_error.h"

namespace echogrid {

// Writes all the bytes as they are. Returns kNoError or the host's error. A reader that has
// gone (a broken pipe) ends the process there, quietly, as SIGPIPE does, also where the
// signal was ignored; a host without that signal returns the error.
HostError WriteStandardOutput(std::string_view bytes);

}  // namespace echogrid
