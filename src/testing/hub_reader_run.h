// Test support for the readers that claim the hub-description columns (WILDMAIL, GOMAIL,
// POSTLINK): a run with conferences 0 to 20, each described "Conference n".
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "testing/test_run.h"

namespace echogrid {

constexpr int kHubReaderLastConference = 20;
// Columns 58-71 of a row that no reader has written into.
const std::string kBlankDescription(14, ' ');

// "Conference n" filled with blanks to a whole row.
std::string Described(int n);
// The text filled with blanks to the 14 columns of the hub description.
std::string Filled(const std::string& text);

// size random bytes.
std::string RandomBytes(std::mt19937& random, size_t size);

class HubReaderRun : public TestRun {
 public:
  using Reader = void (*)(Run&);
  // The reader reads the file of that name in the current directory.
  HubReaderRun(const std::string& file_name, Reader reader);

  // Writes the file, then reads it.
  int Read(const std::string& bytes);
  // The exit status, -1 when the reader returned.
  int Read();
  // Replaces the columns from column on of the conference's stored row.
  void Change(int conference, int column, const std::string& text);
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
  Reader reader_;
};

}  // namespace echogrid
