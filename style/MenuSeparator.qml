// The rule between menu entries.
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuSeparator {
    contentItem: Rectangle {
        implicitWidth: 188
        implicitHeight: 1
        color: Theme.line
    }
}
