// The Connections tab: interval, name lookup and listening switches, pause
// and resume, the filter field with the status, error and summary lines, the
// socket table, and the results menu with its program filter.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page
    objectName: "connectionsPage"
    padding: Metrics.pagePadding

    required property ConnectionsContext context
    readonly property color errorColor: Theme.red
    readonly property color mutedColor: palette.placeholderText
    property string selectedKey: ""

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            Label {
                textFormat: Text.PlainText
                text: qsTr("Update every")
            }
            ComboBox {
                id: intervalBox
                objectName: "intervalBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: page.context.intervalNames
                currentIndex: page.context.intervalChoices.indexOf(page.context.intervalMs)
                onActivated: (index) => page.context.intervalMs = page.context.intervalChoices[index]
            }
            CheckBox {
                objectName: "reverseDnsBox"
                text: qsTr("Look up names")
                checked: page.context.reverseDns
                onToggled: page.context.reverseDns = checked
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Asks the system's resolver for the names of the remote "
                                   + "addresses (reverse DNS), each once.")
            }
            CheckBox {
                objectName: "listeningBox"
                text: qsTr("Listening sockets")
                checked: page.context.listening
                onToggled: page.context.listening = checked
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Lists the sockets without a remote end too: TCP sockets "
                                   + "that wait for connections, and UDP sockets.")
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "pauseButton"
                primary: true
                // 104 at the style's default font, wider where its text needs it.
                Layout.minimumWidth: Math.max(104, implicitWidth)
                Layout.preferredWidth: Math.max(104, implicitWidth)
                Layout.minimumHeight: Math.max(36, implicitHeight)
                Layout.preferredHeight: Math.max(36, implicitHeight)
                text: page.context.paused ? qsTr("Resume") : qsTr("Pause")
                onClicked: page.context.paused = !page.context.paused
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: page.context.paused
                              ? qsTr("Reads the socket tables at once, and goes on updating the list")
                              : qsTr("Stops updating: the list stays as it is")
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            TextField {
                id: filterField
                objectName: "filterField"
                Layout.fillWidth: true
                Layout.minimumWidth: 120
                Layout.maximumWidth: 360
                placeholderText: qsTr("Filter by address, name, program, port or service")
                text: page.context.filter
                onTextEdited: page.context.filter = text
                Keys.onEscapePressed: page.context.filter = ""
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Use :44 to find ports containing 44, such as 443 or 8443. "
                                   + "Search by service name, such as https, or use :https to "
                                   + "match only its standard port. Combine text and port as in "
                                   + "example:443 or [2001:db8::1]:443. * is a text wildcard. "
                                   + "Escape clears the filter.")
            }
            Item {
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                objectName: "sessionStatus"
                text: page.context.statusText
                color: page.mutedColor
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "errorLabel"
            Layout.fillWidth: true
            text: page.context.errorText
            color: page.errorColor
            wrapMode: Text.Wrap
            visible: text !== ""
        }

        Label {
            textFormat: Text.PlainText
            objectName: "summaryLabel"
            Layout.fillWidth: true
            text: page.context.summaryText
            wrapMode: Text.Wrap
            visible: text !== ""
        }

        SocketList {
            id: socketList
            objectName: "socketList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            results: page.context.results
            selectedKey: page.selectedKey
            namesShown: page.context.reverseDns
            sortColumn: page.context.sortColumn
            sortOrder: page.context.sortOrder
            placeholderText: page.context.emptyText
            onSortClicked: (column) => page.context.sortBy(column)
            onSocketClicked: (key) => page.selectedKey = key
            onSocketRightClicked: (key, column, position) => {
                const model = page.context.results
                const row = model.rowOf(key)
                const menu = resultsMenuMaker.made()
                menu.process = model.processAt(row)
                menu.shownProcess = model.shownProcessAt(row)
                // A socket's address is the end whose column was clicked.
                menu.popupOver(model, row, column, socketList, position, {
                    address: model.addressText(row, column),
                    row: model.copyRowText(row)
                })
            }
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

            property string process: ""
            property string shownProcess: ""

            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)

            MenuSeparator {}
            MenuItem {
                objectName: "filterProcessMenuItem"
                text: resultsMenu.process !== "" ? qsTr("Show Only %1").arg(resultsMenu.shownProcess)
                                                 : qsTr("Show Only This Program")
                enabled: resultsMenu.process !== ""
                onTriggered: page.context.filter = resultsMenu.process
            }
        }
    }

    FirstUse {
        id: exportDialog
        objectName: "exportDialogMaker"
        owner: page
        source: "ExportDialog.qml"
    }
}
