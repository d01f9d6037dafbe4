#!/usr/bin/env bash
# The Windows build under wine: cross-builds echogrid.exe and its tests with MinGW-w64, runs
# every test binary under wine, then runs echogrid.exe and the POSIX echogrid headless on
# the sample BBS, each in its own copy of the folder; the two reports and the two final
# screens must be equal byte for byte.
#   tools/windows_check.sh POSIX_BUILD [WINDOWS_BUILD]
# POSIX_BUILD holds a built echogrid and make_sample_bbs; WINDOWS_BUILD is build-win by
# default. Needs g++-mingw-w64-x86-64-posix, wine64 and googletest (its source).
set -euo pipefail
cd "$(dirname "$0")/.."

posix_build=$(realpath "${1:?usage: tools/windows_check.sh POSIX_BUILD [WINDOWS_BUILD]}")
windows_build=${2:-build-win}
started=$SECONDS

cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build "$windows_build" -j"$(nproc)"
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

ctest --test-dir "$windows_build" --output-on-failure -j"$(nproc)"

sample="$windows_build/sample"
rm -rf "$sample"
"$posix_build/make_sample_bbs" "$sample/posix"
cp -r "$sample/posix" "$sample/windows"
(cd "$sample/posix" && "$posix_build/echogrid" >../posix.screen)
(cd "$sample/windows" && "$wine" "$windows_build/echogrid.exe" >../windows.screen </dev/null)
cmp "$sample/posix/ECHOGRID.RPT" "$sample/windows/ECHOGRID.RPT"
cmp "$sample/posix.screen" "$sample/windows.screen"
echo "windows_check: echogrid.exe wrote the POSIX build's report and screen," \
     "$(wc -c <"$sample/windows/ECHOGRID.RPT") bytes of report; $((SECONDS - started)) s in all"
