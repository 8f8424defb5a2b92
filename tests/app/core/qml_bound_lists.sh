#!/bin/sh
# The result lists whose rows reach the list's own ids declare their components
# bound, and the QML compiler finds no unqualified access in them: each row
# takes its data through required properties and names what it reads outside.
# usage: qml_bound_lists.sh SOURCE-DIR QML-CACHE-DIR LIST...
src=$1 cache=$2
shift 2
status=0
for list in "$@"; do
    if ! grep -q '^pragma ComponentBehavior: Bound$' "$src/qml/$list.qml"; then
        echo "FAIL: $list.qml does not declare its components bound"
        status=1
    fi
    log="$cache/${list}_qml.cpp.log"
    if [ ! -f "$log" ]; then
        echo "FAIL: no compiler log for $list.qml ($log)"
        status=1
    elif grep 'Unqualified access' "$log"; then
        echo "FAIL: $list.qml has unqualified access"
        status=1
    fi
done
exit $status
