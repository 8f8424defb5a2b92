// A window's menu bar, as dark as the tool bar below it.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuBar {
    delegate: MenuBarItem {}

    background: Rectangle {
        implicitHeight: 22
        color: Theme.deep
    }
}
