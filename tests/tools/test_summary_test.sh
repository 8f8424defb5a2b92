#!/bin/sh
# The summary of `make test` read from a ctest log that holds each kind of
# program: GoogleTest with skipped and failed cases, a program skipped as a
# whole, Qt Test with a skipped data row whose name has a space.
# Usage: test_summary_test.sh REPO
set -u
got=$(bash "$1/tools/run-tests.sh" --summarize "$1/tests/tools/last_test.log" | sort)
want=$(sort <<'END'
programs 1 1 1 cases 1 1 3
  failed: net.x
  skipped program net.y: netns-run: no network namespace can be made here: unshare failed
  skipped 1 case: no display here (first app.z: corvane::Z::b(row one))
  skipped 2 cases: needs root: no CAP_NET_ADMIN (first net.x: A.B)
END
)
[ "$got" = "$want" ] && exit 0
printf 'summary differs:\n--- got\n%s\n--- want\n%s\n' "$got" "$want"
exit 1
