// The DNS Lookup page: a thin view over its DnsContext with the name and
// server row, message lines, folded options, the response block, the notes
// and the records as a list or as dig-style text.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQml.Models
import corvane.style
import corvane

Pane {
    id: page

    required property DnsContext context
    readonly property color errorColor: Theme.red
    readonly property color mutedColor: page.palette.placeholderText

    objectName: "dnsPage"
    padding: Metrics.pagePadding

    Component.onCompleted: {
        page.context.refreshSystemServers()
        nameField.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            TargetField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                text: page.context.name
                placeholderText: qsTr("Domain name or IP address, e.g. ") + "example.com" + qsTr(" or 192.0.2.1")
                enabled: !page.context.running
                onEdited: (text) => page.context.name = text
                onAccepted: page.context.query()
            }

            RowLayout {
                spacing: Metrics.smallSpacing
                Layout.fillWidth: false

                TextField {
                    id: serverField
                    objectName: "serverField"
                    Layout.preferredWidth: 220
                    text: page.context.server
                    placeholderText: page.context.systemServers.length > 0
                                     ? qsTr("System: %1").arg(page.context.systemServers[0])
                                     : qsTr("The system's servers")
                    enabled: !page.context.running
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Enter a DNS server and specify the port if it differs from 53. Leave this field blank to use the system DNS servers.")
                    onTextEdited: page.context.server = text
                    onAccepted: page.context.query()
                }

                ToolButton {
                    id: serverMenuButton
                    objectName: "serverMenuButton"
                    iconShape: Icon.TriangleDown
                    Accessible.name: qsTr("Servers")
                    focusPolicy: Qt.TabFocus
                    enabled: !page.context.running
                    onClicked: {
                        page.context.refreshSystemServers()
                        serverMenu.popup(serverMenuButton, 0, serverMenuButton.height)
                    }
                }
            }

            Button {
                objectName: "queryButton"
                primary: true
                text: page.context.running ? qsTr("Stop") : qsTr("Query")
                enabled: page.context.running || page.context.canQuery
                ToolTip.visible: hovered && !page.context.running
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Asks for %1").arg(page.context.types.join(", "))
                onClicked: page.context.running ? page.context.stop() : page.context.query()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "inputError"
            Layout.fillWidth: true
            text: page.context.nameError !== "" ? page.context.nameError
                : page.context.serverError !== "" ? page.context.serverError
                : page.context.moreTypesError
            visible: text !== ""
            color: page.errorColor
            wrapMode: Text.Wrap
        }

        Label {
            textFormat: Text.PlainText
            objectName: "queryNameHint"
            Layout.fillWidth: true
            text: qsTr("Asks for the PTR records of %1").arg(page.context.queryName)
            visible: page.context.nameIsAddress
            color: page.mutedColor
            elide: Text.ElideMiddle
        }

        Label {
            textFormat: Text.PlainText
            objectName: "sessionStatus"
            Layout.fillWidth: true
            text: page.context.statusText
            visible: text !== ""
            color: page.context.sessionError !== "" ? page.errorColor : page.palette.windowText
            wrapMode: Text.Wrap
        }

        DnsOptions {
            objectName: "dnsOptions"
            Layout.fillWidth: true
            context: page.context
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.mediumSpacing

            Label { textFormat: Text.PlainText; text: qsTr("Type") }

            ComboBox {
                objectName: "typeFilterBox"
                implicitContentWidthPolicy: ComboBox.WidestText
                model: page.context.filterLabels
                currentIndex: Math.max(0, page.context.filterTypes.indexOf(page.context.typeFilter))
                ToolTip.visible: hovered && !popup.visible
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("The records of all the types asked for, or of one; picking one also shows its query's details")
                onActivated: (index) => page.context.typeFilter = page.context.filterTypes[index]
            }

            Item { Layout.fillWidth: true }

            RowLayout {
                spacing: 0

                Button {
                    objectName: "recordsViewButton"
                    text: qsTr("Records")
                    checkable: true
                    autoExclusive: true
                    checked: !page.context.textView
                    focusPolicy: Qt.TabFocus
                    onClicked: page.context.textView = false
                }
                Button {
                    objectName: "textViewButton"
                    text: qsTr("Text")
                    checkable: true
                    autoExclusive: true
                    checked: page.context.textView
                    focusPolicy: Qt.TabFocus
                    onClicked: page.context.textView = true
                }
            }
        }

        ColumnLayout {
            objectName: "response"
            Layout.fillWidth: true
            spacing: Metrics.smallSpacing
            visible: page.context.hasResponse

            RowLayout {
                Layout.fillWidth: true
                spacing: Metrics.largeSpacing

                Label {
                    textFormat: Text.PlainText
                    objectName: "responseCode"
                    text: page.context.responseCode
                    font.bold: true
                    color: page.context.responseOk ? page.palette.windowText : page.errorColor
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "questionLabel"
                    text: page.context.questionText
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "summaryLabel"
                    Layout.fillWidth: true
                    text: page.context.summaryText
                    color: page.mutedColor
                    elide: Text.ElideRight
                }
            }

            Label {
                textFormat: Text.PlainText
                objectName: "flagsLabel"
                Layout.fillWidth: true
                text: page.context.ednsText === "" ? page.context.flagsText
                    : page.context.flagsText + " · " + page.context.ednsText
                visible: text !== ""
                color: page.mutedColor
                wrapMode: Text.Wrap
            }
            Label {
                textFormat: Text.PlainText
                objectName: "aliasLabel"
                Layout.fillWidth: true
                text: page.context.aliasText
                visible: text !== ""
                wrapMode: Text.Wrap
                ToolTip.visible: aliasHover.hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("A name with a CNAME record has no records of its own: servers follow it, and answer with the records of the name it leads to.")

                HoverHandler { id: aliasHover }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "absentTypesLabel"
                Layout.fillWidth: true
                text: page.context.absentTypesText
                visible: text !== ""
                color: page.mutedColor
                wrapMode: Text.Wrap
            }
            Label {
                textFormat: Text.PlainText
                objectName: "commonNamesLabel"
                Layout.fillWidth: true
                text: page.context.commonNamesText
                visible: text !== ""
                color: page.mutedColor
                wrapMode: Text.Wrap
            }
        }

        Repeater {
            objectName: "notes"
            model: page.context.notes

            Label {
                textFormat: Text.PlainText
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                color: page.mutedColor
                wrapMode: Text.Wrap
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: page.context.textView ? 1 : 0

            DnsRecordList {
                id: recordList
                objectName: "recordList"
                records: page.context.records
                errorColor: page.errorColor
                placeholderText: page.context.hasResponse ? qsTr("No records") : ""
                onRecordRightClicked: (row, column, position) => {
                    const records = page.context.records
                    const menu = resultsMenuMaker.made()
                    menu.valueText = records.dataText(row)
                    menu.popupOver(records, row, column, recordList, position)
                }
            }

            ScrollView {
                objectName: "textView"

                TextArea {
                    textFormat: Text.PlainText
                    objectName: "digText"
                    // Laid out only while it shows: a large answer costs the
                    // text area time even when hidden.
                    text: page.context.textView ? page.context.shownDigText : ""
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.NoWrap
                    font: Theme.fixedFont
                }
            }
        }
    }

    Menu {
        id: serverMenu
        objectName: "serverMenu"

        // The menu takes the keyboard while open; the focus goes back to the
        // field it came from, so Enter there still sends the query.
        property Item focusBefore: null
        onAboutToShow: focusBefore = page.Window.activeFocusItem
        onClosed: {
            if (focusBefore)
                focusBefore.forceActiveFocus()
            focusBefore = null
        }

        MenuItem {
            objectName: "systemServersItem"
            text: qsTr("The system's servers")
            onTriggered: page.context.server = ""
        }
        MenuSeparator {}

        Instantiator {
            model: page.context.systemServers
            delegate: MenuItem {
                required property int index
                required property string modelData
                readonly property string interfaceName:
                    index < page.context.systemServerInterfaces.length
                    ? page.context.systemServerInterfaces[index] : ""
                objectName: "systemServerItem" + index
                text: interfaceName !== "" ? qsTr("%1 (%2)").arg(modelData).arg(interfaceName) : modelData
                onTriggered: page.context.server = modelData
            }
            onObjectAdded: (index, object) => serverMenu.insertItem(index + 2, object)
            onObjectRemoved: (index, object) => serverMenu.removeItem(object)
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

            property string valueText: ""

            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)

            MenuSeparator {}
            MenuItem {
                objectName: "copyValueMenuItem"
                text: qsTr("Copy Value")
                enabled: resultsMenu.valueText !== ""
                onTriggered: page.context.copyResultText(resultsMenu.valueText)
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
