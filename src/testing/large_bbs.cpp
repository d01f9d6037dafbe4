/*
 * Generates a big but repeatable set of BBS files in memory. LargeBbsFiles writes the three base
 * files, then walks the list of kinds from EntryKinds, making the files of each entry and adding
 * its line to the control file, which is stored last. A single random generator is passed by
 * reference through the builders, so the order of the calls is part of the result: one more draw,
 * or two calls swapped, changes the files made after it.
 */
#include "testing/large_bbs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "testing/bbs_files.h"

namespace echogrid {
namespace {

constexpr int kRepeatedHubs = 100;  // hubs that a description file describes a second time
// The title and ten ";" lines fill these before the first hub number.
constexpr int kDescriptionHeaderLines = 11;

const char* const kTopics[] = {
    "Main Board", "Ham Radio", "Genealogy", "Programming", "Astronomy",   "Fishing",
    "Chess Club", "DOS Help",  "Modems",    "Door Games",  "Photography", "Gardening",
    "Aviation",   "Sailing",   "Investing", "Humor",       "Amiga Users", "Trivia",
};

// The order matters: EntryKinds turns 1 to 3 into the kinds after kTnet, and LargeBbsFiles uses
// the value as an index into its four counts.
enum class Kind { kTnet, kWildmail, kGomail, kPostlink };

// The formats may take only int values. With a single conversion b is passed but ignored, and a
// text longer than 63 characters would be cut.
std::string Printed(const char* format, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

std::string TextFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Uniform enough below 1000 for a fixture, and the same on every standard library.
int Below(std::mt19937& random, int bound) { return static_cast<int>(random() % bound); }

// Gives each hub a number of its own with three or four digits: hub 0 is 100, hub 1 is 109 and hub
// 999 is 9091.
int HubNumber(int hub) { return 100 + 9 * hub; }

std::vector<std::string> ConferenceNames() {
  std::vector<std::string> names;
  constexpr int kTopicCount = sizeof kTopics / sizeof kTopics[0];
  for (int n = 0; n < kLargeBbsConferences; ++n) {
    // The 18 topics repeat, and the number keeps the names apart: conference 0 is "Main Board 000"
    // and conference 18 "Main Board 018".
    names.push_back(kTopics[n % kTopicCount] + Printed(" %03d", n));
  }
  return names;
}

std::string TomcatFile() {
  std::vector<std::string> lines = {"[Conferences]"};
  for (int n = 0; n < kLargeBbsConferences; ++n) {
    lines.push_back(Printed("SHORTNAME = %d,CONF%03d", n, n));
  }
  return TextFile(lines);
}

// Conference lines each followed by its hub line, every conference once, in random order.
std::string TnetHubFile(int file, std::mt19937& random) {
  std::vector<std::string> lines = {Printed("; TNET hub set-up %02d", file), "NODE = 1:340/12"};
  std::vector<int> conferences(kLargeBbsConferences);
  for (int n = 0; n < kLargeBbsConferences; ++n) conferences[n] = n;
  std::shuffle(conferences.begin(), conferences.end(), random);
  for (int n : conferences) {
    lines.push_back(Printed("CONF %d = %d", n, n));
    // Hubs are drawn independently, so some get several conferences and others none.
    lines.push_back(Printed("HUBNUM = %d", HubNumber(Below(random, kLargeBbsHubs))));
  }
  return TextFile(lines);
}

// Every hub once in random order, then some of them again at random places.
std::string HubDescriptionFile(int file, std::mt19937& random) {
  std::vector<int> hubs(kLargeBbsHubs);
  for (int hub = 0; hub < kLargeBbsHubs; ++hub) hubs[hub] = hub;
  std::shuffle(hubs.begin(), hubs.end(), random);
  for (int repeat = 0; repeat < kRepeatedHubs; ++repeat) {
    // Takes the hub by value before the list grows. The pick is among the first 1000 places, where
    // earlier repeats may already stand.
    int hub = hubs[Below(random, kLargeBbsHubs)];
    // The place is below the current size, so the repeat goes in front of an existing hub and the
    // last one stays last. The list ends with 1100 hubs.
    hubs.insert(hubs.begin() + Below(random, static_cast<int>(hubs.size())), hub);
  }
  std::vector<std::string> lines = {Printed("; Hub descriptions of TNET%02d.CFG", file)};
  while (lines.size() < kDescriptionHeaderLines) lines.push_back(";");
  for (int hub : hubs) {
    // Every third hub is indented by two blanks, so numbers appear both at the line's start and
    // after blanks.
    lines.push_back(Printed(hub % 3 == 0 ? "  %d" : "%d", HubNumber(hub)));
    // Depends only on hub and file, so a repeated hub gets the same text again. Both numbers stand
    // within the first 12 characters, as in "H9091 net 98", ahead of the 14 columns' end.
    lines.push_back(Printed("H%d net %02d relay station", HubNumber(hub), file));
  }
  return TextFile(lines);
}

std::vector<int> ShuffledConferences(std::mt19937& random) {
  std::vector<int> conferences(kLargeBbsConferences);
  for (int n = 0; n < kLargeBbsConferences; ++n) conferences[n] = n;
  std::shuffle(conferences.begin(), conferences.end(), random);
  return conferences;
}

std::string WildmailFile(int file, std::mt19937& random) {
  std::vector<WildmailRecord> records;
  for (int n : ShuffledConferences(random)) {
    records.push_back({Printed("Wnet%02d conf %03d", file, n), static_cast<int16_t>(n)});
  }
  return WildmailBytes(records);
}

std::string GomailFile(int file, std::mt19937& random) {
  std::vector<GomailRecord> records;
  for (int n : ShuffledConferences(random)) {
    records.push_back(
        {Printed("%d gonet%02d.", n, file) + Printed("c%03d", n), static_cast<uint16_t>(n), 0});
  }
  return GomailBytes(records);
}

std::string PostlinkFile(int file, std::mt19937& random) {
  std::vector<PostlinkRecord> records;
  for (int n : ShuffledConferences(random)) {
    records.push_back({Printed("plink%02d.c%03d", file, n), Printed("%03d", n)});
  }
  return PostlinkBytes(records);
}

// TNET entries spread evenly over the control file; the others take the three record
// kinds in turn.
std::vector<Kind> EntryKinds(int tnet_entries) {
  std::vector<Kind> kinds;
  int others = 0;
  for (int i = 0; i < kLargeBbsEntries; ++i) {
    // The quotient climbs from 0 to tnet_entries in steps of at most one, and each step places a
    // TNET entry, so exactly that many are placed. With 50 the first comes at i = 2, where 150 /
    // 101 is 1 and 100 / 101 is 0.
    if ((i + 1) * tnet_entries / kLargeBbsEntries > i * tnet_entries / kLargeBbsEntries) {
      kinds.push_back(Kind::kTnet);
    } else {
      // Counts only the entries that are not TNET, so the turn of the three kinds goes on across a
      // TNET entry between them.
      kinds.push_back(static_cast<Kind>(1 + others++ % 3));
    }
  }
  return kinds;
}

}  // namespace

std::map<std::string, std::string> LargeBbsFiles(int tnet_entries) {
  // Leaves at least three other entries, one for each record kind: a request for 0 becomes 1, and
  // one for 101 becomes 98.
  tnet_entries = std::clamp(tnet_entries, 1, kLargeBbsEntries - 3);
  std::map<std::string, std::string> files;
  files["MAKEWILD.DAT"] = MakewildBytes("THE LARGEST BBS", kLargeBbsConferences);
  files["CONFDESC.DAT"] = ConfdescBytes(ConferenceNames());
  files["TOMCAT.CFG"] = TomcatFile();
  std::mt19937 random(20240611);
  std::vector<std::string> control = {"; every hub file claims every conference"};
  int counts[4] = {0, 0, 0, 0};
  for (Kind kind : EntryKinds(tnet_entries)) {
    // Numbers the files of each kind from 1, which keeps the names distinct; with at most 98 of a
    // kind, two digits are enough.
    int file = ++counts[static_cast<int>(kind)];
    std::string name;
    switch (kind) {
      case Kind::kTnet:
        name = Printed("TNET%02d.CFG", file);
        files[name] = TnetHubFile(file, random);
        // Shares its number with the hub file above, as TNET01.CFG and TNET01.DAT, and is drawn
        // after it.
        files[Printed("TNET%02d.DAT", file)] = HubDescriptionFile(file, random);
        control.push_back("TNET=" + name + " /D");
        break;
      case Kind::kWildmail:
        name = Printed("WMAIL%02d.DAT", file);
        files[name] = WildmailFile(file, random);
        control.push_back("WILDMAIL=" + name);
        break;
      case Kind::kGomail:
        name = Printed("GOMAIL%02d.CFG", file);
        files[name] = GomailFile(file, random);
        control.push_back("GOMAIL=" + name);
        break;
      case Kind::kPostlink:
        name = Printed("PLINK%02d.DAT", file);
        files[name] = PostlinkFile(file, random);
        control.push_back("POSTLINK=" + name);
        break;
    }
  }
  files["ECHOGRID.CFG"] = TextFile(control);
  return files;
}

}  // namespace echogrid
