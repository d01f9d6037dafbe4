#include "table/claims.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/conference_row.h"
#include "host/cp437.h"
#include "host/dos_text.h"
#include "host/replaced_file.h"
#include "table/report.h"

namespace echogrid {

namespace {

constexpr size_t kColumns = 2;
constexpr size_t kReservedRows = 1 << 17;
constexpr size_t kReservedHubBytes = 16;
constexpr size_t kPartBytes = 262144;
constexpr char kHeader[] =
    "conference,description,short_name,entry,kind,file,column,hub,role,claims,entries\r\n";

size_t WrittenAt(int conference, ClaimColumn column) {
  return static_cast<size_t>(conference) * kColumns + static_cast<size_t>(column);
}

std::string_view HubOf(const ClaimsRecord& claims, const ClaimRow& row) {
  return std::string_view(claims.hub_texts).substr(row.hub_start, row.hub_length);
}

// A row's numbers as one word: conference, entry, column and role.
uint64_t NumbersOf(const ClaimRow& row) {
  return uint64_t{row.conference} | uint64_t{row.entry} << 16 |
         uint64_t{static_cast<uint8_t>(row.column)} << 32 |
         uint64_t{static_cast<uint8_t>(row.role)} << 40;
}

bool SameColumns(const ClaimsRecord& claims, const ClaimRow& row, const ClaimRow& key,
                 std::string_view hub) {
  return row.claims != 0 && row.conference == key.conference && row.entry == key.entry &&
         row.column == key.column && row.role == key.role && HubOf(claims, row) == hub;
}

constexpr uint32_t kGroupIndexed = 1U << 31;

size_t GroupOf(const ClaimRow& row) { return WrittenAt(row.conference, row.column); }

// The index's entry for the key's columns when it names the live row with them; an entry
// may still name a row whose columns changed since (a replaced or merged one), and is then
// no match and is taken over by the next row with the key's columns.
ClaimIndex::iterator Find(ClaimsRecord& claims, ClaimIndex& index, const ClaimRow& key,
                          std::string_view hub, bool& live) {
  ClaimIndex::iterator found = index.find(ClaimKeyView{NumbersOf(key), hub});
  live = found != index.end() && SameColumns(claims, claims.rows[found->second], key, hub);
  return found;
}

void Enter(ClaimIndex& index, ClaimIndex::iterator found, const ClaimRow& key, std::string_view hub,
           uint32_t position) {
  if (found != index.end()) {
    found->second = position;
  } else {
    index.emplace(ClaimKey{NumbersOf(key), std::string(hub)}, position);
  }
}

// A new row of one claim. It takes the hub text of the row before it when the two agree.
uint32_t AddRow(ClaimsRecord& claims, ClaimRow key, std::string_view hub) {
  if (!claims.rows.empty() && HubOf(claims, claims.rows.back()) == hub) {
    key.hub_start = claims.rows.back().hub_start;
  } else {
    key.hub_start = static_cast<uint32_t>(claims.hub_texts.size());
    claims.hub_texts.append(hub);
  }
  key.hub_length = static_cast<uint32_t>(hub.size());
  key.claims = 1;
  claims.rows.push_back(key);
  return static_cast<uint32_t>(claims.rows.size() - 1);
}

// The first row of the entry for the key's conference and column goes into entry_index
// once the entry claims them again.
void IndexGroup(ClaimsRecord& claims, uint32_t& group) {
  if ((group & kGroupIndexed) != 0) return;
  uint32_t position = group - 1;
  group |= kGroupIndexed;
  const ClaimRow& row = claims.rows[position];
  if (row.claims == 0 || row.role == ClaimRole::kReplaced) return;
  std::string_view hub = HubOf(claims, row);
  bool live = false;
  ClaimIndex::iterator found = Find(claims, claims.entry_index, row, hub, live);
  Enter(claims.entry_index, found, row, hub, position);
}

// The entry's row with the key's columns, counted once more; a new row when there is none.
uint32_t CountClaim(ClaimsRecord& claims, const ClaimRow& key, std::string_view hub) {
  uint32_t& group = claims.entry_groups[GroupOf(key)];
  if (group == 0) {
    uint32_t position = AddRow(claims, key, hub);
    group = position + 1;
    return position;
  }
  IndexGroup(claims, group);
  ClaimIndex& index = claims.entry_index;
  bool live = false;
  ClaimIndex::iterator found = Find(claims, index, key, hub, live);
  if (live) {
    ++claims.rows[found->second].claims;
    return found->second;
  }
  uint32_t position = AddRow(claims, key, hub);
  Enter(index, found, key, hub, position);
  return position;
}

// The row's claims now stand for a value that was replaced; they join a replaced row of the
// same columns when there is one.
void MarkReplaced(ClaimsRecord& claims, uint32_t position) {
  ClaimRow key = claims.rows[position];
  key.role = ClaimRole::kReplaced;
  std::string_view hub = HubOf(claims, key);
  ClaimIndex& index = claims.replaced_index;
  bool live = false;
  ClaimIndex::iterator found = Find(claims, index, key, hub, live);
  if (live) {
    claims.rows[found->second].claims += claims.rows[position].claims;
    claims.rows[position].claims = 0;
    return;
  }
  claims.rows[position].role = ClaimRole::kReplaced;
  Enter(index, found, key, hub, position);
}

void NoteConference(ClaimsRecord& claims, int conference, std::string_view row) {
  ClaimedConference& named = claims.conferences[static_cast<size_t>(conference)];
  if (named.claimed) return;
  named.claimed = true;
  named.description = StripTrailingBlanks(FieldOf(row, kDescriptionField));
  named.short_name = StripTrailingBlanks(FieldOf(row, kShortNameField));
}

// True for the bytes that stand in a field as they are: printable ASCII but the comma and
// the quote.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int code = 0x20; code < 0x7F; ++code) plain[static_cast<size_t>(code)] = true;
  plain[','] = false;
  plain['"'] = false;
  return plain;
}();

// What a field's bytes are: the bytes of a value that the report shows too (a description,
// a short name, a hub), taken as the report writes them, or any other bytes as they are.
enum class FieldBytes { kAsReported, kAsStored };

// A field of code page 437 bytes in UTF-8. Every control byte becomes "?" or its glyph, so
// the only characters that ask for quotes are the comma and the quote.
void AppendCp437Field(std::string& out, std::string_view bytes, FieldBytes taken) {
  bool plain = true;
  for (char c : bytes) plain &= kPlainBytes[static_cast<uint8_t>(c)];
  if (plain) {
    out.append(bytes.data(), bytes.size());
    return;
  }
  bool quoted = bytes.find_first_of(",\"") != std::string_view::npos;
  if (quoted) out += '"';
  for (char c : bytes) {
    if (c == '"') out += '"';
    AppendCp437AsUtf8(out,
                      static_cast<uint8_t>(taken == FieldBytes::kAsReported ? ReportByte(c) : c));
  }
  if (quoted) out += '"';
}

void AppendNumber(std::string& out, uint64_t number) {
  if (number < 10) {
    out += static_cast<char>('0' + number);
    return;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

std::string_view ColumnName(ClaimColumn column) {
  return column == ClaimColumn::kHubNumber ? "hub number," : "hub description,";
}

std::string_view RoleName(ClaimRole role) {
  switch (role) {
    case ClaimRole::kWrote:
      return ",wrote,";
    case ClaimRole::kCrossEcho:
      return ",cross-echo,";
    case ClaimRole::kReplaced:
      return ",replaced,";
  }
  return ",";
}

// "conference,description,short_name," of the conference, made once.
const std::string& ConferenceFields(ClaimsCsv& csv, uint16_t conference) {
  std::string& fields = csv.conference_fields[conference];
  if (fields.empty()) {
    const ClaimedConference& named = csv.claims.conferences[conference];
    AppendNumber(fields, conference);
    fields += ',';
    AppendCp437Field(fields, named.description, FieldBytes::kAsReported);
    fields += ',';
    AppendCp437Field(fields, named.short_name, FieldBytes::kAsReported);
    fields += ',';
  }
  return fields;
}

char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The row, put at the end of the part when the part has room for it; false when it has not.
bool PutRow(ClaimsCsv& csv, const ClaimRow& row) {
  const std::string& conference = ConferenceFields(csv, row.conference);
  const std::string& entry = csv.entry_fields[row.entry];
  std::string_view hub = HubOf(csv.claims, row);
  bool plain = true;
  for (char c : hub) plain &= kPlainBytes[static_cast<uint8_t>(c)];
  std::string converted;
  if (!plain) AppendCp437Field(converted, hub, FieldBytes::kAsReported);
  std::string_view hub_field = plain ? hub : std::string_view(converted);
  // The column, the role, the claims, the entries and CR LF.
  constexpr size_t kMostOfTheRest = 16 + 12 + 20 + 12 + 2;
  size_t most = conference.size() + entry.size() + hub_field.size() + kMostOfTheRest;
  if (csv.used + most > csv.part.size()) {
    if (csv.used > 0) return false;
    csv.part.resize(most);  // a row longer than a whole part
  }
  char* at = csv.part.data() + csv.used;
  at = Put(at, conference);
  at = Put(at, entry);
  at = Put(at, ColumnName(row.column));
  at = Put(at, hub_field);
  at = Put(at, RoleName(row.role));
  at = std::to_chars(at, at + 20, row.claims).ptr;
  *at++ = ',';
  at = std::to_chars(at, at + 11, csv.entry_counts[row.conference]).ptr;
  at = Put(at, "\r\n");
  csv.used = static_cast<size_t>(at - csv.part.data());
  return true;
}

}  // namespace

size_t ClaimKeyHash::operator()(ClaimKeyView key) const {
  return std::hash<std::string_view>()(key.hub) ^ (key.numbers * 0x9E3779B97F4A7C15ULL);
}

ClaimsRecord::ClaimsRecord(std::string_view file_name)
    : file_name(file_name),
      conferences(kClaimedConferences),
      entry_groups(kClaimedConferences * kColumns, 0),
      written(kClaimedConferences * kColumns, 0) {
  // Room for the rows of a BBS whose every hub file claims every conference, taken as
  // address space only: a page is resident once a row is put there, and growing into it
  // copies nothing.
  rows.reserve(kReservedRows);
  hub_texts.reserve(kReservedRows * kReservedHubBytes);
}

void BeginEntryClaims(ClaimsRecord& claims, int position, std::string_view kind,
                      std::string_view file) {
  uint32_t first_row = static_cast<uint32_t>(claims.rows.size());
  claims.entries.push_back(ClaimEntry{position, first_row, std::string(kind), std::string(file)});
  std::fill(claims.entry_groups.begin(), claims.entry_groups.end(), 0);
  claims.entry_index.clear();
}

void ClaimsRecord::Claim(int conference, std::string_view row, ClaimColumn column,
                         std::string_view hub, ClaimRole role) {
  NoteConference(*this, conference, row);
  ClaimRow key;
  key.conference = static_cast<uint16_t>(conference);
  key.entry = static_cast<uint16_t>(entries.size() - 1);
  key.column = column;
  key.role = role;
  uint32_t position = CountClaim(*this, key, hub);
  if (role != ClaimRole::kWrote) return;
  uint32_t& stands = written[WrittenAt(conference, column)];
  if (stands != 0 && stands - 1 != position) MarkReplaced(*this, stands - 1);
  stands = position + 1;
}

void ClaimsRecord::Replaced(int conference, ClaimColumn column) {
  uint32_t& stands = written[WrittenAt(conference, column)];
  if (stands != 0) MarkReplaced(*this, stands - 1);
  stands = 0;
}

std::vector<int> EntryCounts(const ClaimsRecord& claims) {
  std::vector<int> counts(kClaimedConferences, 0);
  // The rows of one entry stand together, before those of the next entry.
  std::vector<int> last_entry(kClaimedConferences, -1);
  for (const ClaimRow& row : claims.rows) {
    int& last = last_entry[row.conference];
    if (last == row.entry) continue;
    last = row.entry;
    ++counts[row.conference];
  }
  return counts;
}

ClaimsCsv::ClaimsCsv(const ClaimsRecord& claims)
    : claims(claims),
      part(kPartBytes, '\0'),
      conference_fields(kClaimedConferences),
      entry_counts(EntryCounts(claims)) {
  for (const ClaimEntry& entry : claims.entries) {
    std::string fields;
    AppendNumber(fields, static_cast<uint64_t>(entry.position));
    fields += ',';
    AppendCp437Field(fields, entry.kind, FieldBytes::kAsStored);
    fields += ',';
    AppendCp437Field(fields, entry.file, FieldBytes::kAsStored);
    fields += ',';
    entry_fields.push_back(std::move(fields));
  }
}

std::string_view NextClaimsCsvPart(ClaimsCsv& csv) {
  csv.used = 0;
  if (!csv.header_written) {
    csv.used = Put(csv.part.data(), kHeader) - csv.part.data();
    csv.header_written = true;
  }
  const std::vector<ClaimRow>& rows = csv.claims.rows;
  for (; csv.next_row < rows.size(); ++csv.next_row) {
    const ClaimRow& row = rows[csv.next_row];
    if (row.claims != 0 && !PutRow(csv, row)) break;
  }
  return std::string_view(csv.part.data(), csv.used);
}

HostError WriteClaimsTable(const ClaimsRecord& claims, Host& host, const OutputGuard& guard,
                           std::string& refusal) {
  ClaimsCsv csv(claims);
  PartsOutput out;
  OutputName output{claims.file_name, std::string(kClaimsTableWhat)};
  HostError error = BeginPartsOutput(host, output, guard, out, refusal);
  for (std::string_view part; error.ok() && !(part = NextClaimsCsvPart(csv)).empty();) {
    error = WritePart(host, out, part);
  }
  return error.ok() ? FinishPartsOutput(host, out, refusal) : error;
}

}  // namespace echogrid
