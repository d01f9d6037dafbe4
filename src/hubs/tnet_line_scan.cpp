#include "hubs/tnet_line_scan.h"

#include <algorithm>
#include <cstring>

namespace echogrid {

// Only an occurrence that begins in the carried characters and ends in the piece needs the
// two joined; the last piece carries nothing on.
void HubLineScan::KeyScan::TakeAcross(std::string_view key, std::string_view piece, bool last) {
  size_t overlap = key.size() - 1;
  if (carried != 0) {
    char joint[2 * sizeof(tail)];
    std::memcpy(joint, tail, carried);
    size_t joined = carried + piece.copy(joint + carried, overlap);
    found = std::string_view(joint, joined).find(key) != std::string_view::npos ||
            piece.find(key) != std::string_view::npos;
  }
  if (found || last) return;
  if (piece.size() >= overlap) {
    piece.copy(tail, overlap, piece.size() - overlap);
    carried = static_cast<uint8_t>(overlap);
    return;
  }
  size_t kept = std::min<size_t>(carried, overlap - piece.size());
  std::memmove(tail, tail + carried - kept, kept);
  carried = static_cast<uint8_t>(kept + piece.copy(tail + kept, piece.size()));
}

void HubLineScan::TakeNumberInPieces(std::string_view piece) {
  if (!number_) number_.emplace();
  for (char c : piece) {
    if (!number_->Take(c)) {
      number_open_ = false;
      return;
    }
  }
}

}  // namespace echogrid
