#!/bin/sh
# tools/run-fuzzers.sh where no namespace can be made (an unshare(1) that
# always fails comes first on PATH): a fuzz target opens no socket, so it runs
# all the same, and its result is the target's own.
# Usage: run_fuzzers_test.sh REPO
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build/tests/fuzz"
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' \
  >"$work/bin/unshare"
printf '#!/bin/sh\necho "stat::number_of_executed_units: 42"\n' >"$work/build/tests/fuzz/fuzz_good"
printf '#!/bin/sh\necho "==1==ERROR: libFuzzer: deadly signal"\nexit 1\n' \
  >"$work/build/tests/fuzz/fuzz_bad"
chmod +x "$work/bin/unshare" "$work/build/tests/fuzz/fuzz_good" "$work/build/tests/fuzz/fuzz_bad"
got=$(PATH="$work/bin:$PATH" bash "$1/tools/run-fuzzers.sh" "$work/build" 1 | grep '^fuzz ' | sort)

want="fuzz bad: FAILED; log $work/build/fuzz-runs/bad/log, inputs:
fuzz good: ok, 42 runs in 1s"
[ "$got" = "$want" ] && exit 0
printf 'run-fuzzers.sh differs:\n--- got\n%s\n--- want\n%s\n' "$got" "$want"
exit 1
