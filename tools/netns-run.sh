#!/usr/bin/env bash
# Runs one test program in a network and mount namespace of its own: only
# loopback exists there, unprivileged ICMP sockets are allowed, and /etc/hosts
# and /etc/resolv.conf are replaced so that no name lookup can leave the box.
# Where namespaces cannot be made, the program runs with CORVANE_TEST_NETNS
# unset and every test that needs the network skips itself with the reason.
set -u
if [ "${CORVANE_IN_NETNS:-}" != 1 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    ns=(unshare --net --mount)
  else
    ns=(unshare --map-root-user --net --mount)
  fi
  if "${ns[@]}" true 2>/dev/null; then
    CORVANE_IN_NETNS=1 exec "${ns[@]}" "$0" "$@"
  fi
  export CORVANE_TEST_NETNS_SKIP="network namespaces cannot be made here ($(id -un))"
  exec "$@"
fi
unset CORVANE_IN_NETNS
mount --make-rprivate / 2>/dev/null
ip link set lo up
# CORVANE_TEST_PING_SOCKETS=refused: refused as on a stock Debian, so the ICMP
# senders take their raw-socket mode (this namespace keeps CAP_NET_RAW).
if [ "${CORVANE_TEST_PING_SOCKETS:-}" = refused ]; then
  sysctl -qw net.ipv4.ping_group_range="1 0" 2>/dev/null
else
  sysctl -qw net.ipv4.ping_group_range="0 2147483647" 2>/dev/null
fi
etc=$(mktemp -d /tmp/corvane-etc.XXXXXX)
printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$etc/hosts"
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' >"$etc/resolv.conf"
printf 'hosts: files dns\n' >"$etc/nsswitch.conf"
for f in hosts resolv.conf nsswitch.conf; do
  mount --bind "$etc/$f" "/etc/$f" 2>/dev/null
done
export CORVANE_TEST_NETNS=1 CORVANE_TEST_SCRATCH="$etc"
# Private folders for settings, history, locks and sockets: nothing a test
# writes reaches the real home, and Qt finds a runtime folder that is its own.
home=$(mktemp -d /tmp/corvane-home.XXXXXX)
mkdir -m 0700 "$home/runtime" "$home/config" "$home/data" "$home/cache"
chmod 0700 "$home"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" \
       XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
"$@"
rc=$?
rm -rf "$home"
for f in hosts resolv.conf nsswitch.conf; do while umount "/etc/$f" 2>/dev/null; do :; done; done
rm -rf "$etc"
exit $rc
