// Writes the seed corpus of every fuzz target, made with the fixture builders, into
// FOLDER/TARGET/ (the folders are created; files of the same names are replaced).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "testing/bbs_files.h"
#include "testing/sample_bbs.h"

namespace echogrid {
namespace {

using Corpus = std::vector<std::pair<std::string, std::string>>;

// The last line gets its CR LF too, and an empty string becomes a line of its own.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Low byte first, as the targets read their words: 999 is 03E7 in hexadecimal and becomes E7 03.
// The braces make a string of exactly two characters, so zero bytes are kept.
std::string Word(uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Conference 1 comes twice, with hub 12 and later with 240. Of the hub numbers, 12, 7 and 31 also
// stand in TnetDescriptions, while 240 and 1.5 have no line there.
std::string TnetHub() {
  return Lines({"; hub file", "CONF 1 = 1", "HUBNUM = 12", "CONF 2 = 2", "HUBNUM = 12",
                "CONF 3 = 3", "HUBNUM = 7", "CONF 1 = 1", "HUBNUM = 240",
                "CONF 8 =", "HUBNUM = 1.5", "CONF 998 = 998", "; not a hub line", "HUBNUM = 31"});
}

// Eleven header lines come before pairs of a number line and a name line. The pair for 7 has
// blanks around its texts, and the name for 31 is empty.
std::string TnetDescriptions() {
  std::vector<std::string> lines(11, "; header");
  for (const char* line : {"12", "Lighthouse Net", "  7  ", "  Harborside Hub", "31", ""}) {
    lines.push_back(line);
  }
  return Lines(lines);
}

// The target reads the count at offsets 803 and 804. The cut to 804 bytes loses the high byte,
// which the target takes as a blank (32), so the count is at least 32 * 256 = 8192 and over the
// limit of 1000. With all bytes FF, the name length 255 and the count 65535 are both out of range.
Corpus MakewildSeeds() {
  return {{"bbs", MakewildBytes("TEST BBS", 5)},
          {"long_name", MakewildBytes(std::string(30, 'N'), 1000)},
          {"count_cut", MakewildBytes("CUT", 5).str().substr(0, 804)},
          {"no_count", MakewildBytes("ZERO", 0)},
          {"all_ff", std::string(812, '\xFF')}};
}

// The word in front is the MaxConference that the target takes off. The cut seed announces 999 but
// keeps 1500 bytes, which is two records of 600 and half of a third, so two rows are expected. The
// name of 26 letters is one longer than the target accepts.
Corpus ConfdescSeeds() {
  return {
      {"five",
       Word(4) + ConfdescBytes({"Main Board", "General Chat", "", "Ham Radio", "Fishing"}).str()},
      {"cut", Word(999) + ConfdescBytes({"One", "Two", "Three"}).str().substr(0, 1500)},
      {"controls", Word(2) + ConfdescBytes({"\x1B[2J\x07", std::string(26, 'L')}).str()}};
}

Corpus WildmailSeeds() {
  // The explicit length 8 in the record for conference 3 keeps the zero byte and the letters after
  // it; the literal alone would end at "Nul".
  Bytes bytes = WildmailBytes({{"QuillNet", 1},
                               {"Chess", 2},
                               {"Lost", -1},
                               {"Last", 999},
                               {std::string("Nul\0Name", 8), 3},
                               {"Long", 4}});
  bytes.Byte(6 * kWildmailBlockLength + 4, 21);
  // The four bytes of "tail" leave the file ending in an incomplete block.
  return {{"records", bytes}, {"cut", WildmailBytes({{"One", 1}}).str() + "tail"}};
}

// Conference 1 is named twice, and 1000 is one past the last row of the table the reader works on.
Corpus GomailSeeds() {
  return {{"records", GomailBytes({{"10 chat", 1, 0},
                                   {"22 code", 2, 1},
                                   {"x\ttab  ", 3, 0},
                                   {"CHAT ", 1, 0},
                                   {"1000", 1000, 0}})},
          {"headers_only", GomailBytes({})}};
}

// The conference numbers are text here, so the seeds include a leading blank, letters and a
// fraction beside well-formed ones.
Corpus PostlinkSeeds() {
  return {{"records", PostlinkBytes({{"usenet.radio", "003"},
                                     {"  lost  ", "999"},
                                     {"x", " 12"},
                                     {"bad", "abc"},
                                     {"half", "1.5"}})},
          {"cut", PostlinkBytes({{"one", "001"}}).str() + "tail"}};
}

Corpus TnetSeeds() {
  // One byte goes before the files, 1 with two parts and 0 with the hub file alone. The zero byte
  // needs the counted constructor, since a literal "\0" would convert to an empty string.
  return {{"with_descriptions", "\x01" + JoinFiles({TnetHub(), TnetDescriptions()})},
          {"hub_only", std::string(1, '\0') + TnetHub()}};
}

Corpus TomcatSeeds() {
  return {{"sample", SampleBbsFiles().at("TOMCAT.CFG")},
          {"odd", Lines({"SHORTNAME = 1,GENCHAT", "SHORTNAME=,X", "SHORTNAME = 2.5,HALF",
                         "shortname = 3,LOWER", "SHORTNAME = 4, ,"}) +
                      "\x1A junk"}};
}

// The odd lines vary one thing each: small letters, a key without a file, blanks in front, a
// wildcard, a lone bar with an entry after it. SUB/HUB.CFG is a file that the target puts in its
// folder.
Corpus ControlFileSeeds() {
  return {{"sample", SampleBbsFiles().at("ECHOGRID.CFG")},
          {"odd", Lines({"tnet=c:\\tnet\\hub1.cfg /d", "WILDMAIL=", "  GOMAIL=SUB/HUB.CFG  x",
                         "POSTLINK=*.CFG", "|", "TNET=AFTER.CFG"})}};
}

// Budget word (times 4), count word, then operations of kind, index word, length word, fill.
std::string StoreOps(uint16_t budget_quarter, uint16_t count,
                     const std::vector<std::string>& operations) {
  std::string input = Word(budget_quarter) + Word(count);
  for (const std::string& operation : operations) input += operation;
  return input;
}

// The target decodes operations one after another without marks between them, so each must be
// exactly 1 + 2 + 2 + 1 = 6 bytes. Op(5, 1, 76, 0) gives 05 01 00 4C 00 00.
std::string Op(uint8_t kind, uint16_t index, uint16_t length, char fill) {
  return static_cast<char>(kind) + Word(index) + Word(length) + fill;
}

Corpus StringTableSeeds() {
  std::vector<std::string> small;
  for (uint16_t k = 0; k < 60; ++k) {
    // Kinds 0 to 2 are puts. From k = 41 on, the index k % 41 starts again at 0 and the puts
    // replace earlier strings. The 41 strings of at least 60 bytes exceed the budget of 256 * 4 =
    // 1024 bytes, so some puts meet a full store.
    small.push_back(Op(static_cast<uint8_t>(k % 3), k % 41, 60 + k % 7, 'a'));
    if (k % 5 == 0) small.push_back(Op(5, k % 41, 70, 0));
  }
  std::vector<std::string> blocks;
  // Kind 4 is the put whose length the target takes whole; the other puts reduce it modulo 300,
  // which would turn 9000 into 0. The indexes 0 to 60 are all in range for the count of 60.
  for (uint16_t k = 0; k < 80; ++k) blocks.push_back(Op(4, k % 61, 9000 + k, 'b'));
  blocks.push_back(Op(7, 0, 0, 0));
  blocks.push_back(Op(6, 3, 0, 0));
  // Budgets are divided by 4 because the target multiplies the word by 4; 245760 would not fit 16
  // bits, but 61440 does. The count 13050 is below 13,100, so the target's modulo leaves it as it
  // is.
  return {{"one_block", StoreOps(256, 40, small)},
          {"three_blocks", StoreOps((3 * 65536 + 4096 + 400) / 4, 60, blocks)},
          {"conference_table", StoreOps(245760 / 4, 1000, {Op(0, 1, 76, 'r'), Op(5, 1, 76, 0)})},
          {"too_many_entries", StoreOps(1000, 13050, {Op(0, 1, 10, 'x')})}};
}

// The target knows an entry by its position in kBbsNames, so a name without a file still adds an
// empty part; leaving it out would shift every later file to the wrong name. A file whose name is
// not in kBbsNames is dropped.
std::string Folder(const std::map<std::string, std::string>& files,
                   const std::map<std::string, char>& kinds = {}) {
  std::vector<std::string> parts;
  for (const std::string& name : kBbsNames) {
    auto file = files.find(name);
    auto kind = kinds.find(name);
    // A kind given for a name wins over the regular kind, and makes an entry even without
    // contents: the part is then the kind byte alone.
    if (kind != kinds.end()) {
      parts.push_back(FolderEntry(kind->second, file == files.end() ? "" : file->second));
    } else {
      parts.push_back(file == files.end() ? "" : FolderEntry(kRegularEntry, file->second));
    }
  }
  return JoinFiles(parts);
}

Corpus WholeRunSeeds() {
  std::map<std::string, std::string> small = {
      {"MAKEWILD.DAT", MakewildBytes("TEST BBS", 5)},
      {"CONFDESC.DAT", ConfdescBytes({"Main Board", "General Chat", "Programming", "", "Ham"})},
      {"ECHOGRID.CFG", Lines({"TNET=HUB1.CFG /D", "WILDMAIL=WMAIL.DAT", "GOMAIL=GOMAIL.CFG",
                              "POSTLINK=PLINK.DAT"})},
      {"TOMCAT.CFG", Lines({"SHORTNAME = 1,GENCHAT"})},
      {"HUB1.CFG", TnetHub()},
      {"HUB1.DAT", TnetDescriptions()},
      {"WMAIL.DAT", WildmailBytes({{"QuillNet", 1}, {"Chess", 2}})},
      {"GOMAIL.CFG", GomailBytes({{"10 chat", 2, 0}})},
      {"PLINK.DAT", PostlinkBytes({{"usenet.radio", "003"}})}};
  // Control bytes in data that reach the report, written there as they stand, would cut a
  // report line, make a false one or start a false page.
  std::map<std::string, std::string> postlink_cr_lf = small;
  // Each variant is a copy of the small folder with one file replaced, so the other files still
  // lead the run to the report.
  postlink_cr_lf["PLINK.DAT"] =
      PostlinkBytes({{"use\r\n  9:*INJ", "000"}, {"\r\nINJECTED", "004"}});
  std::map<std::string, std::string> description_esc_ff = small;
  description_esc_ff["CONFDESC.DAT"] = ConfdescBytes(
      {"Main Board", "\x1B[2J\x1B[31mRed\r\n\fChat", "Programming", "", "Ham\x7F\x1B[0m"});
  std::map<std::string, std::string> bbs_name_controls = small;
  bbs_name_controls["MAKEWILD.DAT"] = MakewildBytes("TEST\x1B[5m\r\n  7:*BBS\a", 5);
  std::map<std::string, std::string> sample = SampleBbsFiles();
  // The kind '-' in the last seed is none of the known ones, so the control file counts as absent
  // although its contents follow.
  return {{"small", Folder(small)},
          {"postlink_tag_with_cr_lf", Folder(postlink_cr_lf)},
          {"description_with_esc_and_form_feed", Folder(description_esc_ff)},
          {"bbs_name_with_control_bytes", Folder(bbs_name_controls)},
          {"sample", Folder(sample)},
          {"makewild_on_path", Folder(small, {{"MAKEWILD.DAT", kOnPathEntry}})},
          {"hub_is_a_fifo", Folder(small, {{"HUB1.CFG", kOtherEntry}})},
          {"postlink_is_a_directory", Folder(small, {{"PLINK.DAT", kDirectoryEntry}})},
          {"no_control_file", Folder(small, {{"ECHOGRID.CFG", '-'}})}};
}

// A folder that already exists is no error. Binary mode keeps the CR LF pairs and control bytes as
// built. The first failure returns false, and files written before it stay.
bool WriteCorpus(const std::filesystem::path& folder, const Corpus& corpus) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  for (const auto& [name, bytes] : corpus) {
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  return true;
}

}  // namespace
}  // namespace echogrid

int main(int argc, char** argv) {
  using namespace echogrid;
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  // All corpora are built in memory before the first file is written. The keys become folder
  // names, and the map's order makes confdesc the first one written.
  const std::map<std::string, Corpus> corpora = {
      {"makewild", MakewildSeeds()},
      {"confdesc", ConfdescSeeds()},
      {"wildmail", WildmailSeeds()},
      {"gomail", GomailSeeds()},
      {"postlink", PostlinkSeeds()},
      {"tnet", TnetSeeds()},
      {"tomcat", TomcatSeeds()},
      {"control_file", ControlFileSeeds()},
      {"string_table", StringTableSeeds()},
      {"whole_run", WholeRunSeeds()},
  };
  for (const auto& [target, corpus] : corpora) {
    if (!WriteCorpus(std::filesystem::path(argv[1]) / target, corpus)) {
      std::fprintf(stderr, "fuzz_seeds: cannot write the corpus of %s\n", target.c_str());
      return 1;
    }
  }
  return 0;
}
