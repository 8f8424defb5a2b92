#!/bin/sh
# Runs the QML compiler with its log on, so that what it reports only there
# reaches the build: usage qmlcachegen-check.sh REAL-QMLCACHEGEN ARGS...
# The full log stays beside the generated file (<output>.log). The compiler's
# warnings are printed one line each; a failed import of one of our own
# modules, or a type it cannot find, fails the step, since every binding of
# that file would then silently fall back to the interpreter.
#
#   qmlcachegen-check.sh --report BUILD-DIR
# prints, from the logs of the last build, how many bindings and functions of
# each file were compiled to C++ and why the others were not.

own_modules='corvane|corvane\.style'

report() {
    find "$1" -name '*.cpp.log' -path '*qmlcache*' | sort | while read -r log; do
        tried=$(grep -c '^qt\.qml\.compiler\.aot: Compiling \(binding\|function\)' "$log")
        # One entry per compiled function in the generated table, and its end.
        entries=$(grep -c 'QMetaType::fromType<[^>]*>(), {' "${log%.log}")
        # .rcc/qmlcache/<target>_<folder>/<name>_qml.cpp.log
        folder=$(basename "$(dirname "$log")")
        name=${folder##*_}/$(basename "$log" _qml.cpp.log).qml
        printf '%-44s %4d of %4d compiled\n' "$name" $((entries - 1)) "$tried"
    done
    echo
    echo "Not compiled, by reason (the file's own location removed):"
    find "$1" -name '*.cpp.log' -path '*qmlcache*' -exec cat {} + |
        sed -n 's/^qt\.qml\.compiler\.aot: Compilation failed: "[^ ]* warning: \(.*\)"$/\1/p' |
        sed 's/ of (component in [^)]*)/ of (component)/g; s/[A-Za-z]*\.qml:[0-9]*:[0-9]*: //g' |
        sort | uniq -c | sort -rn
}

if [ "$1" = "--report" ]; then
    report "$2"
    exit 0
fi

real=$1
shift
output=
source=
previous=
for arg in "$@"; do
    [ "$previous" = "-o" ] && output=$arg
    previous=$arg
    source=$arg
done
if [ -z "$output" ]; then
    exec "$real" "$@"
fi

log=$output.log
QT_LOGGING_RULES='qt.qml.compiler*=true' "$real" "$@" >"$log" 2>&1
status=$?
name=$(basename "$source")

# A warning is one "Warning: <file>:<line>:<column>: text" line followed by
# the source line and a caret line; keep the first line only, show the
# module-wide ones (such as a failed import) with the file's name, and print
# a text that recurs in the file once, at its first place, with its count.
warnings=$(grep '^Warning: ' "$log" | sed "s|^Warning: \([^:]*\)$|Warning: $name: \1|" | awk '
    { text = $0; sub(/^Warning: [^ ]*:[0-9]+:[0-9]+: /, "", text); sub(/^Warning: [^ ]*: /, "", text)
      if (!(text in count)) { order[++n] = text; first[text] = $0 }
      count[text]++ }
    END { for (i = 1; i <= n; i++) {
              t = order[i]; line = first[t]
              if (count[t] > 1) line = line " (" count[t] " times in this file)"
              print line } }')
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" | sed "s|^|qmlcachegen: |"
fi

if [ $status -ne 0 ]; then
    echo "qmlcachegen: $name: the compiler failed (status $status); its log: $log"
    exit $status
fi
if grep -Eq "^Warning: Failed to import ($own_modules)\. " "$log" ||
    grep -Eq '^Warning: .*: [A-Za-z0-9_.]+ was not found\. ' "$log"; then
    echo "qmlcachegen: $name: an import of our own modules failed, so its bindings would all be interpreted; its log: $log"
    rm -f "$output"
    exit 1
fi
exit 0
