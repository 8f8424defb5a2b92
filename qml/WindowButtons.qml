// The window's own minimize, maximize or restore, and close buttons, where the
// program draws the title bar itself; as high as the title area.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import corvane.style
import corvane

RowLayout {
    id: root

    required property Window appWindow
    required property TitleBar titleBar

    readonly property Item maximizeButton: maximize
    readonly property bool maximized: shownVisibility === Window.Maximized
    // Read again after each change of the window's state: Qt 6.4 can announce
    // the state before the visibility follows, without a second signal.
    property int shownVisibility: appWindow.visibility

    function refreshVisibility() {
        shownVisibility = appWindow.visibility
    }
    readonly property int buttonWidth: 46

    component WindowButton: T.AbstractButton {
        id: button

        property int shape: Icon.NoShape
        property bool closes: false
        property bool shownHovered: hovered
        property bool shownDown: down

        Layout.fillHeight: true
        implicitWidth: root.buttonWidth
        implicitHeight: 32
        padding: 0
        // Like the system's buttons, they light up under the mouse on every platform.
        hoverEnabled: true
        // Not in the focus chain, as the system's window buttons aren't.
        focusPolicy: Qt.NoFocus
        Accessible.name: text
        ToolTip.text: text
        ToolTip.visible: hovered
        ToolTip.delay: Metrics.toolTipDelay

        contentItem: Icon {
            objectName: "sign"
            shape: button.shape
            color: button.closes && (button.shownHovered || button.shownDown) ? Theme.white
                 : button.shownDown ? Theme.onAccent
                 : root.appWindow.active ? Theme.text
                 : Theme.mutedText
        }

        background: CutFrame {
            visible: button.shownHovered || button.shownDown
            corners: CutFrame.TopLeft | CutFrame.BottomRight
            cut: 4
            color: button.closes && button.shownDown ? Qt.darker(Theme.red, 1.3)
                 : button.closes ? Theme.red
                 : button.shownDown ? Theme.white
                 : Theme.raised
        }
    }

    spacing: 0

    Connections {
        target: root.appWindow
        function onVisibilityChanged() { Qt.callLater(root.refreshVisibility) }
        function onWindowStateChanged() { Qt.callLater(root.refreshVisibility) }
    }

    WindowButton {
        objectName: "minimizeButton"
        text: qsTr("Minimize")
        shape: Icon.Minimize
        onClicked: root.appWindow.showMinimized()
    }
    WindowButton {
        id: maximize
        objectName: "maximizeButton"
        text: root.maximized ? qsTr("Restore Down") : qsTr("Maximize")
        shape: root.maximized ? Icon.Restore : Icon.Maximize
        shownHovered: hovered || root.titleBar.maximizeHovered
        shownDown: down || root.titleBar.maximizePressed
        onClicked: root.titleBar.toggleMaximized()
    }
    WindowButton {
        objectName: "closeButton"
        text: qsTr("Close")
        shape: Icon.Close
        closes: true
        onClicked: root.appWindow.close()
    }
}
