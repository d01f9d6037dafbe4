/*
 * Gives three file readers their test input and a place to run. Each HubReader constant pairs a
 * reader function with a writer of well-formed files and a maker of arbitrary ones, so a shared
 * test can reach a reader through its pointers alone. HubReaderRun lays out known rows, stores a
 * file and hands the reader an entry naming it. The reader works on the run's own table, so its
 * changes stay for the next Read, and the query methods find them by comparing rows with Described
 * and kBlankDescription.
 */
#include "testing/hub_reader_run.h"

#include <cstdio>

#include "base/conference_row.h"
#include "host/dos_text.h"
#include "hubs/gomail.h"
#include "hubs/postlink.h"
#include "hubs/wildmail.h"
#include "table/conference_table.h"
#include "testing/bbs_files.h"

namespace echogrid {

// The longest text, "Conference 20", has 13 characters, so columns 58-71 start out blank. Written
// relies on that, and RowChangedOutsideDescription builds the same text again to compare.
std::string Described(int n) { return CutOrFilled("Conference " + std::to_string(n), kRowLength); }

std::string Filled(const std::string& text) {
  return CutOrFilled(text, kHubDescriptionField.width);
}

// Takes one draw for each byte and keeps its low eight bits, so the size also decides where the
// generator stands for the caller's next draw.
std::string RandomBytes(std::mt19937& random, size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

namespace {

std::string WildmailFile(const std::vector<HubRecord>& records) {
  std::vector<WildmailRecord> file;
  // The cast is needed because a conversion from int to a narrower type is not allowed inside
  // braces.
  for (const HubRecord& r : records) file.push_back({r.tag, static_cast<int16_t>(r.conference)});
  return WildmailBytes(file);
}

// The tag is the text after the name's first blank.
std::string GomailFile(const std::vector<HubRecord>& records) {
  std::vector<GomailRecord> file;
  for (const HubRecord& r : records) {
    // The "1 " only supplies the blank that the tag must follow: the tag CHESS is stored as "1
    // CHESS", whatever its conference.
    file.push_back({"1 " + r.tag, static_cast<uint16_t>(r.conference), 0});
  }
  return GomailBytes(file);
}

std::string PostlinkFile(const std::vector<HubRecord>& records) {
  std::vector<PostlinkRecord> file;
  for (const HubRecord& r : records) {
    char number[8];
    // Right-aligns the number in three columns: 7 becomes "  7" and 20 becomes " 20".
    std::snprintf(number, sizeof number, "%3d", r.conference);
    file.push_back({r.tag, number});
  }
  return PostlinkBytes(file);
}

// The fixed seed repeats the same files in each run, so a failure can be reproduced. The extremes
// come first: five blocks of one byte value, then a file one byte short of two blocks. The random
// files have 1 to 6 whole blocks and a tail of up to 842 bytes, so that they can end inside a
// block.
std::vector<std::string> AnyWildmailBytes() {
  std::mt19937 random(843);
  std::vector<std::string> inputs = {std::string(5 * 843, '\xFF'), std::string(5 * 843, '\0'),
                                     std::string(2 * 843 - 1, '\xFF')};
  for (int i = 0; i < 100; ++i) {
    size_t blocks = 1 + random() % 6;
    Bytes bytes = Bytes().Append(RandomBytes(random, blocks * 843 + random() % 843));
    // Many records for conferences that have rows, with random names.
    for (size_t k = 1; k < blocks; ++k) {
      if (random() % 4 == 0) continue;
      // Block 0 and about a quarter of the others stay wholly random. As k is below blocks, both
      // writes fall inside the bytes whatever the tail. Conferences 21 to 24 can come up too,
      // which the run does not describe.
      bytes.Byte(k * 843 + 4, static_cast<uint8_t>(random() % 24))
          .Word(k * 843 + 654, random() % 25);
    }
    inputs.push_back(bytes);
  }
  return inputs;
}

// Built like the Wildmail inputs, but with 2 to 7 whole blocks, of which the first two stay
// random; a file of two blocks is therefore not patched at all.
std::vector<std::string> AnyGomailBytes() {
  std::mt19937 random(956);
  std::vector<std::string> inputs = {std::string(5 * 956, '\xFF'), std::string(5 * 956, '\0'),
                                     std::string(3 * 956 - 1, '\xFF')};
  for (int i = 0; i < 100; ++i) {
    size_t blocks = 2 + random() % 6;
    Bytes bytes = Bytes().Append(RandomBytes(random, blocks * 956 + random() % 956));
    // Many records that pass the first tests, with random names.
    for (size_t k = 2; k < blocks; ++k) {
      if (random() % 4 == 0) continue;
      bytes.At(k * 956, std::string(4, '\0')).Word(k * 956 + 22, random() % 25);
    }
    inputs.push_back(bytes);
  }
  return inputs;
}

// Lengths run from 0 to 1999 bytes, so an empty file and one that ends inside a record can both
// occur.
std::vector<std::string> AnyPostlinkBytes() {
  std::mt19937 random(112);
  std::vector<std::string> inputs = {std::string(1120, '\xFF'), std::string(1120, '\0'),
                                     std::string(1120, ' '), std::string(111, '\xFF')};
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 2000, '\0');
    for (char& byte : bytes) {
      // Mostly digits and blanks, so that many records name a conference.
      uint32_t pick = random() % 4;
      byte = pick == 0   ? static_cast<char>('0' + random() % 10)
             : pick == 1 ? ' '
                         : static_cast<char>(random());
    }
    inputs.push_back(bytes);
  }
  return inputs;
}

}  // namespace

