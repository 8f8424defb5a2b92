#!/bin/sh
# The README's commands, for a machine with nothing but Debian's base system:
# installs whatever tools/debian-packages.txt lists and is missing (make among
# it; for `run` only what the program needs), then runs make in the top folder
# with the same arguments.
#   sh tools/make.sh run|test|bench|fuzz [NAME=VALUE ...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  run | program) bash "$here/install-deps.sh" program ;;
  *) bash "$here/install-deps.sh" program tests ;;
esac
cd "$here/.."
exec make "$@"
