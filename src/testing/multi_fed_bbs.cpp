#include "testing/multi_fed_bbs.h"

#include <utility>
#include <vector>

#include "testing/bbs_files.h"

namespace echogrid {

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string TnetFile(const std::vector<std::pair<int, int>>& conference_hubs) {
  std::vector<std::string> lines = {"; hub file"};
  for (const auto& [conference, hub] : conference_hubs) {
    lines.push_back("CONF " + std::to_string(conference) + " = " + std::to_string(conference));
    lines.push_back("HUBNUM = " + std::to_string(hub));
  }
  return Lines(lines);
}

// Seven conferences, TOMCAT short names for two, and a description file for hub 12.
std::map<std::string, std::string> Base(const std::vector<std::string>& control_file) {
  std::vector<std::string> description_file(11, "; header");
  description_file.push_back("12");
  description_file.push_back("Lighthouse Net");
  return {
      {"MAKEWILD.DAT", MakewildBytes("TEST BBS", 7).str()},
      {"CONFDESC.DAT", ConfdescBytes({"Main Board", "General Chat, \"GC\"", "Programming",
                                      "Ham \"Radio\", DX", "Fishing, Boats", "Chess Club", "Books"})
                           .str()},
      {"ECHOGRID.CFG", Lines(control_file)},
      {"TOMCAT.CFG", Lines({"SHORTNAME = 1,GEN,CHAT", "SHORTNAME = 5,\"CHESS\""})},
      {"HUB.DAT", Lines(description_file)},
      {"WMAIL.DAT", WildmailBytes({{"QuillNet", 1}, {"Anglers", 4}}).str()},
      {"GOMAIL.CFG", GomailBytes({{"10 chat", 2, 0}, {"20 chess", 5, 0}}).str()},
      {"PLINK.DAT", PostlinkBytes({{"usenet.radio", "003"}, {"rec.books", "006"}}).str()}};
}

MultiFedBbs With(MultiFedBbs bbs, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) bbs.files[name] = bytes;
  return bbs;
}

}  // namespace

std::vector<MultiFedBbs> MultiFedBbses() {
  return {
      // The hub number of one entry and the hub description of the other: no asterisk.
      With({"two_entries_in_different_columns",
            Base({"TNET=HUB.CFG", "WILDMAIL=WMAIL.DAT"}),
            {{1, 2}, {3, 1}, {4, 1}},
            {}},
           {{"HUB.CFG", TnetFile({{1, 12}, {3, 7}})}}),
      // A later record of the same file finds the column filled: one entry, an asterisk.
      With({"one_file_naming_a_conference_twice",
            Base({"TNET=HUB.CFG", "POSTLINK=PLINK.DAT"}),
            {{2, 1}, {3, 1}, {5, 1}},
            {2, 3}},
           {{"HUB.CFG", TnetFile({{2, 12}, {2, 40}, {5, 12}})},
            {"PLINK.DAT", PostlinkBytes({{"usenet.radio", "003"}, {"usenet.ham", "003"}}).str()}}),
      With({"one_file_named_by_two_entries",
            Base({"TNET=HUB.CFG /D", "TNET=hub.cfg"}),
            {{0, 2}},
            {0}},
           {{"HUB.CFG", TnetFile({{0, 12}})}}),
      With({"a_later_entry_in_a_filled_column",
            Base({"WILDMAIL=WMAIL.DAT", "POSTLINK=PLINK.DAT"}),
            {{1, 1}, {3, 1}, {4, 2}},
            {4}},
           {{"PLINK.DAT", PostlinkBytes({{"usenet.radio", "003"}, {"rec.fish", "004"}}).str()}}),
      // The dots of "/D" go over the tags of conferences 1 and 4, and the description of hub
      // 12 over the dots of conference 1: two entries each, and no asterisk.
      With({"tags_replaced_by_the_dots",
            Base({"WILDMAIL=WMAIL.DAT", "GOMAIL=GOMAIL.CFG", "TNET=HUB.CFG /D"}),
            {{1, 2}, {2, 1}, {4, 2}, {5, 1}},
            {}},
           {{"HUB.CFG", TnetFile({{1, 12}, {4, 31}})}}),
  };
}

}  // namespace echogrid
