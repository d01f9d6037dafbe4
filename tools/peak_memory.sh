# Sourced by the memory checks. peak_kib FOLDER OUTPUT COMMAND [ARG...]: runs the command in
# the folder, its standard output to the file OUTPUT, and prints its peak resident set size
# in KiB; its status is the command's. Uses GNU time where it is installed, else python3.
peak_kib() {
  local folder=$1 output=$2
  shift 2
  (cd "$folder" && if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o "$folder/peak" "$@" >"$output" && cat "$folder/peak"
  else
    python3 -c 'import resource, subprocess, sys
with open(sys.argv[1], "wb") as output:
    status = subprocess.run(sys.argv[2:], stdout=output).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(status)' "$output" "$@"
  fi)
}
