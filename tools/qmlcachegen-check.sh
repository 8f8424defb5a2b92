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
        failed=$(grep -c '^qt\.qml\.compiler\.aot: Compilation failed' "$log")
        name=$(basename "$log" .cpp.log)
        printf '%-44s %4d of %4d compiled\n' "$name" $((tried - failed)) "$tried"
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
# the source line and a caret line; keep the first line only, and show the
# module-wide ones (such as a failed import) with the file's name.
warnings=$(grep '^Warning: ' "$log" | sed "s|^Warning: \([^:]*\)$|Warning: $name: \1|" | awk '!seen[$0]++')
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
