#include "host/line_scan.h"

#include <algorithm>

namespace echogrid {

// Only an occurrence that begins in the carried end of the line and ends in the piece
// needs the two joined.
void OccurrenceScan::Take(std::string_view piece) {
  if (found_) return;
  size_t overlap = text_.size() - 1;
  if (!carried_.empty()) {
    std::string joint = carried_;
    joint.append(piece.substr(0, std::min(piece.size(), overlap)));
    found_ = joint.find(text_) != std::string::npos;
  }
  found_ = found_ || piece.find(text_) != std::string_view::npos;
  if (piece.size() >= overlap) {
    carried_.assign(piece.substr(piece.size() - overlap));
  } else {
    carried_.append(piece);
    if (carried_.size() > overlap) carried_.erase(0, carried_.size() - overlap);
  }
}

}  // namespace echogrid