// The designators must keep the order in which HubReader declares its members, or this does not
// compile. The extern declaration in the header is what makes these const objects visible to other
// source files.
const HubReader kWildmailReader = {.name = "Wildmail",
                                   .kind = HubKind::kWildmail,
                                   .read = ReadWildmailFile,
                                   .file_name = "WMAIL.DAT",
                                   .record_length = kWildmailBlockLength,
                                   .file = WildmailFile,
                                   .any_bytes = AnyWildmailBytes,
                                   .missing_file_is_passed_over = true};
const HubReader kGomailReader = {.name = "Gomail",
                                 .kind = HubKind::kGomail,
                                 .read = ReadGomailFile,
                                 .file_name = "GOMAIL.CFG",
                                 .record_length = kGomailBlockLength,
                                 .file = GomailFile,
                                 .any_bytes = AnyGomailBytes,
                                 .missing_file_is_passed_over = false};
const HubReader kPostlinkReader = {.name = "Postlink",
                                   .kind = HubKind::kPostlink,
                                   .read = ReadPostlinkFile,
                                   .file_name = "PLINK.CFG",
                                   .record_length = kPostlinkRecordLength,
                                   .file = PostlinkFile,
                                   .any_bytes = AnyPostlinkBytes,
                                   .missing_file_is_passed_over = false};

// Sets up 21 rows, as both 0 and the last conference count. A test may alter the public entry
// before reading, but Read(bytes) still stores the file under file_name_, not under a changed
// entry.file_name.
HubReaderRun::HubReaderRun(const HubReader& reader)
    : file_name_(reader.file_name), read_(reader.read) {
  std::vector<std::string> descriptions;
  for (int n = 0; n <= kHubReaderLastConference; ++n) descriptions.push_back(Described(n));
  PrepareConferences(kHubReaderLastConference, descriptions);
  run.ShareFlag = 64;
  display.info.interactive = false;
  entry.kind = reader.kind;
  entry.file_name = file_name_;
  entry.display_name = file_name_;
}

int HubReaderRun::Read(const std::string& bytes) {
  files.AddFile(file_name_, bytes);
  return Read();
}

int HubReaderRun::Read() {
  return EndStatus([&] { read_(console, run, table, entry); });
}

void HubReaderRun::Change(int conference, int column, const std::string& text) {
  std::string row = RowOf(conference);
  // Columns count from 1, so column 58 is offset 57. As many characters go out as come in, which
  // keeps the row's length as long as the text ends by column 76; three characters at column 75
  // would make the row 77 long.
  row.replace(static_cast<size_t>(column - 1), text.size(), text);
  table.CurrentRow = row;
  StoreRow(console, table, ElementOf(conference));
}

// Blanks the whole row, "Conference n" included, so RowChangedOutsideDescription counts this
// conference as changed afterwards.
void HubReaderRun::Undescribe(int conference) {
  table.CurrentRow = std::string(kRowLength, ' ');
  StoreRow(console, table, ElementOf(conference));
}

std::string HubReaderRun::Description(int conference) {
  // Copies the field within the same expression, so the result does not depend on how long the row
  // lives.
  return std::string(FieldOf(RowOf(conference), kHubDescriptionField));
}

// Lists the conferences in ascending order. Text put into these columns by Change counts as well,
// and a reader that writes only blanks goes unnoticed.
std::vector<int> HubReaderRun::Written() {
  std::vector<int> written;
  for (int n = 0; n <= kHubReaderLastConference; ++n) {
    if (Description(n) != kBlankDescription) written.push_back(n);
  }
  return written;
}

std::optional<int> HubReaderRun::RowChangedOutsideDescription() {
  for (int n = 0; n <= kHubReaderLastConference; ++n) {
    std::string row = RowOf(n);
    size_t start = kHubDescriptionField.start();
    size_t end = start + kHubDescriptionField.width;
    // The length is tested first because compare throws when its start lies past the end of a
    // short row. The two comparisons then cover columns 1-57 and 72-76.
    if (row.size() != static_cast<size_t>(kRowLength) ||
        row.compare(0, start, Described(n), 0, start) != 0 ||
        row.compare(end, std::string::npos, Described(n), end) != 0) {
      return n;
    }
  }
  return std::nullopt;
}

std::vector<int> HubReaderRun::Assigned() const {
  std::vector<int> assigned;
  // Runs to kFlagCount rather than to the last conference, so a flag set beyond conference 20 is
  // listed too.
  for (int n = 0; n < kFlagCount; ++n) {
    if (table.HubAssignedFlags[static_cast<size_t>(n)] == kTrue) assigned.push_back(n);
  }
  return assigned;
}

}  // namespace echogrid
