// Temporary files that an end of the process by a signal removes. The names are held in
// fixed storage, so that a signal handler removes them without allocating or locking.
#pragma once

#include <string>

namespace echogrid {

// Holds the name in the folder before the file is made, so that no moment leaves a made
// file unheld; the folder's descriptor stays open until the name is let go.
// 0, or ENAMETOOLONG when the name does not fit, EMFILE when every place is taken.
int HoldPendingFile(int folder, const std::string& name);
// Lets the name go once the file is renamed or removed.
void ReleasePendingFile(int folder, const std::string& name);
// Unlinks every held name; async-signal-safe.
void RemovePendingFiles();

}  // namespace echogrid
