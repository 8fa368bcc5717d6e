#!/usr/bin/env bash
# Runs a command in a network namespace of its own with only loopback up, so that nothing it starts can
# send a packet off this machine: the fake devices report addresses on private networks, and what runs
# against them connects to those addresses. Every test, benchmark and picture that runs Pelmora or
# pelmora-cli against the fake adb server runs inside one (the fake refuses to serve elsewhere).
#   tests/support/isolated.sh <command> [arguments...]
# Inside, a test may give loopback a device's address (ip addr add 192.168.1.23/32 dev lo) to stand for
# a device that answers. As root the namespace is made directly, otherwise in a user namespace in which
# the caller is root.
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    flags=(--net)
    [ "$(id -u)" = 0 ] || flags+=(--map-root-user)
    exec unshare "${flags[@]}" -- "$0" --inside "$@"
fi
shift
"$(command -v ip || echo /usr/sbin/ip)" link set lo up
exec "$@"
