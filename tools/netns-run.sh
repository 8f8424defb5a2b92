#!/usr/bin/env bash
# Runs one test program in network and mount namespaces of its own: only
# loopback exists there, unprivileged ICMP sockets are allowed, /etc/hosts and
# /etc/resolv.conf are replaced so that no name lookup can leave the box, /run
# is a fresh tmpfs (so `ip netns add` works for an ordinary user too, and no
# runtime file of the machine is seen), and home, runtime and temporary
# folders are private, on that tmpfs: they go with the namespaces, so nothing
# a test writes there is left behind, even when it is killed. An ordinary user
# gets the namespaces through a user namespace that maps them to root.
#
# Where the namespaces cannot be made, the program does not run at all: the
# harness says why and exits 77, which ctest counts as skipped.
#
#   tools/netns-run.sh PROGRAM [ARGS...]
set -u

readonly kSkip=77
readonly kInside=--corvane-inside-namespace

# Prints one line of outside text (an error from a tool) with its control
# characters taken out, so that it cannot drive the terminal.
plain() {
  printf '%s' "$*" | tr '\n\t' '  ' | tr -d '\000-\037\177'
}

skip() {
  printf 'SKIPPED %s: %s\n' "$(plain "${program:-program}")" "$(plain "$1")"
  exit $kSkip
}

if [ "${1:-}" != "$kInside" ]; then
  program=${1:-}
  [ $# -gt 0 ] || { echo "usage: $0 PROGRAM [ARGS...]" >&2; exit 2; }
  # The inner run checks that its network namespace is not this one, so that
  # a caller that passes the inner marker by hand cannot make it run here.
  own_net=$(readlink /proc/self/ns/net)
  if [ "$(id -u)" -eq 0 ]; then
    tries=("unshare --net --mount" "unshare --map-root-user --net --mount")
  else
    tries=("unshare --map-root-user --net --mount")
  fi
  why=
  for try in "${tries[@]}"; do
    read -r -a ns <<<"$try"
    if out=$("${ns[@]}" true 2>&1); then
      exec "${ns[@]}" "$0" "$kInside" "$own_net" "$@"
    fi
    why="${why:+$why; }${try}: ${out:-failed}"
  done
  skip "no network namespace can be made here as $(id -un 2>/dev/null || id -u) (${why}); nothing runs on this machine's own network"
fi

# ---- Inside the new namespaces ----
host_net=$2
shift 2
program=$1
[ "$(readlink /proc/self/ns/net)" != "$host_net" ] ||
  skip "the harness is not in a network namespace of its own"

# Nothing mounted here reaches the machine's mount table.
mount --make-rprivate / || skip "the mount namespace cannot be made private"

# A /run of its own: `ip netns add` makes /run/netns and its files there, which
# an ordinary user cannot do in the machine's root-owned /run. It holds the
# program's home and temporary folders too.
mount -t tmpfs -o mode=0755,size=25% corvane-run /run ||
  skip "no private /run can be mounted"
mkdir -m 0755 /run/netns /run/systemd /run/user
mkdir -m 1777 /run/lock
ln -s /dev/shm /run/shm
# ip(8) keeps its namespaces under /var/run, which is normally a link to /run.
if [ "$(readlink -f /var/run)" != /run ] && [ -d /var/run ]; then
  mount --bind /run /var/run || skip "no private /var/run can be mounted"
fi

ip link set lo up || skip "loopback cannot be brought up"
# CORVANE_TEST_PING_SOCKETS=refused: refused as on a stock Debian, so the ICMP
# senders take their raw-socket mode (this namespace keeps CAP_NET_RAW). A new
# network namespace starts refused; a user namespace maps only the one group,
# so there the widest range allowed is that group. Debian keeps sysctl in
# /usr/sbin, which is not on an ordinary user's PATH.
if ! sysctl=$(PATH=$PATH:/usr/sbin:/sbin command -v sysctl); then
  echo "netns-run: sysctl is missing (Debian package procps): ping sockets stay refused" >&2
elif [ "${CORVANE_TEST_PING_SOCKETS:-}" != refused ] &&
     ! "$sysctl" -qw net.ipv4.ping_group_range="0 2147483647" 2>/dev/null &&
     ! out=$("$sysctl" -qw net.ipv4.ping_group_range="0 0" 2>&1); then
  echo "netns-run: ping sockets stay refused: $(plain "$out")" >&2
fi

scratch=/run/corvane
mkdir -m 0755 "$scratch" "$scratch/etc"
printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$scratch/etc/hosts"
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' >"$scratch/etc/resolv.conf"
printf 'hosts: files dns\n' >"$scratch/etc/nsswitch.conf"
for f in hosts resolv.conf nsswitch.conf; do
  mount --bind "$scratch/etc/$f" "/etc/$f" || skip "/etc/$f cannot be replaced"
done
# Private folders for settings, history, locks, sockets and temporary files:
# nothing a test writes reaches the real home or /tmp, and Qt finds a runtime
# folder that is its own.
home=$scratch/home
mkdir -m 0700 "$home" "$home/runtime" "$home/config" "$home/data" "$home/cache"
mkdir -m 1777 "$scratch/tmp"
export CORVANE_TEST_NETNS=1 CORVANE_TEST_SCRATCH="$scratch/etc" TMPDIR="$scratch/tmp"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" \
       XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
exec "$@"
