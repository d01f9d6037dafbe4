#!/usr/bin/env bash
# clang-tidy, with the checks of .clang-tidy, over the program's own sources (those of the
# echogrid_core library and the main, not the tests, fakes or fixture builders). Any
# finding fails. Reads BUILD_FOLDER/compile_commands.json; JOBS files at a time, by default
# one per core.
#   tools/clang_tidy.sh BUILD_FOLDER [JOBS]
set -euo pipefail
build=$(realpath "${1:?usage: tools/clang_tidy.sh BUILD_FOLDER [JOBS]}")
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/.."

mapfile -t sources < <(python3 - "$build/compile_commands.json" <<'PYTHON'
import json
import re
import sys

for entry in json.load(open(sys.argv[1])):
    if re.search(r" -o CMakeFiles/echogrid(_core)?\.dir/", entry["command"]):
        print(entry["file"])
PYTHON
)
[ ${#sources[@]} -gt 0 ] || { echo "no program sources in $build/compile_commands.json"; exit 1; }
# run-clang-tidy takes each name as a pattern: the names are quoted as such.
patterns=()
for source in "${sources[@]}"; do patterns+=("^$(printf '%s' "$source" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"); done
run-clang-tidy -p "$build" -j"$jobs" -quiet "${patterns[@]}"
echo "clang-tidy: ${#sources[@]} files clean"
