#!/usr/bin/env bash
# Peak memory against input size: runs the program on the sample BBS with a TNET hub file
# of 1 MB and again with one of 100 MB, and prints the peak resident set size of each run.
# Fails when the larger run needs more than 1 MB (1024 KiB) above the smaller one.
#   tools/memory_check.sh ECHOGRID MAKE_SAMPLE_BBS
set -euo pipefail
echogrid=$(realpath "${1:?usage: tools/memory_check.sh ECHOGRID MAKE_SAMPLE_BBS}")
make_sample_bbs=$(realpath "${2:?usage: tools/memory_check.sh ECHOGRID MAKE_SAMPLE_BBS}")
limit_kib=1024

folder=$(mktemp -d "${TMPDIR:-/tmp}/echogrid-memory-XXXXXX")
trap 'rm -rf "$folder"' EXIT

# One mebibyte of hub file: comment lines and conference/hub pairs over the sample's
# conferences, every line ended by CR LF.
chunk="$folder/chunk"
conference=0
: >"$chunk"
while [ "$(stat -c %s "$chunk")" -lt 1048576 ]; do
  {
    for _ in $(seq 64); do
      printf '; hub %d of the Lighthouse Net echo list, carried since 1991\r\n' "$conference"
      printf 'CONF %d = %d\r\nHUBNUM = %d\r\n' "$conference" "$conference" $((conference % 7 + 1))
      conference=$(((conference + 1) % 64))
    done
  } >>"$chunk"
done
truncate -s 1048576 "$chunk"

# Peak resident set size in KiB of the program run headless in the folder; fails when the
# run does not end normally.
peak_kib() {
  (cd "$1" && if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o "$1/peak" "$echogrid" >/dev/null && cat "$1/peak"
  else
    python3 -c 'import resource, subprocess, sys
status = subprocess.run([sys.argv[1]], stdout=subprocess.DEVNULL).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(status)' "$echogrid"
  fi)
}

measure() {
  local megabytes=$1 bbs="$folder/bbs-$1"
  "$make_sample_bbs" "$bbs"
  for _ in $(seq "$megabytes"); do cat "$chunk"; done >"$bbs/BIG.CFG"
  printf 'TNET=BIG.CFG\r\n' >>"$bbs/ECHOGRID.CFG"
  peak_kib "$bbs" || {
    echo "memory_check: the run with the $megabytes MB hub file failed" >&2
    exit 1
  }
  rm -rf "$bbs"
}

small=$(measure 1)
large=$(measure 100)
echo "peak RSS with a 1 MB TNET hub file:   $small KiB"
echo "peak RSS with a 100 MB TNET hub file: $large KiB"
echo "difference: $((large - small)) KiB (limit $limit_kib KiB)"
[ $((large - small)) -le "$limit_kib" ]
