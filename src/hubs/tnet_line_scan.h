// What the TNET reader takes from the lines of a hub file and of a description file. Each
// scanner is fed a line's pieces in order (TextFiles::ReadLinePiece): a line that the text
// file hands out whole is one piece, a longer one comes in several, and both go the same
// way. A scanner's memory is the same for a line of any length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "hubs/lenient_number.h"

namespace echogrid {

// What a line of a hub file is to the hub-number pass: a conference line holds "CONF " and
// a hub line "HUBNUM", each anywhere in the line; a line that holds neither is another.
enum class HubLineKind : uint8_t { kOther, kConference, kHub };

// The kind of a hub file's line, and the number after its first "=" when at least two
// characters follow it.
class HubLineScan {
 public:
  // Right after an accepted conference line a hub line is looked for first, and a line
  // without "HUBNUM" is looked at as a conference line; elsewhere only "CONF " counts.
  explicit HubLineScan(bool after_conference) : hub_wanted_(after_conference) {}
  // last: the piece ends the line. The hub key counts before the conference key; the
  // number of a line that is neither is never asked for, so its last piece need not be
  // looked at for it.
  void Take(std::string_view piece, bool last) {
    if (hub_wanted_) hub_.Take(kHubKey, piece, last);
    if (!hub_.found) conference_.Take(kConferenceKey, piece, last);
    if (last && kind() == HubLineKind::kOther) return;
    TakeNumber(piece, last);
  }
  HubLineKind kind() const {
    if (hub_.found) return HubLineKind::kHub;
    return conference_.found ? HubLineKind::kConference : HubLineKind::kOther;
  }
  // REQUIRES: the line's last piece was taken, and the line is of a kind other than kOther.
  std::optional<int32_t> number() const {
    if (after_equals_ < 2) return std::nullopt;
    return number_ ? number_->Value() : read_;
  }

 private:
  static constexpr std::string_view kConferenceKey = "CONF ";
  static constexpr std::string_view kHubKey = "HUBNUM";

  // Whether a key occurs in the line, also across its pieces.
  struct KeyScan {
    bool found = false;
    uint8_t carried = 0;  // of the line's last characters, that may begin the key
    char tail[5];
    void Take(std::string_view key, std::string_view piece, bool last) {
      if (found) return;
      if (carried == 0)
        found = piece.starts_with(key) || piece.find(key, 1) != std::string_view::npos;
      if (!found && (carried != 0 || !last)) TakeAcross(key, piece, last);
    }
    void TakeAcross(std::string_view key, std::string_view piece, bool last);
  };
  // A number whose text begins in the line's last piece is read there at once, as nearly
  // every number is; one that begins earlier is read a character at a time, in the same
  // way.
  void TakeNumber(std::string_view piece, bool last) {
    if (!equals_seen_) {
      // A plain loop, not find's memchr: on lines of a few characters the call costs more
      // than the loop. It keeps nothing else; it gains 4 to 10 percent of a TNET-heavy run's
      // time for 3 percent more instructions (docs/performance.md, "One TNET line scanner").
      size_t equals = 0;
      while (equals < piece.size() && piece[equals] != '=') ++equals;
      if (equals == piece.size()) return;
      equals_seen_ = true;
      piece.remove_prefix(equals + 1);
    }
    after_equals_ = static_cast<uint8_t>(std::min<size_t>(after_equals_ + piece.size(), 2));
    if (!number_open_ || piece.empty()) return;
    if (last && !number_) {
      read_ = ReadLenientNumber(piece);
      number_open_ = false;
      return;
    }
    TakeNumberInPieces(piece);
  }
  void TakeNumberInPieces(std::string_view piece);

  bool hub_wanted_;
  KeyScan conference_;
  KeyScan hub_;
  bool equals_seen_ = false;
  uint8_t after_equals_ = 0;                 // characters after the "=", counted up to 2
  bool number_open_ = true;                  // a later character may still continue the number
  std::optional<int32_t> read_;              // the number, once read whole
  std::optional<LenientNumberScan> number_;  // of a number read in pieces
};

// The ends of a description file's line: its first characters after its leading blanks and
// its last characters without the blanks at either end.
class DescriptionLineScan {
 public:
  // A hub line uses the first character and the last four, a description line the first
  // characters.
  static constexpr size_t kHeadKept = 256;
  static constexpr size_t kTailKept = 4;

  // last: the piece ends the line. The tail is the last characters up to the last one that
  // is no blank; the blanks after it count only once another character follows them.
  void Take(std::string_view piece, bool last) {
    bool first = !started_;
    if (first) {
      size_t start = piece.find_first_not_of(' ');
      if (start == std::string_view::npos) return;
      piece.remove_prefix(start);
      started_ = true;
    }
    TakeHead(piece, first && last);
    size_t end = piece.find_last_not_of(' ') + 1;  // 0 for a piece of blanks
    if (end == 0) {
      pending_blanks_ += piece.size();
      return;
    }
    if (end < kTailKept) KeepInTail(kBlanks.substr(0, std::min(pending_blanks_, kTailKept)));
    KeepInTail(piece.substr(0, end));
    pending_blanks_ = piece.size() - end;
  }
  // At most kHeadKept characters; the line's trailing blanks among them, if they come that
  // early. Valid while the scanner is and the file is not read again.
  std::string_view head() const {
    return in_place_.empty() ? std::string_view(held_, held_size_) : in_place_;
  }
  // At most kTailKept characters. Valid while the scanner is.
  std::string_view tail() const { return std::string_view(tail_, tail_size_); }

 private:
  static constexpr std::string_view kBlanks = "    ";  // kTailKept of them

  // The head of a line that comes whole is looked at where it lies.
  void TakeHead(std::string_view piece, bool whole) {
    if (whole) {
      in_place_ = piece.substr(0, kHeadKept);
    } else {
      held_size_ += piece.copy(held_ + held_size_, kHeadKept - held_size_);
    }
  }
  // The tail followed by the text, of which the last kTailKept characters stay.
  void KeepInTail(std::string_view text) {
    if (text.size() >= kTailKept) {
      std::memcpy(tail_, text.data() + text.size() - kTailKept, kTailKept);
      tail_size_ = kTailKept;
      return;
    }
    size_t kept = std::min(tail_size_, kTailKept - text.size());
    std::memmove(tail_, tail_ + tail_size_ - kept, kept);
    tail_size_ = kept + text.copy(tail_ + kept, text.size());
  }

  bool started_ = false;       // a character other than a blank came
  size_t pending_blanks_ = 0;  // blanks since the last other character
  std::string_view in_place_;  // the head of a line that came whole
  size_t held_size_ = 0;
  size_t tail_size_ = 0;
  char held_[kHeadKept];  // the head of a line that came in pieces
  char tail_[kTailKept];
};

}  // namespace echogrid
