/*
 * Puts together a small, fixed BBS of 64 conferences as a map from file name to bytes, with
 * nothing random in it. A conference's number is its position in kConferences, and the short
 * names, hub files and record files refer to it by that number alone. A name inserted or removed
 * there therefore shifts the meaning of the later numbers in the other tables. The control file
 * names the hub and record files that SampleBbsFiles adds under the same names, so the two must be
 * changed together.
 */
#include "testing/sample_bbs.h"

#include <string_view>
#include <vector>

#include "testing/bbs_files.h"

namespace echogrid {
namespace {

// Conference names in conference order; an empty name leaves a conference without a line.
const std::vector<std::string> kConferences = {
    "Main Board",
    "Sysop's Corner",
    "General Chat",
    "Programming: C & C++",
    "Pascal Programmers",
    "Ham Radio",
    "Amateur Astronomy",
    "Genealogy",
    "Cooking & Recipes",
    "Home Brewing",
    "",
    "Fishing Tales",
    "Model Railroads",
    "Science Fiction",
    "Classic Cars",
    "Gardening",
    "Pets & Vets",
    "Photography",
    "Vintage Computers",
    "DOS Help Desk",
    "Windows Help Desk",
    "OS/2 Users",
    "Modems & Comms",
    "BBS Software",
    "",
    "Door Games",
    "Chess Club",
    "Music Makers",
    "Movie Reviews",
    "Books & Authors",
    "Politics",
    "Health & Fitness",
    "Job Board",
    "For Sale / Wanted",
    "Local Events",
    "Weather Watch",
    "Trivia Nights",
    "",
    "Virus Alerts",
    "Shareware News",
    "Internet Talk",
    "Unix & Linux",
    "Hardware Tips",
    "Printers & Plotters",
    "Graphics & Art",
    "Writers' Workshop",
    "Poetry Corner",
    "History Buffs",
    "Aviation",
    "Sailing",
    "Camping & Hiking",
    "Sports Talk",
    "Fantasy Football",
    "Investing",
    "",
    "Parenting",
    "Education",
    "Teen Talk",
    "Seniors Online",
    "Humor",
    "Ham Radio Swap",
    "Amiga Users",
    "Atari Users",
    "Mac Users",
};

// Ends each line with CR LF, the last one too.
std::string TextFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Writes two lines for each pair, in the order given, the hub line directly after its conference:
// {4, 7} becomes "CONF 4 = 4" and "HUBNUM = 7".
std::string TnetHubFile(std::string_view title,
                        const std::vector<std::pair<int, int>>& conference_hubs) {
  std::vector<std::string> lines = {"; " + std::string(title), ";", "NODE = 1:340/12", ""};
  for (const auto& [conference, hub] : conference_hubs) {
    lines.push_back("CONF " + std::to_string(conference) + " = " + std::to_string(conference));
    lines.push_back("HUBNUM = " + std::to_string(hub));
  }
  return TextFile(lines);
}

std::string HubDescriptionFile() {
  std::vector<std::string> lines = {"; Hub descriptions for HUB1.CFG"};
  while (lines.size() < 11) lines.push_back(";");
  // After eleven header lines, numbers and texts alternate, so an entry must be added as a pair.
  // The three hubs are those that HUB1.CFG uses, and they are not in ascending order.
  for (const char* line :
       {"12", "Lighthouse Net", "7", "Harborside Hub", "31", "Riverbend Relay Station"}) {
    lines.push_back(line);
  }
  return TextFile(lines);
}

// Names only 20 of the conferences, so the sample has conferences both with and without a short
// name.
std::string TomcatFile() {
  std::vector<std::string> lines = {"[Conferences]"};
  const std::vector<std::pair<int, const char*>> names = {
      {0, "MAIN"},     {1, "SYSOP"},      {2, "GENCHAT"},   {3, "CPROG"},    {4, "PASCAL"},
      {5, "HAMRADIO"}, {6, "ASTRO"},      {7, "GENEALOGY"}, {12, "TRAINS"},  {13, "SCIFI"},
      {18, "VINTAGE"}, {19, "DOSHELP"},   {22, "MODEMS"},   {23, "BBSSOFT"}, {26, "CHESS"},
      {38, "VIRUS"},   {39, "SHAREWARE"}, {41, "UNIX"},     {61, "AMIGA"},   {62, "ATARI"},
  };
  for (const auto& [conference, name] : names) {
    lines.push_back("SHORTNAME = " + std::to_string(conference) + "," + name);
  }
  return TextFile(lines);
}

// Only HUB1.CFG has "/D", and only it has a description file beside it, HUB1.DAT. Two entries
// carry words after the file name. OLDLINK.DAT is still an entry like the others, and its file is
// made too.
std::string ControlFile() {
  return TextFile({
      "; ECHOGRID control file: the mail-network set-ups to cross-reference",
      "TNET=HUB1.CFG /D      Lighthouse Net and friends",
      "TNET=HUB2.CFG",
      "WILDMAIL=WMAIL.DAT",
      "GOMAIL=GOMAIL.CFG",
      "POSTLINK=PLINK.DAT",
      "POSTLINK=OLDLINK.DAT  retired in the spring",
  });
}

}  // namespace

std::map<std::string, std::string> SampleBbsFiles() {
  std::map<std::string, std::string> files;
  files["MAKEWILD.DAT"] =
      MakewildBytes("THE HARBOR LIGHTS BBS", static_cast<uint16_t>(kConferences.size()));
  files["CONFDESC.DAT"] = ConfdescBytes(kConferences);
  files["ECHOGRID.CFG"] = ControlFile();
  files["TOMCAT.CFG"] = TomcatFile();
  // Conferences 2, 3 and 13 are claimed again by other files below, which gives the sample
  // conferences with more than one source.
  files["HUB1.CFG"] = TnetHubFile(
      "Lighthouse Net", {{2, 12}, {3, 12}, {4, 7}, {5, 7}, {6, 31}, {13, 12}, {18, 7}, {41, 31}});
  files["HUB1.DAT"] = HubDescriptionFile();
  // Conference 3 is on hub 12 in HUB1.CFG and on hub 240 here. Hub 1042 gives a number of four
  // digits.
  files["HUB2.CFG"] = TnetHubFile("Bayside Net", {{3, 240}, {19, 240}, {22, 240}, {23, 1042}});
  // Conference 13 is also in HUB1.CFG and 19 in HUB2.CFG; 26 and 27 appear in this file only.
  files["WMAIL.DAT"] = WildmailBytes(
      {{"QuillNet Chat", 27}, {"ChessNet Intl", 26}, {"ScienceNet", 13}, {"DOS Net", 19}});
  // The number inside the name is not the conference: "22 Amiga" belongs to conference 61, which
  // the second value gives.
  files["GOMAIL.CFG"] = GomailBytes(
      {{"51 Sports", 51, 0}, {"22 Amiga", 61, 0}, {"23 Atari", 62, 0}, {"30 Politics", 30, 0}});
  // The conference numbers fill three characters in different ways: a leading blank for 38,
  // leading zeros for 39 and 59, and a trailing blank for 17.
  files["PLINK.DAT"] = PostlinkBytes(
      {{"usenet.comp", " 38"}, {"shareware", "039"}, {"rec.photo", "17 "}, {"alt.humor", "059"}});
  files["OLDLINK.DAT"] = PostlinkBytes({{"oldnet.chat", "002"}, {"oldnet.cars", "014"}});
  return files;
}

}  // namespace echogrid
