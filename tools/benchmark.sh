#!/usr/bin/env bash
# Measures ECHOGRID on the largest BBS against the floor of reading its input once.
#
#   tools/benchmark.sh [RUNS]        (default 7 runs of each)
#
# Builds the program in Release, writes the largest BBS into a temporary folder, runs the
# program there headless RUNS times and, interleaved with those runs, the floor: one cat of
# every input file to /dev/null. Prints the median of each, the ratio run / floor, the peak
# resident memory of the runs, and the cost of starting a process at all.
# Environment: BUILD_DIR (default build-release in the repository), TNET_ENTRIES (TNET
# entries among the 101 of the control file, 1 to 98; default 26, the four kinds in about
# equal numbers).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
build=${BUILD_DIR:-$repo/build-release}
tnet_entries=${TNET_ENTRIES:-26}

work=$(mktemp -d "${TMPDIR:-/tmp}/echogrid-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The build's output is shown only when it fails.
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DECHOGRID_TESTS=OFF &&
       cmake --build "$build" -j"$(nproc)" --target echogrid make_large_bbs
     } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
bbs=$work/bbs
"$build/make_large_bbs" "$bbs" "$tnet_entries"

# A small launcher times one command and gives its peak resident memory. It is needed
# because a process counts the memory of the process it was forked from: a child of
# python3 would show python3's memory.
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
cat >"$work/measure.cpp" <<'CPP'
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

// measure COMMAND...: runs the command with its output to /dev/null and prints the wall
// seconds and the peak resident KiB; the exit status is the command's.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 127;
  clock_gettime(CLOCK_MONOTONIC, &end);
  double seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
  std::printf("%.6f %ld\n", seconds, usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
CPP
"$compiler" -O2 -o "$work/measure" "$work/measure.cpp"

python3 - "$bbs" "$build/echogrid" "$runs" "$tnet_entries" "$work/measure" <<'PYTHON'
import os
import statistics
import subprocess
import sys
import time

folder, program, runs, tnet_entries, measure = sys.argv[1:6]
runs = int(runs)
inputs = sorted(name for name in os.listdir(folder))
input_bytes = sum(os.path.getsize(os.path.join(folder, name)) for name in inputs)


def timed(command):
    """Wall seconds and peak resident KiB of one run of the command in the BBS folder."""
    done = subprocess.run([measure] + command, cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"benchmark: {command[0]} ended with status {done.returncode}")
    seconds, peak = done.stdout.split()
    return float(seconds), int(peak)


run_command = [program]
floor_command = ["cat"] + inputs  # the launcher sends cat's output to /dev/null
start_command = ["cat", "/dev/null"]

# A first run of each warms the page cache and writes ECHOGRID.RPT. The folder is then left
# alone for a few seconds, as a BBS's folder is between its changes.
timed(run_command)
timed(floor_command)
time.sleep(3.5)

run_times, floor_times, start_times, peaks = [], [], [], []
for _ in range(runs):
    seconds, peak = timed(run_command)
    run_times.append(seconds)
    peaks.append(peak)
    floor_times.append(timed(floor_command)[0])
    start_times.append(timed(start_command)[0])

# Runs in a folder changed just before: every lookup of a name then lists the folder.
changed_times = []
for _ in range(runs):
    os.utime(folder)
    changed_times.append(timed(run_command)[0])

run = statistics.median(run_times)
floor = statistics.median(floor_times)
report = os.path.join(folder, "ECHOGRID.RPT")
with open(report, "rb") as file:
    report_lines = file.read().count(b"\r\n")

print(f"largest BBS: {len(inputs)} input files, {input_bytes / 2**20:.1f} MiB, "
      f"{tnet_entries} TNET entries of 101; report {report_lines} lines")
print(f"cores: {os.cpu_count()}, runs: {runs} of each")
print(f"median run:   {run * 1000:8.1f} ms  (headless echogrid)")
print(f"median floor: {floor * 1000:8.1f} ms  (cat of every input file to /dev/null)")
print(f"ratio run / floor: {run / floor:.2f}")
print(f"peak resident memory of the run: {max(peaks) / 1024:.1f} MiB")
print(f"starting a process (cat /dev/null): {statistics.median(start_times) * 1000:.1f} ms")
print(f"median run in a folder changed just before: "
      f"{statistics.median(changed_times) * 1000:.1f} ms "
      f"(ratio {statistics.median(changed_times) / floor:.2f})")
PYTHON
