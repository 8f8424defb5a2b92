// The target row of the tools that probe one host: the host field, the
// address family, the tool's own controls (its children) and start/stop.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

RowLayout {
    id: row

    required property ProbeContext context
    property alias placeholderText: targetField.placeholderText
    property alias targetField: targetField
    // Shown over the start button while not empty.
    property string startToolTip: ""
    // The tool's own controls, between the family and the start button.
    default property alias tools: toolRow.data

    objectName: "targetRow"
    Layout.fillWidth: true
    spacing: Metrics.largeSpacing

    TargetField {
        id: targetField
        objectName: "targetField"
        Layout.fillWidth: true
        text: row.context.target
        enabled: !row.context.running
        onEdited: (text) => row.context.target = text
        onAccepted: row.context.start()
    }

    // Not checkable by a click: the context decides the family (an
    // address decides it itself), and the bindings must outlive clicks.
    RadioButton {
        objectName: "ipv4Button"
        text: qsTr("IPv4")
        checkable: false
        focusPolicy: Qt.TabFocus
        enabled: !row.context.targetIsAddress && !row.context.running
        checked: row.context.effectiveFamily === ProbeContext.IPv4
        onClicked: row.context.family = ProbeContext.IPv4
    }

    RadioButton {
        objectName: "ipv6Button"
        text: qsTr("IPv6")
        checkable: false
        focusPolicy: Qt.TabFocus
        enabled: !row.context.targetIsAddress && !row.context.running
        checked: row.context.effectiveFamily === ProbeContext.IPv6
        onClicked: row.context.family = ProbeContext.IPv6
    }

    RowLayout {
        id: toolRow
        visible: children.length > 0
        spacing: row.spacing
    }

    Button {
        id: startButton
        objectName: "startButton"
        primary: true
        text: row.context.running ? qsTr("Stop") : qsTr("Start")
        enabled: row.context.running || row.context.canStart
        ButtonTip {
            objectName: "startButtonTip"
            button: startButton
            text: row.startToolTip
        }
        onClicked: row.context.running ? row.context.stop() : row.context.start()
    }
}
