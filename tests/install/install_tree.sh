#!/bin/sh
# The install tree: `cmake --install` into a scratch prefix gives bin/corvane
# and the library it loads as the instance (lib/corvane/),
# the licence notices at <bin>/../share/corvane/licenses (with a notice for
# every library the program links), the README, a desktop entry that
# desktop-file-validate accepts and the icon it names; the build tree holds the
# same notices and README beside build/app.
# Usage: install_tree.sh CMAKE BUILD_DIR SOURCE_DIR
set -u
cmake=$1 build=$2 src=$3
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

prefix=$(mktemp -d /tmp/corvane-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"; rm -f "$prefix.log"
  echo "FAIL: cmake --install"; exit 1
fi
rm -f "$prefix.log"

# The program, and that it runs from there.
[ -x "$prefix/bin/corvane" ] || fail "bin/corvane is missing or not executable"
version=$("$prefix/bin/corvane" --version 2>&1) || fail "bin/corvane --version: $version"
case $version in corvane\ [0-9]*) ;; *) fail "bin/corvane --version printed: $version" ;; esac

# The instance's library beside bin/, and that the installed program loads it:
# without a display the library's first check answers (the program alone says
# it cannot load the library). Private home and runtime folders, so that no
# running instance of the user is contacted.
[ -f "$prefix/lib/corvane/libcorvane_instance.so" ] || fail "lib/corvane/libcorvane_instance.so is missing"
private=$(mktemp -d /tmp/corvane-install-run.XXXXXX)
chmod 700 "$private"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$private" \
  XDG_RUNTIME_DIR="$private" XDG_CACHE_HOME="$private/cache" "$prefix/bin/corvane" 2>&1)
rm -rf "$private"
case $answer in
  "corvane: Cannot open a window: no display"*) ;;
  *) fail "bin/corvane without a display printed: $answer" ;;
esac

# The same notices in the install tree and the build tree, where the program
# looks for them: the folder beside its bin folder.
for tree in "$prefix/share/corvane/licenses" "$build/app/../share/corvane/licenses"; do
  [ -d "$tree" ] || { fail "no licence folder $tree"; continue; }
  for file in "$src"/licenses/*; do
    name=$(basename "$file")
    cmp -s "$file" "$tree/$name" || fail "$tree/$name differs from licenses/$name or is missing"
  done
  # The texts the About dialog names: GPLv3, LGPLv3 and the third-party notices.
  for name in GPL-3.0.txt LGPL-3.0.txt THIRD-PARTY-NOTICES.txt; do
    [ -s "$tree/$name" ] || fail "$tree/$name is missing"
  done
done
for tree in "$prefix/share/doc/corvane" "$build/app/../share/doc/corvane"; do
  cmp -s "$src/README.md" "$tree/README.md" || fail "$tree/README.md differs or is missing"
done

# Every library the program links has its notice.
notices="$prefix/share/corvane/licenses/THIRD-PARTY-NOTICES.txt"
needed=$(readelf -d "$prefix/bin/corvane" "$prefix/lib/corvane/libcorvane_instance.so" |
  sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)
[ -n "$needed" ] || fail "readelf lists no libraries of bin/corvane"
for lib in $needed; do
  case $lib in
    libQt6*) key="Qt 6 (" ;;
    libc.so.* | libm.so.* | ld-linux*) key="The GNU C Library" ;;
    libstdc++* | libgcc_s*) key="The GNU C++ and GCC runtime libraries" ;;
    *) key="" ;;
  esac
  if [ -z "$key" ]; then
    fail "no notice is known for the linked library $lib"
  elif ! grep -qF "$key" "$notices"; then
    fail "THIRD-PARTY-NOTICES.txt has no notice \"$key\" for $lib"
  fi
done

# The desktop entry, and the program and icon it names.
entry="$prefix/share/applications/corvane.desktop"
if [ ! -f "$entry" ]; then
  fail "share/applications/corvane.desktop is missing"
else
  if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate reports: $out"
  else
    fail "desktop-file-validate is not installed (package desktop-file-utils)"
  fi
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not in bin/"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -n "$icon" ] || fail "the desktop entry names no icon"
  found=$(ls "$prefix"/share/icons/hicolor/*/apps/"$icon".png "$prefix"/share/icons/hicolor/*/apps/"$icon".svg 2>/dev/null)
  [ -n "$found" ] || fail "no icon $icon in share/icons/hicolor/<size>/apps/"
  # The icon theme asks for 48x48 at least; task bars and menus take the small
  # sizes, launchers the large ones.
  for px in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${px}x${px}/apps/$icon.png"
    if [ -f "$png" ]; then
      # PNG header: the width and height at bytes 16..23.
      size=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
      want=$(printf '%08x%08x' "$px" "$px")
      [ "$size" = "$want" ] || fail "$png is not $px x $px ($size)"
    else
      fail "no $px x $px icon"
    fi
  done
fi

[ "$fails" -eq 0 ] || { echo "$fails failure(s)"; exit 1; }
echo "install tree complete"
