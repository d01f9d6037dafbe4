// What the TNET reader takes from the lines of a hub file and of a description file. Each
// scanner is fed a line's pieces in order (TextFiles::ReadLinePiece): a line that the text
// file hands out whole is one piece, a longer one comes in several, and both go the same
// way. A scanner's memory is the same for a line of any length.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // last: the piece ends the line.
  void Take(std::string_view piece, bool last);
  HubLineKind kind() const;
  // REQUIRES: the line's last piece was taken, and the line is of a kind other than kOther.
  std::optional<int32_t> number() const;

 private:
  // Whether a key occurs in the line, also across its pieces.
  struct KeyScan {
    bool found = false;
    uint8_t carried = 0;  // of the line's last characters, that may begin the key
    char tail[5];
    void Take(std::string_view key, std::string_view piece, bool last);
  };
  void TakeNumber(std::string_view piece, bool last);

  bool hub_wanted_;
  KeyScan conference_;
  KeyScan hub_;
  bool equals_seen_ = false;
  uint8_t after_equals_ = 0;  // characters after the "=", counted up to 2
  bool number_open_ = true;   // a later character may still continue the number
  bool number_started_ = false;
  std::optional<int32_t> read_;  // the number, once read whole
  LenientNumberScan number_;
};

// The ends of a description file's line: its first characters after its leading blanks and
// its last characters without the blanks at either end.
class DescriptionLineScan {
 public:
  // A hub line uses the first character and the last four, a description line the first
  // characters.
  static constexpr size_t kHeadKept = 256;
  static constexpr size_t kTailKept = 4;

  void Take(std::string_view piece);
  // At most kHeadKept characters; the line's trailing blanks among them, if they come that
  // early. Valid while the scanner is.
  std::string_view head() const { return std::string_view(head_, head_size_); }
  // At most kTailKept characters. Valid while the scanner is.
  std::string_view tail() const { return std::string_view(tail_, tail_size_); }

 private:
  void KeepInTail(std::string_view text);

  bool started_ = false;       // a character other than a blank came
  size_t pending_blanks_ = 0;  // blanks since the last other character
  size_t head_size_ = 0;
  size_t tail_size_ = 0;
  char head_[kHeadKept];
  char tail_[kTailKept];
};

}  // namespace echogrid
