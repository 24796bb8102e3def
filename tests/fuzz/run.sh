#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a set time, all at once.
#   tests/fuzz/run.sh BUILD_DIR SECONDS TARGET...
# New inputs go to BUILD_DIR/fuzz/<target>/corpus (the seeds in the repository
# stay as they are); a crash input lands in BUILD_DIR/fuzz/<target>/ and fails
# the run: copy it to tests/fuzz/crashes/<target>/ once it is mended.
set -uo pipefail
build=$1 seconds=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
pids=()
for t in "$@"; do
  work=$build/fuzz/$t
  mkdir -p "$work/corpus"
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$src/corpus/$t" "$src/crashes/$t" \
    >"$work/log" 2>&1 &
  pids+=($!)
done
failed=0
i=0
for t in "$@"; do
  wait "${pids[$i]}"
  rc=$?
  i=$((i + 1))
  work=$build/fuzz/$t
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$')
  secs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/log" | grep -o 'in [0-9]*' | grep -o '[0-9]*')
  crashes=$(ls "$work" | grep -cE '^(crash|leak|timeout|oom)-' || true)
  if [ "$rc" -eq 0 ] && [ "$crashes" -eq 0 ]; then
    echo "fuzz_$t: ${runs:-?} runs in ${secs:-?} s, no crash (corpus $(ls "$work/corpus" | wc -l) inputs)"
  else
    echo "fuzz_$t: FAILED (status $rc, $crashes crash inputs in $work); see $work/log"
    failed=1
  fi
done
exit $failed
