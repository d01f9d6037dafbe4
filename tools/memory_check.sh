#!/usr/bin/env bash
# Peak memory against input size: runs the program on the sample BBS with a TNET hub file
# of 1 MB and again with one of 100 MB, and prints the peak resident set size of each run.
# Fails when the larger run needs more than 1 MB (1024 KiB) above the smaller one.
# Then one line of 1 GB without a line feed (a sparse file: its start, then NUL bytes) in
# each text role: TNET hub file, TNET description file, TOMCAT.CFG and ECHOGRID.CFG. Each
# run must stay under 16 MiB and give the report and screen of the same start cut to 1 KiB.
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

# shellcheck source=tools/peak_memory.sh
. "$(dirname "$0")/peak_memory.sh"

measure() {
  local megabytes=$1 bbs="$folder/bbs-$1"
  "$make_sample_bbs" "$bbs"
  for _ in $(seq "$megabytes"); do cat "$chunk"; done >"$bbs/BIG.CFG"
  printf 'TNET=BIG.CFG\r\n' >>"$bbs/ECHOGRID.CFG"
  peak_kib "$bbs" /dev/null "$echogrid" || {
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

long_line_limit_kib=16384
header=$(for line in $(seq 11); do printf '; header %d\r\n' "$line"; done)

# The sample BBS with FILE made of START and NUL bytes up to SIZE; EXTRA is appended to the
# control file first.
long_line_bbs() {
  local bbs=$1 file=$2 start=$3 size=$4 extra=$5
  "$make_sample_bbs" "$bbs"
  printf '%s' "$extra" >>"$bbs/ECHOGRID.CFG"
  printf '%s' "$start" >"$bbs/$file.part"
  if [ "$file" = ECHOGRID.CFG ]; then
    cat "$bbs/$file.part" >>"$bbs/$file"
    rm "$bbs/$file.part"
  else
    mv "$bbs/$file.part" "$bbs/$file"
  fi
  truncate -s "$size" "$bbs/$file"
}

long_line() {
  local role=$1 file=$2 start=$3 extra=${4:-}
  local long="$folder/long" short="$folder/short"
  long_line_bbs "$long" "$file" "$start" $((1 << 30)) "$extra"
  long_line_bbs "$short" "$file" "$start" $(($(printf '%s' "$start" | wc -c) + 1024)) "$extra"
  local kib
  kib=$(peak_kib "$long" "$long/screen" "$echogrid") || {
    echo "memory_check: the run with a 1 GB line in the $role failed" >&2
    exit 1
  }
  (cd "$short" && "$echogrid" >"$short/screen")
  echo "peak RSS with a 1 GB line in the $role: $kib KiB (limit $long_line_limit_kib KiB)"
  cmp "$long/ECHOGRID.RPT" "$short/ECHOGRID.RPT" && cmp "$long/screen" "$short/screen" || {
    echo "memory_check: a 1 GB line in the $role gives another result than its start" >&2
    exit 1
  }
  rm -rf "$long" "$short"
  [ "$kib" -le "$long_line_limit_kib" ]
}

long_line "TNET hub file" BIG.CFG $'CONF 3 = 3\r\nHUBNUM = 77' $'TNET=BIG.CFG /D\r\n'
long_line "TNET description file" HUB1.DAT "$header"$'\r\n7\r\nHarborside Hub, the big one'
long_line "TOMCAT.CFG" TOMCAT.CFG $'SHORTNAME = 1,GENCHAT'
long_line "ECHOGRID.CFG" ECHOGRID.CFG $'TNET=HUB2.CFG /D and the rest of the line'

