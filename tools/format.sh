#!/bin/sh
# Formats every C++ file of the tree with its .clang-format (clang-format 14,
# as Debian 12 has it), or with --check lists the files that differ from it and
# fails, saying how to mend them.
#
#   tools/format.sh [--check]
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
check=0
[ "${1:-}" = --check ] && check=1

formatter=$(command -v clang-format-14 || command -v /usr/lib/llvm-14/bin/clang-format) || {
  echo "clang-format-14 is missing: install the Debian package clang-format-14 (make deps)" >&2
  [ $check -eq 1 ] && exit 77
  exit 2
}

cd "$repo" || exit 2
files=$(find proto net engine app style tests bench -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
if [ $check -eq 0 ]; then
  printf '%s\n' $files | xargs "$formatter" -i
  exit
fi

unformatted=""
for file in $files; do
  "$formatter" "$file" | cmp -s - "$file" || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
  echo "These files differ from .clang-format:"
  printf '  %s\n' $unformatted
  echo "Format them with: make format (or clang-format-14 -i FILE...)"
  exit 1
fi
echo "every C++ file follows .clang-format"
