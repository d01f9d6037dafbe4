#!/usr/bin/env bash
# Fuzzes every target for SECONDS: configures a clang build with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, builds the targets, writes their seed corpora and runs all
# targets at once, one job each. Then prints each target's executions per second and the
# coverage it reached (cov: edges, ft: features), and lists any finding.
#   tools/fuzz.sh SECONDS        (build folder: build-fuzz, or $ECHOGRID_FUZZ_BUILD)
set -euo pipefail
seconds=${1:?usage: tools/fuzz.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ECHOGRID_FUZZ_BUILD:-$root/build-fuzz}
targets=(makewild confdesc wildmail gomail postlink tnet tomcat control_file string_table
         whole_run)

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
  missing+=(libclang-rt-14-dev)
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DECHOGRID_FUZZ=ON -DECHOGRID_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_seeds "${targets[@]/%/_fuzz}"
"$build/fuzz/fuzz_seeds" "$build/seeds"

run="$build/fuzz-run"
mkdir -p "$run"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$run/corpus/$target" "$run/findings/$target"
  "$build/fuzz/${target}_fuzz" "$run/corpus/$target" "$build/seeds/$target" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$run/findings/$target/" >"$run/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-14s %12s %10s %8s %8s %9s  %s\n' target runs exec/s cov ft corpus findings
for target in "${targets[@]}"; do
  log="$run/$target.log"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  [ -n "$done_line" ] || done_line=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  field() { sed -nE "s/.* $1: ([^ ]+).*/\\1/p" <<<"$done_line"; }
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log")
  rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+).*/\1/p' "$log")
  findings=$(find "$run/findings/$target" -type f | wc -l)
  printf '%-14s %12s %10s %8s %8s %9s  %s\n' "$target" "${runs:-?}" "${rate:-?}" \
    "$(field cov)" "$(field ft)" "$(field corp)" "$findings"
  if [ "$findings" -gt 0 ]; then
    status=1
    find "$run/findings/$target" -type f -printf '    %p\n'
  fi
done
echo "logs and corpora: $run"
exit "$status"
