#!/bin/sh
# The README's commands, for a machine with nothing but Debian's base system:
# installs whatever tools/debian-packages.txt lists and is missing (make among
# it), then runs make in the top folder with the same arguments.
#   sh tools/make.sh run|test|bench|fuzz [NAME=VALUE ...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-deps.sh"
cd "$here/.."
exec make "$@"
