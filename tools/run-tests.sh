#!/usr/bin/env bash
# Runs the stages of `make test` one after another, each to its end even when
# one before it failed, and closes with one summary of them all: per stage the
# programs and the test cases run, failed and skipped, with the reasons of the
# skips and the names of what failed. Exits non-zero when any stage failed.
#
#   tools/run-tests.sh STAGE:BUILD-DIR ...
#   tools/run-tests.sh --summarize BUILD-DIR/Testing/Temporary/LastTest.log CTEST-OUTPUT
#
# STAGE is normal, sanitize, fuzz or tsan: the make target test-STAGE, whose
# tests ran in BUILD-DIR. The last line is "N passed, N failed, N skipped"
# over the test programs of every stage, the line CI reads.
set -u
cd "$(dirname "$0")/.." || exit 2
make=${MAKE:-make}

declare -A title=([normal]="normal build" [sanitize]="AddressSanitizer and UBSan"
                  [fuzz]="fuzzing" [tsan]="ThreadSanitizer")
declare -A knob=([sanitize]=SANITIZE [fuzz]=FUZZ [tsan]=TSAN)

# The summary of one ctest run, from its Testing/Temporary/LastTest.log and
# what ctest printed: the counts on the first line ("programs P F S cases P F
# S"), then one line per failed program and per reason something was skipped.
# ctest 3.25 logs "Test Passed." for a program that ends with its skip code;
# only its printed line "N/M Test #K: NAME ...***Skipped" tells the two apart.
ctest_summary() {
  awk -v printed="$2" '
    BEGIN {
      while ((getline line < printed) > 0)
        if (line ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: [^ ]+ .*\*\*\*Skipped/) {
          sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line); sub(/ .*/, "", line)
          skipped_by_ctest[line] = 1
        }
    }
    function flush_case_skip() {
      if (pending_reason != "") {
        n = ++case_skips[pending_reason]
        if (n == 1) example[pending_reason] = pending_case
        pending_reason = ""
      }
    }
    /^[0-9]+\/[0-9]+ Test: / { name = $3; out = 0; last = ""; in_skip = 0; next }
    /^Output:$/ { out = 1; getline; next }
    /^<end of output>$/ { out = 0; next }
    out {
      line = $0
      if (line !~ /^[[:space:]]*$/) last = line
      # GoogleTest: "file:line: Skipped", the reason on the lines after it.
      if (line ~ /: Skipped$/) { in_skip = 1; pending_reason = ""; next }
      if (in_skip) {
        if (line ~ /^\[  SKIPPED \] /) {
          in_skip = 0
          c = line; sub(/^\[  SKIPPED \] /, "", c); sub(/ \([0-9]+ ms\)$/, "", c)
          pending_case = name ": " c
          if (pending_reason == "") pending_reason = "(no reason given)"
          flush_case_skip()
        } else if (line !~ /^[[:space:]]*$/ && pending_reason == "") pending_reason = line
        next
      }
      if (line ~ /^\[==========\] [0-9]+ tests? from .* ran\./) { split(line, w, " "); cases_run += w[2] }
      else if (line ~ /^\[  FAILED  \] [0-9]+ tests?, listed below:/) { split(line, w, " "); cases_failed += w[4] }
      else if (line ~ /^\[  SKIPPED \] [0-9]+ tests?, listed below:/) { split(line, w, " "); cases_skipped += w[4] }
      # Qt Test and Qt Quick Test.
      else if (line ~ /^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/) {
        split(line, w, /[ ,]+/)
        cases_run += w[2] + w[4] + w[6]; cases_failed += w[4]; cases_skipped += w[6]
      } else if (line ~ /^SKIP   : /) {
        c = line; sub(/^SKIP   : /, "", c)
        r = ""
        if (match(c, /^[^ (]+\([^)]*\)/)) { r = substr(c, RLENGTH + 2); c = substr(c, 1, RLENGTH) }
        if (r == "") r = "(no reason given)"
        pending_reason = r; pending_case = name ": " c; flush_case_skip()
      }
      next
    }
    /^Test Passed\.$/ || /^Test Pass Reason:$/ {
      if (name in skipped_by_ctest) { skipped++; skips[name] = last } else passed++
      next
    }
    /^Test Failed/ || /^Test Not Run/ || /^Test Timeout/ || /^Test Exception/ ||
    /^\*\*\*Timeout/ || /^Test Could not find/ {
      failed++; failures[name] = 1; next
    }
    END {
      printf "programs %d %d %d cases %d %d %d\n", passed, failed, skipped,
             cases_run - cases_failed - cases_skipped, cases_failed, cases_skipped
      for (f in failures) printf "  failed: %s\n", f
      for (s in skips) printf "  skipped program %s: %s\n", s, (skips[s] == "" ? "(no reason given)" : skips[s])
      for (r in case_skips)
        printf "  skipped %d case%s: %s (first %s)\n", case_skips[r], (case_skips[r] == 1 ? "" : "s"), r, example[r]
    }' "$1"
}

