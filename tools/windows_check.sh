#!/usr/bin/env bash
# The Windows build under wine: cross-builds echogrid.exe and its tests with MinGW-w64, runs
# every test binary under wine, then runs echogrid.exe and the POSIX echogrid headless on
# the sample BBS, each in its own copy of the folder, in these cases:
#   first     a first run in a fresh folder;
#   second    a second run in the same folder, which replaces the first run's report;
#   read-only a second run over a read-only report, which fails and leaves it as it was;
#   folder    a run where ECHOGRID.RPT is a folder, which fails and writes nothing;
#   link      a run where ECHOGRID.RPT is a symbolic link, which writes the file it names;
#   page      a run with --html and --claims and SOURCE_DATE_EPOCH set, whose grid page and
#             claims table must be the same byte for byte.
# In each the two builds must end with the same exit status, the same screen byte for byte,
# the same diagnostics but for the system's own words for an error, the same report and
# the same names in the folder (no temporary file left behind).
#   tools/windows_check.sh POSIX_BUILD [WINDOWS_BUILD [CMAKE_OPTION...]]
# POSIX_BUILD holds a built echogrid and make_sample_bbs; WINDOWS_BUILD is build-win by
# default; the CMAKE_OPTIONs (such as -DECHOGRID_WERROR=ON) go to its configuration.
# Needs g++-mingw-w64-x86-64-posix, wine64 and googletest (its source). JOBS (default 6)
# is how many jobs the build and the tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: tools/windows_check.sh POSIX_BUILD [WINDOWS_BUILD [CMAKE_OPTION...]]"
posix_build=$(realpath "${1:?$usage}")
windows_build=${2:-build-win}
shift $(($# < 2 ? $# : 2))
started=$SECONDS

cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake "$@"
jobs=${JOBS:-6}
cmake --build "$windows_build" -j"$jobs"
windows_build=$(realpath "$windows_build")

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$windows_build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -d "$WINEPREFIX/dosdevices" ]; then
  boot_started=$SECONDS
  "$wine" wineboot -i >/dev/null 2>&1
  echo "windows_check: wine prefix made in $((SECONDS - boot_started)) s"
fi
# The locator's tests walk PATH over C: and a scratch drive D:.
mkdir -p "$windows_build/drive_d"
ln -sfn "$windows_build/drive_d" "$WINEPREFIX/dosdevices/d:"

ctest --test-dir "$windows_build" --output-on-failure -j"$jobs"

sample="$windows_build/sample"
rm -rf "$sample"
"$posix_build/make_sample_bbs" "$sample/bbs" >/dev/null

fail() {
  echo "windows_check: $*" >&2
  exit 1
}

# A copy of the sample BBS for each build: $sample/CASE/posix and $sample/CASE/windows.
prepare() {
  mkdir -p "$sample/$1"
  cp -r "$sample/bbs" "$sample/$1/posix"
  cp -r "$sample/bbs" "$sample/$1/windows"
}

# Runs each build once in its own folder of the case, with the arguments that follow the
# case; its screen, diagnostics and exit status go to CASE/BUILD.screen, .diagnostics and
# .status.
run_both() {
  local case="$sample/$1" status
  shift
  status=0
  (cd "$case/posix" && "$posix_build/echogrid" "$@" >../posix.screen 2>../posix.diagnostics \
    </dev/null) || status=$?
  echo "$status" >"$case/posix.status"
  status=0
  (cd "$case/windows" && "$wine" "$windows_build/echogrid.exe" "$@" >../windows.screen \
    2>../windows.diagnostics </dev/null) || status=$?
  echo "$status" >"$case/windows.status"
}

# The diagnostics without the system's own words for an error ("Permission denied" on
# POSIX, "Access denied" on Windows), and with the line ends of POSIX (Windows ends them
# with CR LF).
plain_diagnostics() {
  tr -d '\r' <"$1" | sed -E 's/^(echogrid: "[^"]*"): [^(]*\(/\1: (/'
}

# The two builds ended the case alike: exit status, screen, diagnostics and the names in
# the folder; then, for each file named, the same bytes in both folders.
same() {
  local name=$1 case="$sample/$1" file
  shift
  cmp -s "$case/posix.status" "$case/windows.status" ||
    fail "$name: exit status $(cat "$case/posix.status") on POSIX, $(cat "$case/windows.status") on Windows"
  cmp -s "$case/posix.screen" "$case/windows.screen" || fail "$name: the screens differ"
  cmp -s <(plain_diagnostics "$case/posix.diagnostics") \
    <(plain_diagnostics "$case/windows.diagnostics") ||
    fail "$name: the diagnostics differ:"$'\n'"$(sed 's/^/  /' "$case"/*.diagnostics)"
  cmp -s <(cd "$case/posix" && ls -AR) <(cd "$case/windows" && ls -AR) ||
    fail "$name: the folders hold different names"
  for file in "$@"; do
    cmp -s "$case/posix/$file" "$case/windows/$file" || fail "$name: $file differs"
  done
}

# What the case ended with, for the summary.
outcome() {
  local case="$sample/$1"
  local diagnostic
  diagnostic=$(grep -o '(run-time error [0-9]*' "$case/windows.diagnostics" | head -n 1)
  echo "exit status $(cat "$case/windows.status")${diagnostic:+, ${diagnostic#(}}"
}

checked=()

prepare first
run_both first
same first ECHOGRID.RPT
[ "$(cat "$sample/first/windows.status")" = 0 ] || fail "first: the run failed"
checked+=("first run: report of $(wc -c <"$sample/first/windows/ECHOGRID.RPT") bytes, $(outcome first)")

prepare second
run_both second
cp "$sample/second/windows/ECHOGRID.RPT" "$sample/second/first.rpt"
run_both second
same second ECHOGRID.RPT
[ "$(cat "$sample/second/windows.status")" = 0 ] || fail "second: the run failed"
cmp -s "$sample/second/first.rpt" "$sample/second/windows/ECHOGRID.RPT" ||
  fail "second: the second run's report differs from the first run's"
checked+=("second run in the same folder: the report replaced, $(outcome second)")

prepare read-only
run_both read-only
chmod a-w "$sample/read-only/posix/ECHOGRID.RPT"
(cd "$sample/read-only/windows" && "$wine" cmd /c attrib +r ECHOGRID.RPT)
(cd "$sample/read-only/windows" && "$wine" cmd /c attrib ECHOGRID.RPT) | grep -q '^A *R ' ||
  fail "read-only: wine shows the report without the read-only attribute"
cp "$sample/read-only/windows/ECHOGRID.RPT" "$sample/read-only/old.rpt"
run_both read-only
same read-only ECHOGRID.RPT
[ "$(cat "$sample/read-only/windows.status")" != 0 ] || fail "read-only: the run did not fail"
cmp -s "$sample/read-only/old.rpt" "$sample/read-only/windows/ECHOGRID.RPT" ||
  fail "read-only: the old report was changed"
checked+=("read-only old report: kept, $(outcome read-only)")

prepare folder
mkdir "$sample/folder/posix/ECHOGRID.RPT" "$sample/folder/windows/ECHOGRID.RPT"
run_both folder
same folder
[ "$(cat "$sample/folder/windows.status")" != 0 ] || fail "folder: the run did not fail"
checked+=("ECHOGRID.RPT a folder: nothing written, $(outcome folder)")

prepare link
for build in posix windows; do
  mkdir "$sample/link/$build/reports"
  echo old >"$sample/link/$build/reports/REPORT.TXT"
  ln -s reports/REPORT.TXT "$sample/link/$build/ECHOGRID.RPT"
done
run_both link
same link reports/REPORT.TXT
[ -L "$sample/link/windows/ECHOGRID.RPT" ] || fail "link: the link was replaced"
cmp -s "$sample/first/windows/ECHOGRID.RPT" "$sample/link/windows/reports/REPORT.TXT" ||
  fail "link: the file that the link names does not hold the report"
checked+=("ECHOGRID.RPT a symbolic link: the file it names written, $(outcome link)")

prepare page
(export SOURCE_DATE_EPOCH=1798239443 && run_both page --html PAGE.HTM --claims CLAIMS.CSV)
same page ECHOGRID.RPT PAGE.HTM CLAIMS.CSV
[ "$(cat "$sample/page/windows.status")" = 0 ] || fail "page: the run failed"
grep -q 'datetime="2026-12-25T22:57:23+00:00"' "$sample/page/windows/PAGE.HTM" ||
  fail "page: the page does not hold the time of SOURCE_DATE_EPOCH"
checked+=("--html with SOURCE_DATE_EPOCH: the same page of $(wc -c <"$sample/page/windows/PAGE.HTM") bytes and claims table, $(outcome page)")

echo "windows_check: echogrid.exe did as the POSIX build (exit status, screen, diagnostics," \
     "report, names in the folder) in each case:"
printf '  %s\n' "${checked[@]}"
echo "windows_check: $((SECONDS - started)) s in all"
