/*
 * Turns a failure, a skipped entry or a note into one line of text and hands it to the display.
 * The Explained functions in the unnamed namespace build a sentence from the error state in
 * Console: the file, the system's words, the number with its meaning, then the advice.
 * DiagnoseFailure, DiagnoseECode and DiagnoseUntrapped choose the sentence and pass it to
 * Diagnose, which applies the quiet switch and the limit for each kind. That limit rests on the
 * counters in console.diagnostics, which DiagnoseLinesLeftOut reads at the end of the program. The
 * error state must therefore be filled in before one of these functions is called.
 */
#include "console/diagnostics.h"

#include <optional>

#include "base/notice.h"
#include "host/cp437.h"
#include "host/dos_errors.h"
#include "host/dos_names.h"
#include "host/host_error.h"
#include "host/path_rules.h"
#include "host/runtime_error.h"

namespace echogrid {

namespace {

// Counted in bytes of the code page 437 text, before the conversion to UTF-8, so the quoted result
// can be longer than this.
constexpr size_t kLongestQuoted = 160;
constexpr char kRunInTheBbsFolder[] =
    "run echogrid in the BBS's folder, or put that folder on PATH";

std::string NumberText(int number) { return std::to_string(number); }

// What to do about a run-time error of the number.
std::string RuntimeErrorAdvice(int number) {
  switch (number) {
    case kFileNotFound:
    case kBadFileName:
      return "check the name and that the file is there, then run echogrid again";
    case kDiskFull:
      return "free some space in the current folder, then run echogrid again";
    case kTooManyFiles:
      return "close other programs or raise the limit of open files (ulimit -n)";
    case kPermissionDenied:
      return "check that the file is a readable file, and that the current folder is "
             "writable for ECHOGRID.RPT and ECHOGRID.ERR";
    case kDeviceIoError:
    case kDiskNotReady:
    case kDiskMediaError:
      return "check the disk or device that holds the file";
    case kInputPastEnd:
      return "the file ends in the middle of what was being read; check that it is whole";
    case kOutOfMemory:
      return "the run ran out of memory; free some memory and run echogrid again";
    // Numbers that have a meaning but no advice of their own end here, such as kBadFileNumber and
    // kBadFileMode, so the line still closes with something to do.
    default:
      return "check the file, then run echogrid again";
  }
}

// The words of the DOS errors that the file services give, "" for another.
std::string DosErrorWords(int dos_error) {
  switch (dos_error) {
    case kDosFileNotFound:
      return "file not found";
    case kDosPathNotFound:
      return "path not found";
    case kDosTooManyOpenFiles:
      return "too many open files";
    case kDosAccessDenied:
      return "access denied";
    case kDosInvalidHandle:
      return "invalid handle";
    case kDosInsufficientMemory:
      return "insufficient memory";
    case kDosInvalidAccessCode:
      return "invalid access code";
    case kDosSharingViolation:
      return "sharing violation";
    case kDosFailedByCriticalError:
      return "failed through the critical-error handler: a device failure";
    // The empty text makes ECodeMeaning give the bare number, without a comma and words after it.
    default:
      return "";
  }
}

// Takes the whole ECode, while DosErrorWords takes the DOS error with kECodeDosErrorBase already
// subtracted.
std::string ECodeAdvice(int ecode) {
  switch (ecode) {
    case kECodeFileNotFound:
    case kECodePathNotFound:
      return kRunInTheBbsFolder;
    case kECodeTooManyOpenFiles:
      return "close other programs or raise the limit of open files (ulimit -n)";
    case kECodeAccessDenied:
      return "check that the file is a readable file, not a folder or a device";
    case kECodeFailedByCriticalError:
      return "check the disk or device that holds the file";
    default:
      return "check the file, then run echogrid again";
  }
}

// What the file stands for when the host refused it for being no file: "a folder", "a
// device or other special file"; "" for a file, for another error, or when it cannot be
// told.
std::string NoFileInstead(Console& console, const std::string& file, const HostError& error) {
  std::string path;
  EntryKind kind = EntryKind::kRegular;
  // The order matters: the host is asked only about a named file that was denied, and
  // ResolveDosName must fill path before Kind reads it. A failure on the way gives "", and the
  // caller falls back on the system's own words.
  if (file.empty() || error.kind != ErrorKind::kAccessDenied ||
      !ResolveDosName(console.host, file, ResolveFor::kExisting, path).ok() ||
      !console.host.file_system.Kind(path, kind).ok()) {
    return "";
  }
  if (kind == EntryKind::kDirectory) return "a folder";
  if (kind == EntryKind::kOther) return "a device or other special file";
  return "";
}

// Takes the place of the number's advice when NoFileInstead has found a folder or a device under
// the name.
constexpr char kNameAFile[] = "echogrid reads files only: correct the name, or move that away";

// "FILE: what the system said" or "FILE" or "", for a failure on a file; with instead (what
// the file is instead of a file), "FILE is a folder, not a file".
std::string FileAndSystemWords(const std::string& file, const HostError& error,
                               const std::string& instead) {
  std::string text;
  if (!file.empty()) text = Quoted(file);
  if (error.ok()) return text;
  // What stands there instead explains more than the system's "access denied", so it replaces
  // those words. The callers get it from NoFileInstead, which gives nothing for an empty file
  // name, so the sentence has its subject.
  if (!instead.empty()) return text + " is " + instead + ", not a file";
  return text + (text.empty() ? "" : ": ") + SystemErrorText(error);
}

// An output that was refused before anything was written to it: the reason is the whole
// story, and the system had no say in it.
std::string RefusalExplained(Console& console) {
  // The refusal is worded to follow "it", so a new reason must begin with a verb.
  return "cannot write " + Quoted(console.failed_file) + ": it " + console.refusal +
         "; nothing was written to it";
}

std::string TrapExplained(Console& console) {
  int number = console.ErrorNumber;
  // Without a run-time error there is no number to explain, and the notice's own diagnostic is the
  // whole line. This is the case when ErrorTrap is entered directly with 0.
  if (number <= 0) return NoticeExplained(console, console.TrapNotice);
  if (!console.refusal.empty()) return RefusalExplained(console);
  std::string instead = NoFileInstead(console, console.failed_file, console.host_error);
  std::string text = FileAndSystemWords(console.failed_file, console.host_error, instead);
  if (!text.empty()) text += " ";
  text += "(run-time error " + NumberText(number) + ", " + RuntimeErrorMeaning(number) + ")";
  // The log comes before the notice: a second failure while the entry is appended belongs to the
  // log, though TrapNotice may still hold the notice of the first.
  if (console.writing_log) {
    text += " while the entry was appended to " + console.ErrorLogName;
  } else if (!console.TrapNotice.empty()) {
    text += " during: " + ScreenWords(console.TrapNotice);
  }
  return text + "; " + (instead.empty() ? RuntimeErrorAdvice(number) : kNameAFile);
}

std::string ECodeExplained(Console& console, const std::string& record_file) {
  int ecode = console.ECode;
  // The host's error can be left over from an earlier operation. Its words are used only when it
  // translates to the very ECode being reported; otherwise the line gives the ECode alone, without
  // a system message that belongs to something else.
  bool from_host = !console.host_error.ok() && ECodeOf(console.host_error) == ecode;
  HostError error = from_host ? console.host_error : kNoError;
  std::string instead = NoFileInstead(console, record_file, error);
  std::string text = FileAndSystemWords(record_file, error, instead);
  if (!text.empty()) text += " ";
  text += "(ECode " + NumberText(ecode) + ", " + ECodeMeaning(ecode) + "; Element " +
          NumberText(console.StoreElement) + ")";
  return text + "; " + (instead.empty() ? ECodeAdvice(ecode) : kNameAFile);
}

// The number is given without ECodeMeaning, because here it is the store's own code and not one of
// a file service.
std::string StoreExplained(Console& console) {
  return "the conference table's memory failed (ECode " + NumberText(console.ECode) +
         ", the store's code for element " + NumberText(console.StoreElement) +
         "); this should not happen with 1000 conferences or fewer, please report it";
}

}  // namespace

void Diagnose(Console& console, DiagnosticKind kind, std::string_view what) {
  const DiagnosticKindRow& row = KindRowOf(kind);
  // Kept ahead of both returns below, so entry_lines is complete even for lines that quiet or the
  // limit holds back. The text is stored without the "echogrid: " prefix.
  if (row.of_an_entry) console.diagnostics.entry_lines.push_back(Printable(std::string(what)));
  // A quiet note leaves before it is counted, so DiagnoseLinesLeftOut does not announce lines that
  // the user asked not to see.
  if (console.diagnostics.quiet && row.severity == Severity::kNote) return;
  // Counts dropped lines too. With a limit of ten, the eleventh line makes this 11, is not shown,
  // and later appears as "and 1 more".
  int said = ++console.diagnostics.said[static_cast<size_t>(kind)];
  if (said > kMostLinesOfAKind) return;
  console.host.display.Diagnose(Printable("echogrid: " + std::string(what)));
}

void DiagnoseLinesLeftOut(Console& console) {
  for (const DiagnosticKindRow& row : kDiagnosticKindRows) {
    int& said = console.diagnostics.said[static_cast<size_t>(row.kind)];
    if (said <= kMostLinesOfAKind) continue;
    // With 25 skipped entries and a limit of ten this reads "echogrid: and 15 more skipped
    // entries".
    std::string line =
        "echogrid: and " + NumberText(said - kMostLinesOfAKind) + " more " + std::string(row.rest);
    // Set back to the limit and not to zero, so that later lines of the kind are still held back
    // and counted afresh.
    said = kMostLinesOfAKind;  // said once
    console.host.display.Diagnose(line);
  }
}

std::string StandardOutputFailure(std::string_view what, const HostError& error) {
  return "cannot write " + std::string(what) + " to standard output: " + SystemErrorText(error);
}

std::string Printable(std::string text) {
  for (char& c : text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, count as less
    // than 0x20, and turn accented letters into "?".
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

std::string Quoted(std::string_view dos_text) {
  // Control bytes are replaced before the conversion, so they do not come out as code page 437
  // glyphs. The cut is made on the single-byte text as well, where it cannot split a UTF-8
  // sequence. A text of 170 tabs becomes 160 question marks and "...".
  if (dos_text.size() <= kLongestQuoted) {
    return "\"" + Cp437ToUtf8(Printable(std::string(dos_text))) + "\"";
  }
  return "\"" + Cp437ToUtf8(Printable(std::string(dos_text.substr(0, kLongestQuoted)))) + "...\"";
}

std::string WhereDataFilesAreLooked(Console& console) {
  std::string where = "in the current folder (" + console.host.file_system.CurrentDirectory() + ")";
  std::optional<std::string> path = PathValue(console.host);
  // An empty PATH is told like one that is not set; the return also ensures that front() and
  // back() below have a character to read.
  if (!path || path->empty()) return where + " and PATH is not set";
  // Parentheses, not braces: this is the separator twice, while braces would make a string of the
  // character 2 and one separator.
  std::string doubled(2, PathSeparator());
  // An empty element shows as a separator at the start, at the end, or next to another one. With
  // ":" as separator, "/a::/b" has one between its two folders.
  bool empty_element = path->front() == PathSeparator() || path->back() == PathSeparator() ||
                       path->find(doubled) != std::string::npos;
  if (empty_element) return where + " nor along PATH, up to the first empty element of it";
  return where + " nor along PATH";
}

std::string NoticeExplained(Console& console, const Notice& notice, const NoticeTable& table) {
  std::string_view diagnostic = NoticeTextOf(notice.kind, table).diagnostic;
  // Where the files are looked for is asked of the host only for a notice that says it.
  bool says_where = diagnostic.find(kWhereMark) != std::string_view::npos;
  std::string where = says_where ? WhereDataFilesAreLooked(console) : "";
  // ScreenWords gets the same table as the diagnostic, so a caller's own table supplies both
  // texts.
  return FilledIn(diagnostic, {{kFileMark, notice.subject},
                               {kQuotedMark, Quoted(notice.subject)},
                               {kWhereMark, where},
                               {kScreenMark, ScreenWords(notice, table)}});
}

std::string RuntimeErrorMeaning(int number) {
  switch (number) {
    case kOutOfMemory:
      return "out of memory";
    case kBadFileNumber:
      return "bad file number";
    case kFileNotFound:
      return "file not found";
    case kBadFileMode:
      return "bad file mode";
    case kDeviceIoError:
      return "device input/output error";
    case kDiskFull:
      return "disk full";
    case kInputPastEnd:
      return "input past end of file";
    case kBadFileName:
      return "bad file name";
    case kTooManyFiles:
      return "too many files";
    case kPermissionDenied:
      return "permission denied";
    case kDiskNotReady:
      return "disk not ready";
    case kDiskMediaError:
      return "disk media error";
    default:
      return "an error of the run time";
  }
}

std::string ECodeMeaning(int ecode) {
  // The comparison is strict, as the base itself would be DOS error 0. An ECode of the base plus 2
  // reads "DOS error 2, file not found"; a critical error keeps its ECode unchanged.
  if (ecode > kECodeDosErrorBase) {
    int dos_error = ecode - kECodeDosErrorBase;
    std::string words = DosErrorWords(dos_error);
    return "DOS error " + NumberText(dos_error) + (words.empty() ? "" : ", " + words);
  }
  if (ecode >= kECodeFirstCriticalError && ecode <= kECodeLastCriticalError)
    return "disk critical error " + NumberText(ecode);
  return "an unknown code";
}

void DiagnoseFailure(Console& console, Failure failure) {
  // There is no default, so a compiler that checks enum switches can point out a Failure added
  // without its sentence.
  switch (failure) {
    case Failure::kTrap:
      Diagnose(console, DiagnosticKind::kFailure, TrapExplained(console));
      return;
    case Failure::kStore:
      Diagnose(console, DiagnosticKind::kFailure, StoreExplained(console));
      return;
  }
}

void DiagnoseECode(Console& console, const std::string& record_file) {
  Diagnose(console, DiagnosticKind::kFailure, ECodeExplained(console, record_file));
}

// The number comes as an argument because UntrappedError does not store it in ErrorNumber. Neither
// a notice nor the log is mentioned.
void DiagnoseUntrapped(Console& console, int error_number) {
  if (!console.refusal.empty()) {
    Diagnose(console, DiagnosticKind::kFailure, RefusalExplained(console));
    return;
  }
  std::string text =
      FileAndSystemWords(console.failed_file, console.host_error,
                         NoFileInstead(console, console.failed_file, console.host_error));
  if (!text.empty()) text += " ";
  Diagnose(console, DiagnosticKind::kFailure,
           text + "(run-time error " + NumberText(error_number) + ", " +
               RuntimeErrorMeaning(error_number) + ") before the status screen was drawn; " +
               RuntimeErrorAdvice(error_number));
}

}  // namespace echogrid
