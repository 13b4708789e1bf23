#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz, in build/fuzz) and runs them side by side for a fixed
# number of seconds each, from the committed seeds and the corpus earlier runs grew. A fault
# or a disagreement fails the run; the input that caused it is left in build/fuzz/crashes/.
# Usage: tests/fuzz/run.sh [seconds] [target...]   (default: 20 seconds, every target)
# JOBS sets the build's parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings decoders matcher byte_search)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"

dictionary() {
  case "$1" in
    settings) echo tests/fuzz/settings.dict ;;
    *) echo tests/fuzz/text.dict ;;
  esac
}

out=build/fuzz/fuzz-runs
mkdir -p "$out" build/fuzz/crashes
pids=()
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  # The grown corpus comes first: libFuzzer adds new inputs to the first folder only.
  build/fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 \
    -dict="$(dictionary "$target")" -artifact_prefix="build/fuzz/crashes/$target-" \
    -print_final_stats=1 "$corpus" "tests/fuzz/seeds/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$out/$target.log
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1 || true)
    echo "fuzz_$target: ${runs:-?} runs, $cov, no fault"
  else
    failed=1
    echo "fuzz_$target FAILED; its log is $log:" >&2
    grep -E 'fuzz check failed|ERROR:|SUMMARY:|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    echo "rerun the input with: build/fuzz/tests/fuzz/fuzz_$target <file written above>" >&2
  fi
done
exit $failed
