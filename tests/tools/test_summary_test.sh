#!/bin/sh
# The summary of `make test` read from what Debian 12's ctest wrote for each
# kind of program (tests/tools/make_ctest_fixture.sh made the two logs):
# GoogleTest with skipped and failed cases, a program that ends with the skip
# code and one whose output ctest takes for a skip, Qt Test with a skipped data
# row whose name has a space.
# Usage: test_summary_test.sh REPO
set -u
got=$(bash "$1/tools/run-tests.sh" --summarize "$1/tests/tools/last_test.log" \
  "$1/tests/tools/ctest_output.log" | sort)
want=$(sort <<'END'
programs 1 1 2 cases 4 1 3
  failed: net.x
  skipped program net.y: SKIPPED y: no network namespace can be made here: unshare failed
  skipped program net.w: Skipping: no display
  skipped 1 case: no display here (first app.z: Z::b(row one))
  skipped 2 cases: needs root: no CAP_NET_ADMIN (first net.x: A.B)
END
)
[ "$got" = "$want" ] && exit 0
printf 'summary differs:\n--- got\n%s\n--- want\n%s\n' "$got" "$want"
exit 1
