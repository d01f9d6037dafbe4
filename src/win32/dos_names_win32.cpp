// DOS names on Windows are the system's own: they go to it as they stand (case-insensitive,
// drives, "\" and "/"), and counts come from its find-first and find-next services, with
// entries kept or dropped by the DOS search attribute.
#include <windows.h>

#include "host/dos_names.h"

namespace echogrid {

namespace {

// An entry with one of these attributes is found only by a search attribute that has it.
constexpr DWORD kSearchedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

bool FoundUnder(DWORD entry_attributes, int search_attributes) {
  return (entry_attributes & kSearchedAttributes & ~static_cast<DWORD>(search_attributes)) == 0;
}

std::string BareName(std::string_view name) { return std::string(name.substr(0, name.find('\0'))); }

}  // namespace

// The system's own rules: the folder part of the name, or the current folder.
DosNameSearch DescribeDosSearch(const Host& host, std::string_view name) {
  DosNameSearch search;
  std::string bare = BareName(name);
  size_t separator = bare.find_last_of("\\/:");
  search.directory = separator == std::string::npos ? host.file_system.CurrentDirectory()
                                                    : bare.substr(0, separator + 1);
  return search;
}

// The system resolves the name when it is opened, and reports what is missing itself.
HostError ResolveDosName(const Host&, std::string_view name, ResolveFor, std::string& path) {
  path = BareName(name);
  return kNoError;
}

// The "." and ".." entries of a directory count as directories, as DOS returns them.
int CountDosMatches(const Host&, std::string_view name, int attributes) {
  std::string pattern = BareName(name);
  if (pattern.empty()) return 0;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (FoundUnder(entry.dwFileAttributes, attributes)) ++count;
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return count;
}

std::string FirstDosMatch(const Host&, std::string_view name, int attributes) {
  std::string pattern = BareName(name);
  if (pattern.empty()) return "";
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return "";
  std::string found;
  do {
    if (FoundUnder(entry.dwFileAttributes, attributes)) found = entry.cFileName;
  } while (found.empty() && FindNextFileA(search, &entry));
  FindClose(search);
  return found;
}

}  // namespace echogrid
