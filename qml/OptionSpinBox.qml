// A spin box of a tool's options: typed into, and its number shown without
// digit grouping ("60.000" would read like sixty in some locales).
import QtQuick
import corvane.style

SpinBox {
    id: box

    function plainNumber(value: int, locale: var): string {
        return value.toString()
    }

    editable: true
    textFromValue: box.plainNumber
}
