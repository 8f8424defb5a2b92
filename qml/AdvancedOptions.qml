// The folded advanced options of a probing tool: the toggle, a reset to the
// defaults and an optional note, above the options its children give.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ColumnLayout {
    id: panel

    property bool expanded: false
    // While a session runs the options stay as they are.
    property bool locked: false
    // A line under the toggle while the options are open; none when empty.
    property string note: ""
    property alias noteLabel: noteLabel

    signal resetRequested()

    spacing: Metrics.smallSpacing

    RowLayout {
        Layout.fillWidth: true
        spacing: Metrics.largeSpacing

        ToolButton {
            objectName: "advancedToggle"
            text: qsTr("Advanced options")
            iconShape: panel.expanded ? Icon.TriangleDown : Icon.TriangleRight
            focusPolicy: Qt.TabFocus
            onClicked: panel.expanded = !panel.expanded
        }

        Item { Layout.fillWidth: true }

        ToolButton {
            objectName: "resetButton"
            text: qsTr("Reset to defaults")
            visible: panel.expanded
            enabled: !panel.locked
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: Metrics.toolTipDelay
            ToolTip.text: qsTr("Puts the advanced options back to their defaults")
            onClicked: panel.resetRequested()
        }
    }

    Label {
        id: noteLabel
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.indent
        visible: panel.expanded && panel.note !== ""
        wrapMode: Text.Wrap
        color: palette.placeholderText
        text: panel.note
    }
}
