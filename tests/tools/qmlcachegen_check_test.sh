#!/bin/sh
# The build's QML compiler check: a page whose import of our style module
# fails (the compiler itself still exits 0) must fail the step and say why;
# a page that compiles passes, and its warnings come out one line each.
# usage: qmlcachegen_check_test.sh CHECK-SCRIPT REAL-QMLCACHEGEN BUILD-QML-DIR QT-QML-DIR
check=$1
real=$2
modules=$3
qt_modules=$4
[ -f "$modules/corvane/style/qmldir" ] || { echo "style module not built in $modules"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"

# A label of the style module and a delegate that reads an outer id without
# a bound component behaviour (the compiler warns of it and goes on).
cat >"$work/Page.qml" <<'EOF'
import QtQuick
import corvane.style

Item {
    id: page
    property string word: "x"
    Label { text: page.word }
    Repeater {
        model: 1
        delegate: Item { property string copy: page.word }
    }
}
EOF

failures=0
# name | import folder | expected status (0 or fail) | a line the output must hold
while IFS='|' read -r name folder expect needle; do
    [ -z "$name" ] && continue
    out=$(sh "$check" "$real" --bare --resource-path /t/Page.qml -I "$folder" -I "$qt_modules" \
        -o "$work/$name.cpp" "$work/Page.qml" 2>&1)
    status=$?
    verdict=ok
    if [ "$expect" = 0 ] && [ $status -ne 0 ]; then verdict="failed with status $status"; fi
    if [ "$expect" = fail ] && [ $status -eq 0 ]; then verdict="passed although it should fail"; fi
    if ! printf '%s\n' "$out" | grep -qF -- "$needle"; then verdict="$verdict; no line with: $needle"; fi
    # Each warning is one line: no source excerpts, no caret lines.
    if printf '%s\n' "$out" | grep -q '^ *\^'; then verdict="$verdict; printed source excerpts"; fi
    if [ "$expect" = fail ] && [ -e "$work/$name.cpp" ]; then verdict="$verdict; left its output"; fi
    if [ "$verdict" != ok ]; then
        echo "FAIL $name: $verdict"
        printf '%s\n' "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
done <<EOF
style module not found|$work/empty|fail|Failed to import corvane.style
its types then unknown|$work/empty|fail|Label was not found
style module found|$modules|0|Unqualified access
EOF

# The log that the check keeps holds what the compiler did with each binding.
if ! grep -q 'qt.qml.compiler.aot: Compiling binding' "$work/style module found.cpp.log"; then
    echo "FAIL the compiler's log was not kept beside the output"
    failures=$((failures + 1))
fi
exit $failures
