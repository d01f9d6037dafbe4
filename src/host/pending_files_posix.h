// Temporary files that an end of the process by a signal removes. The names are held in
// fixed storage, so that a signal handler removes them without allocating or locking.
#pragma once

#include <string>

namespace echogrid {

// Holds the name before the file is made, so that no moment leaves a made file unheld.
// 0, or ENAMETOOLONG when the path does not fit, EMFILE when every place is taken.
int HoldPendingFile(const std::string& path);
// Lets the name go once the file is renamed or removed.
void ReleasePendingFile(const std::string& path);
// Unlinks every held name; async-signal-safe.
void RemovePendingFiles();

}  // namespace echogrid
