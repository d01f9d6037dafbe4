#!/usr/bin/env bash
# The C++ files of src/, fuzz/ and tools/ as the repository's .clang-format lays them out:
# clang-format --dry-run --Werror over each, naming every line it would change. Skipped
# (status 77) where clang-format 14 is missing, as another version lays some lines out
# otherwise.
#   tools/format_check.sh SOURCE_FOLDER
set -euo pipefail
cd "${1:?usage: tools/format_check.sh SOURCE_FOLDER}"

clang_format=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1; then
    clang_format=$candidate
    break
  fi
done
if [ -z "$clang_format" ]; then
  echo "skipped: clang-format is not installed"
  exit 77
fi
version=$("$clang_format" --version)
if [[ ! $version =~ version\ 14\. ]]; then
  echo "skipped: $clang_format is not version 14 ($version)"
  exit 77
fi

mapfile -t files < <({ find src fuzz -name '*.cpp' -o -name '*.h'; find tools -name '*.cpp'; } | LC_ALL=C sort)
"$clang_format" --dry-run --Werror "${files[@]}"
echo "${#files[@]} files laid out as .clang-format wants"
