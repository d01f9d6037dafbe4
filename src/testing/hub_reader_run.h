// Test support for the readers that claim the hub-description columns (WILDMAIL, GOMAIL,
// POSTLINK): each reader described for the tests they share, and a run with conferences 0
// to 20, each described "Conference n".
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/conference_row.h"
#include "hubs/hub_entry.h"
#include "testing/test_run.h"

namespace echogrid {

constexpr int kHubReaderLastConference = 20;
// Columns 58-71 of a row that no reader has written into.
const std::string kBlankDescription(kHubDescriptionField.width, ' ');

// "Conference n" filled with blanks to a whole row.
std::string Described(int n);
// The text filled with blanks to the 14 columns of the hub description.
std::string Filled(const std::string& text);

// size random bytes.
std::string RandomBytes(std::mt19937& random, size_t size);

// A record as the tests that the readers share write it: the tag, in capitals without
// blanks and of at most 14 characters, is what the reader makes of it for the conference.
struct HubRecord {
  std::string tag;
  int conference = 0;
};

// One hub-description reader, as the tests that all three share see it.
struct HubReader {
  std::string name;  // WILDMAIL, GOMAIL or POSTLINK: a test name's part
  HubKind kind;
  void (*read)(Console&, const Run&, ConferenceTable&, const HubEntry&);
  std::string file_name;  // read in the current directory
  size_t record_length;   // a read failure after this many bytes fails the second record read
  // A file of the records, in order.
  std::string (*file)(const std::vector<HubRecord>& records);
  // Files that the reader must read without a crash: extremes and random bytes, many of
  // them with records that name conferences from 0 to 24.
  std::vector<std::string> (*any_bytes)();
  // WILDMAIL looks for its file again and passes over one that is gone; the others end
  // through the ECode line.
  bool missing_file_is_passed_over;
};

extern const HubReader kWildmailReader;
extern const HubReader kGomailReader;
extern const HubReader kPostlinkReader;

class HubReaderRun : public TestRun {
 public:
  // The reader reads its file in the current directory.
  explicit HubReaderRun(const HubReader& reader);

  // The entry that Read hands the reader, of the reader's kind and naming its file.
  HubEntry entry;

  // Writes the file, then reads it.
  int Read(const std::string& bytes);
  // The exit status, -1 when the reader returned.
  int Read();
  // Replaces the columns from column on of the conference's stored row.
  void Change(int conference, int column, const std::string& text);
  // Stores a row of blanks for the conference: a conference without a description.
  void Undescribe(int conference);
  // Columns 58-71 of the conference's row.
  std::string Description(int conference);
  // The conferences whose columns 58-71 are no longer blank.
  std::vector<int> Written();
  // The conferences whose HubAssignedFlags entry is TRUE.
  std::vector<int> Assigned() const;
  // The first conference whose row lost its length of 76 or changed outside columns 58-71;
  // none when every row kept all but its hub description.
  std::optional<int> RowChangedOutsideDescription();

 private:
  std::string file_name_;
  void (*read_)(Console&, const Run&, ConferenceTable&, const HubEntry&);
};

}  // namespace echogrid
