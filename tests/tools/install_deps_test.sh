#!/bin/sh
# tools/install-deps.sh with stand-ins for the system's tools: `run` asks for
# the program's packages only; an ordinary user whom sudo asks for a password
# (and no terminal to type it) is told what to run as root; as root, no
# service starts during the installation and one it enabled is disabled.
# Usage: install_deps_test.sh REPO
set -u
script=$(cd "$1" && pwd)/tools/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { printf 'FAILED: %s\n' "$*"; failed=1; }

# The program's packages: none that only the tests, fuzzing or benchmarks use.
program=$(bash "$script" --list program) || fail "no [program] section"
for p in clang libclang-rt-14-dev bind9 nmap xvfb imagemagick libgtest-dev libbenchmark-dev; do
  printf '%s\n' "$program" | grep -qx "$p" && fail "[program] lists $p"
  bash "$script" --list program tests | grep -qx "$p" || fail "$p is in no section"
done
printf '%s\n' "$program" | grep -qx qt6-declarative-dev || fail "[program] lacks qt6-declarative-dev"

# Stand-ins: every package is missing; `id -u` is $FAKE_UID; sudo wants a
# password; apt-get and systemctl note their calls in $work/calls.
mkdir "$work/bin"
cat >"$work/bin/id" <<'END'
#!/bin/sh
if [ "$1" = -u ]; then echo "$FAKE_UID"; else echo tester; fi
END
cat >"$work/bin/dpkg-query" <<'END'
#!/bin/sh
[ "$1" = -L ] || exit 1
case " $* " in *" bind9 "*) echo /lib/systemd/system/named.service ;; esac
END
cat >"$work/bin/sudo" <<'END'
#!/bin/sh
echo "sudo: a password is required" >&2
exit 1
END
cat >"$work/bin/apt-get" <<'END'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
if [ "$1" = install ]; then "$CORVANE_POLICY_RC_D" named start; echo "policy-rc.d: $?" >>"$CALLS"; fi
END
cat >"$work/bin/systemctl" <<'END'
#!/bin/sh
echo "systemctl $*" >>"$CALLS"
[ "$1" = is-enabled ]
END
chmod +x "$work"/bin/*
export CALLS="$work/calls" CORVANE_POLICY_RC_D="$work/policy-rc.d"

out=$(PATH="$work/bin:$PATH" FAKE_UID=1000 bash "$script" program tests 2>&1 </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "ordinary user without sudo rights: exit $rc"
printf '%s\n' "$out" | grep -q "as root, run:" || fail "no command to run as root: $out"
printf '%s\n' "$out" | grep -qF "bash $script program tests" ||
  fail "not the command to run as root: $out"
[ ! -e "$CALLS" ] || fail "apt-get ran for an ordinary user: $(cat "$CALLS")"

out=$(PATH="$work/bin:$PATH" FAKE_UID=0 bash "$script" tests 2>&1 </dev/null) || fail "as root: $out"
grep -q '^apt-get install .* bind9 ' "$CALLS" || fail "bind9 not installed: $(cat "$CALLS")"
grep -qx 'policy-rc.d: 101' "$CALLS" || fail "services could start while installing: $(cat "$CALLS")"
grep -qx 'systemctl disable --quiet named.service' "$CALLS" ||
  fail "named left enabled: $(cat "$CALLS")"
[ ! -e "$CORVANE_POLICY_RC_D" ] || fail "policy-rc.d left behind"
exit $failed