# The summary of the fuzz stage, from tools/run-fuzzers.sh's lines.
fuzz_summary() {
  awk '
    /^fuzz [^ ]+: ok, / { passed++; runs += $4; next }
    /^fuzz [^ ]+: FAILED/ { failed++; name = $2; sub(/:$/, "", name); failures[name] = 1; next }
    END {
      printf "programs %d %d 0 runs %d\n", passed, failed, runs
      for (f in failures) printf "  failed: %s\n", f
    }' "$1"
}

# tools/run-tests.sh --summarize LASTTEST-LOG CTEST-OUTPUT: that summary alone
# (its test).
if [ "${1:-}" = --summarize ]; then
  ctest_summary "$2" "$3"
  exit
fi

declare -A status result
order=()
for arg in "$@"; do
  stage=${arg%%:*}
  dir=${arg#*:}
  order+=("$stage")
  mkdir -p "$dir"
  log=$dir/test-stage.log
  echo "=== make test: ${title[$stage]:-$stage} ($dir)"
  start=$(date +%s)
  "$make" --no-print-directory "test-$stage" 2>&1 | tee "$log"
  status[$stage]=${PIPESTATUS[0]}
  if [ "$stage" = fuzz ]; then
    result[$stage]=$(fuzz_summary "$log")
  elif [ -f "$dir/Testing/Temporary/LastTest.log" ] &&
       [ "$(stat -c %Y "$dir/Testing/Temporary/LastTest.log")" -ge "$start" ]; then
    result[$stage]=$(ctest_summary "$dir/Testing/Temporary/LastTest.log" "$log")
  else
    result[$stage]=""
  fi
done

echo
echo "=== Summary of make test"
total_passed=0 total_failed=0 total_skipped=0 failed_stages=0
for stage in normal sanitize fuzz tsan; do
  found=0
  for s in "${order[@]}"; do [ "$s" = "$stage" ] && found=1; done
  if [ $found -eq 0 ]; then
    echo "${title[$stage]}: left out (${knob[$stage]:-}=0)"
    continue
  fi
  verdict=passed
  [ "${status[$stage]}" -ne 0 ] && verdict=FAILED && failed_stages=$((failed_stages + 1))
  counts=$(printf '%s\n' "${result[$stage]}" | head -n 1)
  if [ -z "$counts" ]; then
    echo "${title[$stage]}: $verdict: no tests ran (the build or its set-up failed; see above)"
    [ "${status[$stage]}" -ne 0 ] && total_failed=$((total_failed + 1))
    continue
  fi
  read -r _ p f s kind cp cf cs <<<"$counts"
  if [ "$kind" = runs ]; then
    cases="$cp inputs run"
  else
    cases="cases $((cp + cf + cs)) run: $cp passed, $cf failed, $cs skipped"
  fi
  echo "${title[$stage]}: $verdict: programs $((p + f + s)) run: $p passed, $f failed, $s skipped; $cases"
  printf '%s\n' "${result[$stage]}" | tail -n +2 | sort
  # A stage that failed without a failing program (its build, say) counts once.
  [ "${status[$stage]}" -ne 0 ] && [ "$f" -eq 0 ] && f=1
  total_passed=$((total_passed + p)) total_failed=$((total_failed + f))
  total_skipped=$((total_skipped + s))
done
echo "$total_passed passed, $total_failed failed, $total_skipped skipped"
[ $failed_stages -eq 0 ]
