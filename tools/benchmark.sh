#!/usr/bin/env bash
# Measures ECHOGRID headless against the floor of reading its input once, in these figures:
#
#   tools/benchmark.sh [RUNS]        (default 7 runs of each)
#
# 1. the largest BBS (26 TNET entries): run / cat of every input file;
# 2. the TNET-heavy BBS (98 TNET entries): run / cat of every input file;
# 3. the largest BBS in a live folder: 10,000 unrelated files beside it and the folder
#    touched just before each run, against the plain largest BBS;
# 4. the largest BBS with --claims claims.csv (the claims table, about 127,000 rows) against
#    the same run without it;
# 5. the system calls of one run on the largest BBS (strace -c -f, where strace is there);
# 6. the largest BBS with --html page.html (the grid page) against the run with --claims;
# 7. the largest BBS's grid page (--html) in headless Chromium: how soon it is ready and how
#    long a filter takes (tools/page_benchmark.py, where chromium is there).
# Runs of each pair are interleaved; each figure is a median. Also prints the peak resident
# memory of the runs and the cost of starting a process at all.
# Environment: BUILD_DIR (default build-release in the repository).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
build=${BUILD_DIR:-$repo/build-release}

work=$(mktemp -d "${TMPDIR:-/tmp}/echogrid-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The build's output is shown only when it fails.
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DECHOGRID_TESTS=OFF &&
       cmake --build "$build" -j"$(nproc)" --target echogrid make_large_bbs
     } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
"$build/make_large_bbs" "$work/largest" 26
"$build/make_large_bbs" "$work/heavy" 98
"$build/make_large_bbs" "$work/live" 26
python3 - "$work/live" <<'PYTHON'
import os, sys
for n in range(10000):  # message bases and file areas of a running BBS
    with open(os.path.join(sys.argv[1], f"MSG{n:05d}.BBS"), "wb") as file:
        file.write(b"x" * (n % 64))
PYTHON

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

python3 - "$work" "$build/echogrid" "$runs" "$work/measure" <<'PYTHON'
import os
import shutil
import statistics
import subprocess
import sys
import time

work, program, runs, measure = sys.argv[1:5]
runs = int(runs)


def inputs(folder):
    """The files the run reads: all but its output and the unrelated files of a live folder."""
    return sorted(name for name in os.listdir(folder)
                  if name not in ("ECHOGRID.RPT", "claims.csv", "page.html") and not name.startswith("MSG"))


def timed(folder, command):
    """Wall seconds and peak resident KiB of one run of the command in the folder."""
    done = subprocess.run([measure] + command, cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"benchmark: {command[0]} ended with status {done.returncode}")
    seconds, peak = done.stdout.split()
    return float(seconds), int(peak)


def pair(first, second, before_first=None):
    """Medians of interleaved runs of two (folder, command) pairs, after one warm-up each."""
    timed(*first)
    timed(*second)
    time.sleep(3.5)  # the folders are left alone for a while, as a quiet BBS's folder is
    a, b, peaks = [], [], []
    for _ in range(runs):
        if before_first:
            before_first()
        seconds, peak = timed(*first)
        a.append(seconds)
        peaks.append(peak)
        b.append(timed(*second)[0])
    return statistics.median(a), statistics.median(b), max(peaks)


def mib(folder):
    return sum(os.path.getsize(os.path.join(folder, n)) for n in inputs(folder)) / 2**20


largest, heavy, live = (os.path.join(work, n) for n in ("largest", "heavy", "live"))
rows = []
for name, folder in (("largest BBS", largest), ("TNET-heavy BBS", heavy)):
    run, floor, peak = pair((folder, [program]), (folder, ["cat"] + inputs(folder)))
    rows.append((name, f"{len(inputs(folder))} files, {mib(folder):.1f} MiB", run, floor,
                 "cat", peak))
run, plain, peak = pair((live, [program]), (largest, [program]), lambda: os.utime(live))
rows.append(("live folder", "largest + 10,000 files, touched", run, plain, "plain largest",
             peak))
run, plain, peak = pair((largest, [program, "--claims", "claims.csv"]), (largest, [program]))
with open(os.path.join(largest, "claims.csv"), "rb") as file:
    claim_rows = file.read().count(b"\r\n") - 1
rows.append(("with --claims", f"largest, a table of {claim_rows} rows", run, plain, "without",
             peak))
run, claimed, peak = pair((largest, [program, "--html", "page.html"]),
                          (largest, [program, "--claims", "claims.csv"]))
page_mib = os.path.getsize(os.path.join(largest, "page.html")) / 2**20
rows.append(("with --html", f"largest, a page of {page_mib:.1f} MiB", run, claimed, "--claims",
             peak))
start = statistics.median(timed(work, ["cat", "/dev/null"])[0] for _ in range(runs))

print(f"cores: {os.cpu_count()}, load: {' '.join(f'{x:.2f}' for x in os.getloadavg())}, "
      f"runs: {runs} of each, interleaved")
print(f"{'case':<16} {'input':<34} {'run ms':>8} {'against':>14} {'ms':>8} {'ratio':>6} "
      f"{'peak MiB':>9}")
for name, what, run, other, against, peak in rows:
    print(f"{name:<16} {what:<34} {run * 1000:8.1f} {against:>14} {other * 1000:8.1f} "
          f"{run / other:6.2f} {peak / 1024:9.1f}")
print(f"starting a process (cat /dev/null): {start * 1000:.1f} ms")

if shutil.which("strace"):
    trace = os.path.join(work, "strace.txt")
    subprocess.run(["strace", "-c", "-f", "-o", trace, program], cwd=largest,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    with open(trace) as file:
        lines = file.read().splitlines()
    total = next(line for line in lines if line.rstrip().endswith("total"))
    calls = int(total.split()[3])
    print(f"system calls of one run on the largest BBS: {calls}")
    for line in lines[2:8]:
        print("  " + line.strip())
else:
    print("system calls: strace is not installed")
PYTHON

if command -v chromium >/dev/null 2>&1; then
  (cd "$work/largest" && "$build/echogrid" --html page.html </dev/null >/dev/null)
  python3 "$repo/tools/page_benchmark.py" "$work/largest/page.html" "$runs"
else
  echo "grid page: chromium is not installed"
fi
