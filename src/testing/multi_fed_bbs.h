// Small BBSes whose conferences are fed by one or more control entries in every way the
// readers allow, each with the entries and asterisks its claims table and report must show.
// Their descriptions hold commas and quotes, so that a table read as CSV is put to the test.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace echogrid {

struct MultiFedBbs {
  std::string name;
  std::map<std::string, std::string> files;  // by DOS name
  std::map<int, int> entries;                // of every claimed conference
  std::set<int> asterisks;                   // the conferences the report marks
};

inline std::ostream& operator<<(std::ostream& out, const MultiFedBbs& bbs) {
  return out << bbs.name;
}

// Two entries in different columns, one file naming a conference twice, one file named by
// two entries, a later claim of another entry in a filled column, a tag replaced by TNET's
// "/D" dots and one replaced by a description.
std::vector<MultiFedBbs> MultiFedBbses();

}  // namespace echogrid
