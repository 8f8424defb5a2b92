#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (cmake -DCORVANE_FUZZ=ON) at
# once, each for the given number of seconds. A target only decodes the bytes
# it is given and opens no socket, so it runs without the namespace harness,
# also where no namespace can be made. Each starts from its saved inputs in
# tests/fuzz/corpus/<name>/ and tests/fuzz/regressions/<name>/ and writes what
# it finds under BUILD-DIR/fuzz-runs/<name>/ only. Fails when any target
# reports a crash, a failed check, a leak, a time-out or running out of memory.
#
#   tools/run-fuzzers.sh [--merge] BUILD-DIR SECONDS
#
# --merge: afterwards, add the new inputs that reach more code to
# tests/fuzz/corpus/<name>/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")

merge=0
if [ "${1:-}" = --merge ]; then
  merge=1
  shift
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--merge] BUILD-DIR SECONDS" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2

shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz" >&2
  exit 2
fi

options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1)
names=()
pids=()
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  work=$build/fuzz-runs/$name
  rm -rf "$work/artifacts"
  mkdir -p "$work/corpus" "$work/artifacts"
  "$target" "${options[@]}" -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$repo/tests/fuzz/corpus/$name" "$repo/tests/fuzz/regressions/$name" \
    >"$work/log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  work=$build/fuzz-runs/$name
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    echo "fuzz $name: ok, ${runs:-?} runs in ${seconds}s"
  else
    failed=1
    echo "fuzz $name: FAILED; log $work/log, inputs:" "$work"/artifacts/*
    grep -E -m 12 'ERROR|check failed|SUMMARY|#0 |#1 |#2 |#3 ' "$work/log" | sed 's/^/    /'
  fi
done

if [ $merge -eq 1 ] && [ $failed -eq 0 ]; then
  for target in "${targets[@]}"; do
    name=${target##*/fuzz_}
    work=$build/fuzz-runs/$name
    before=$(ls "$repo/tests/fuzz/corpus/$name" | wc -l)
    "$target" -merge=1 -rss_limit_mb=2048 -timeout=20 \
      "$repo/tests/fuzz/corpus/$name" "$work/corpus" >"$work/merge.log" 2>&1 || {
      echo "fuzz $name: merge FAILED; log $work/merge.log"
      failed=1
      continue
    }
    after=$(ls "$repo/tests/fuzz/corpus/$name" | wc -l)
    echo "fuzz $name: $((after - before)) inputs added to tests/fuzz/corpus/$name"
  done
fi
exit $failed
