// The Port Scan page: a thin view over its PortScanContext with the target
// row, input and status lines, the folded options, the summary and the list.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQml.Models
import corvane.style
import corvane

Pane {
    id: page

    required property PortScanContext context
    readonly property color errorColor: Theme.red

    objectName: "portScanPage"
    padding: Metrics.pagePadding

    Component.onCompleted: targetRow.targetField.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        ProbeTargetRow {
            id: targetRow
            context: page.context
            placeholderText: qsTr("Host name or IP address, e.g. server.example.com, 192.0.2.1 or 2001:db8::1")
            startToolTip: !page.context.running && page.context.portCount > 0
                          ? qsTr("Ports to scan: %1").arg(Number(page.context.portCount).toLocaleString(Qt.locale(), "f", 0))
                          : ""

            Label { textFormat: Text.PlainText; text: qsTr("Ports") }

            RowLayout {
                spacing: Metrics.smallSpacing

                TextField {
                    id: portsField
                    objectName: "portsField"
                    Layout.preferredWidth: 160
                    text: page.context.ports
                    placeholderText: qsTr("e.g. 22, 80, 8000-8100")
                    enabled: !page.context.running
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Ports, and ranges of them, separated by commas: e.g. 22, 80, 8000-8100. The button beside it has lists of them.")
                    onTextEdited: page.context.ports = text
                    onAccepted: page.context.start()
                }

                ToolButton {
                    id: portPresetButton
                    objectName: "portPresetButton"
                    iconShape: Icon.TriangleDown
                    Accessible.name: qsTr("Port lists")
                    focusPolicy: Qt.TabFocus
                    enabled: !page.context.running
                    onClicked: presetMenu.popup(portPresetButton, 0, portPresetButton.height)
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "inputError"
            Layout.fillWidth: true
            text: page.context.targetError !== "" ? page.context.targetError : page.context.portsError
            visible: text !== ""
            color: page.errorColor
            wrapMode: Text.Wrap
        }

        Label {
            textFormat: Text.PlainText
            objectName: "sessionStatus"
            Layout.fillWidth: true
            text: page.context.statusText
            visible: text !== ""
            color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
        }

        PortScanOptions {
            objectName: "portScanOptions"
            Layout.fillWidth: true
            context: page.context
        }

        Label {
            textFormat: Text.PlainText
            objectName: "summaryLabel"
            Layout.fillWidth: true
            text: page.context.summaryText
            visible: text !== ""
            wrapMode: Text.Wrap
        }

        PortScanList {
            id: portList
            objectName: "portList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            results: page.context.results
            errorColor: page.errorColor
            onRightClicked: (row, column, position) => {
                // Every row is of the one scanned host.
                resultsMenuMaker.made().popupOver(page.context.results, row, column, portList,
                                                  position,
                                                  { address: row >= 0 ? page.context.resolvedAddress
                                                                      : "" })
            }
        }
    }

    Menu {
        id: presetMenu
        objectName: "presetMenu"

        // The menu takes the keyboard while open; the focus goes back to the
        // field it came from, so Enter there still starts the scan.
        property Item focusBefore: null
        onAboutToShow: focusBefore = page.Window.activeFocusItem
        onClosed: {
            if (focusBefore)
                focusBefore.forceActiveFocus()
            focusBefore = null
        }

        Instantiator {
            model: page.context.portPresetNames
            delegate: MenuItem {
                required property int index
                required property string modelData
                objectName: "portPreset" + index
                text: modelData
                onTriggered: page.context.ports = page.context.portPresets[index]
            }
            onObjectAdded: (index, object) => presetMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => presetMenu.removeItem(object)
        }
    }

    // Made on first use, as is the export dialog: a page among many tabs
    // makes neither until it is asked for.
    FirstUse {
        id: resultsMenuMaker
        objectName: "resultsMenuMaker"
        owner: page
        component: ResultMenu {
            id: resultsMenu
            objectName: "resultsMenu"
            context: page.context
            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)
        }
    }

    FirstUse {
        id: exportDialog
        objectName: "exportDialogMaker"
        owner: page
        source: "ExportDialog.qml"
    }
}
