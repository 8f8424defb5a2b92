#!/bin/sh
# Every object type that a module exports to QML names its base in the
# module's type description. Without it the QML compiler does not know the
# type is a QObject and leaves every binding that touches it to the
# interpreter (moc writes a base as the header spells it; the registration
# finds it only by its full name).
# usage: qml_types_based.sh MODULE.qmltypes...
status=0
for types in "$@"; do
    [ -f "$types" ] || { echo "missing $types"; exit 1; }
    awk -v file="$types" '
        /^    Component \{/ { inside = 1; name = ""; base = 0; reference = 0; exported = 0; next }
        inside && /^    \}/ {
            if (reference && exported && !base && name != "QObject") {
                print file ": " name " is exported without its base"; bad = 1
            }
            inside = 0; next
        }
        inside && /^        name: / { name = $2; gsub(/"/, "", name) }
        inside && /^        prototype: / { base = 1 }
        inside && /^        accessSemantics: "reference"/ { reference = 1 }
        inside && /^        exports: / { exported = 1 }
        END { exit bad }' "$types" || status=1
done
exit $status
