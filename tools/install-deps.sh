#!/usr/bin/env bash
# Installs whatever Debian packages of the named sections of
# tools/debian-packages.txt are missing: "program" for building and running
# corvane, "tests" for everything else. A package's installation starts no
# service, and a service it enables is disabled again: the tests start the
# servers they need themselves, inside their namespaces.
#
#   tools/install-deps.sh [--list] SECTION...
#
# --list: print the packages of the sections, one a line, and nothing else.
# CORVANE_POLICY_RC_D: where policy-rc.d goes instead (for its test).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--list] SECTION..." >&2; exit 2; }
packages=$(awk -v sections=" $* " '
  /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); known[section] = 1; next }
  /^[[:space:]]*(#|$)/ { next }
  index(sections, " " section " ") { print $1 }
  END {
    n = split(sections, asked, " ")
    for (i = 1; i <= n; i++)
      if (!(asked[i] in known)) { print "no section [" asked[i] "]" > "/dev/stderr"; exit 2 }
  }' "$here/debian-packages.txt")
mapfile -t wanted <<<"$packages"
if [ $list -eq 1 ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"

if [ "$(id -u)" -ne 0 ]; then
  # sudo without a password, or with one typed at a terminal; else the command
  # to run as root, which installs the same way.
  if command -v sudo >/dev/null &&
     { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    exec sudo bash "$here/install-deps.sh" "$@"
  fi
  echo "Installing packages needs root, and sudo cannot be used here; as root, run:" >&2
  printf '  bash %q' "$here/install-deps.sh" >&2
  printf ' %q' "$@" >&2
  echo >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# A policy-rc.d that refuses every start keeps a server package's own start
# script from running while it is installed; one already there is left as is.
policy=${CORVANE_POLICY_RC_D:-/usr/sbin/policy-rc.d}
own_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' >"$policy"
  chmod 0755 "$policy"
  own_policy=1
fi
trap '[ $own_policy -eq 0 ] || rm -f "$policy"' EXIT
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
# What they enabled to start at boot, such as bind9's named, is disabled again.
if command -v systemctl >/dev/null; then
  mapfile -t units < <(dpkg-query -L "${missing[@]}" 2>/dev/null |
                       grep -E '^(/usr)?/lib/systemd/system/[^/]+\.(service|socket|timer)$' |
                       xargs -r -n 1 basename | sort -u)
  for unit in "${units[@]}"; do
    if systemctl is-enabled --quiet "$unit" 2>/dev/null; then
      echo "Disabling $unit, which the installation enabled; the tests start their own."
      systemctl disable --quiet "$unit" || true
      if systemctl is-active --quiet "$unit" 2>/dev/null; then systemctl stop "$unit" || true; fi
    fi
  done
fi
