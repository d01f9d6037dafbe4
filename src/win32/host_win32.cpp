#include "win32/host_win32.h"

#include <windows.h>

namespace echogrid {

namespace {

// A drive that is not ready fails the operation with the system's code, without a dialog;
// names are taken in the OEM code page, the DOS code page of the system, as DOS took them.
void TakeDosManners() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetFileApisToOEM();
}

std::string ToOem(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_OEMCP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string converted(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, 0, text, -1, converted.data(), size, nullptr, nullptr);
  converted.resize(static_cast<size_t>(size - 1));
  return converted;
}

}  // namespace

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> environment;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return environment;
  for (const wchar_t* variable = block; *variable != L'\0'; variable += wcslen(variable) + 1) {
    environment.push_back(ToOem(variable));
  }
  FreeEnvironmentStringsW(block);
  return environment;
}

Win32Host::Win32Host()
    : display_(MakeConsoleDisplay()),
      keyboard_(MakeConsoleKeyboard()),
      clock_(MakeWin32Clock()),
      file_system_(MakeWin32FileSystem()),
      host{*display_, *keyboard_, *clock_, bounded_file_system_, ProcessEnvironment()} {
  TakeDosManners();
}

}  // namespace echogrid
