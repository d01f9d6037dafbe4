#!/usr/bin/env bash
# Peak memory of the claims table: runs the program headless on the largest BBS, where
# every hub file claims every conference, with and without --claims, and prints the peak
# resident set size of each run and the table's rows. Fails when the run with the table
# needs 32 MiB or more, when it ends otherwise than normally, or when its table has fewer
# than 100,000 rows (then it would not measure what it says).
#   tools/claims_memory_check.sh ECHOGRID MAKE_LARGE_BBS
set -euo pipefail
echogrid=$(realpath "${1:?usage: tools/claims_memory_check.sh ECHOGRID MAKE_LARGE_BBS}")
make_large_bbs=$(realpath "${2:?usage: tools/claims_memory_check.sh ECHOGRID MAKE_LARGE_BBS}")
limit_kib=32768

folder=$(mktemp -d "${TMPDIR:-/tmp}/echogrid-claims-XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$make_large_bbs" "$folder" 26

# shellcheck source=tools/peak_memory.sh
. "$(dirname "$0")/peak_memory.sh"

without=$(peak_kib "$folder" /dev/null "$echogrid") || {
  echo "claims_memory_check: the run without --claims failed" >&2
  exit 1
}
with=$(peak_kib "$folder" /dev/null "$echogrid" --claims claims.csv) || {
  echo "claims_memory_check: the run with --claims failed" >&2
  exit 1
}
rows=$(($(wc -l <"$folder/claims.csv") - 1))
echo "peak RSS without --claims: $without KiB"
echo "peak RSS with --claims:    $with KiB (limit $limit_kib KiB), a table of $rows rows"
[ "$rows" -ge 100000 ] && [ "$with" -lt "$limit_kib" ]
