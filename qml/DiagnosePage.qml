// The Quick Diagnostics page: a thin view over its DiagnoseContext with the
// host row, the summary and status lines, and the checks with their links.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page

    required property DiagnoseContext context
    readonly property color mutedColor: page.palette.placeholderText

    function verdictColor(verdict: int): color {
        switch (verdict) {
        case DiagnosisModel.Pass:
            return Theme.green
        case DiagnosisModel.Warning:
            return Theme.yellow
        case DiagnosisModel.Fail:
            return Theme.red
        default:
            return page.mutedColor
        }
    }

    // Ports read as numbers, not amounts: no digit grouping.
    function portText(value: int, locale: var): string {
        return value.toString()
    }

    // The verdict column fits the longest verdict word of the language shown.
    readonly property real verdictWidth: {
        const words = [qsTranslate("corvane::app::DiagnosisModel", "OK"),
                       qsTranslate("corvane::app::DiagnosisModel", "Warning"),
                       qsTranslate("corvane::app::DiagnosisModel", "Failed"),
                       qsTranslate("corvane::app::DiagnosisModel", "Info"),
                       qsTranslate("corvane::app::DiagnosisModel", "Not checked")]
        let widest = 90
        for (const word of words)
            widest = Math.max(widest, Math.ceil(verdictMetrics.advanceWidth(word)))
        return widest
    }

    objectName: "diagnosePage"
    padding: Metrics.pagePadding

    Label {
        id: verdictProbe
        textFormat: Text.PlainText
        visible: false
        font.bold: true
    }

    FontMetrics {
        id: verdictMetrics
        font: verdictProbe.font
    }

    // The local checks run at once and disable the field; it takes the focus
    // when they are done.
    Component.onCompleted: hostField.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing

            TargetField {
                id: hostField
                objectName: "hostField"
                Layout.fillWidth: true
                text: page.context.outsideHost
                placeholderText: qsTr("Optional: a host to try beyond the local network, e.g. ") + "example.com" + qsTr(" or 192.0.2.1")
                enabled: !page.context.running
                onEdited: (text) => page.context.outsideHost = text
                onAccepted: page.context.start()
            }

            Label { textFormat: Text.PlainText; text: qsTr("Port") }

            SpinBox {
                objectName: "portSpinBox"
                from: ToolTable.minimum(ToolContext.Diagnose, "outsidePort")
                to: ToolTable.maximum(ToolContext.Diagnose, "outsidePort")
                editable: true
                enabled: !page.context.running
                value: page.context.outsidePort
                textFromValue: page.portText
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("In addition to pinging the host, corvane tests a TCP connection to this port. The connection may succeed even if pings are blocked.")
                onValueModified: page.context.outsidePort = value
            }

            Button {
                id: startButton
                objectName: "startButton"
                primary: true
                text: page.context.running ? qsTr("Stop") : qsTr("Diagnose")
                enabled: page.context.running || page.context.canStart
                ButtonTip {
                    objectName: "startButtonTip"
                    button: startButton
                    text: qsTr("Checks the interfaces, the addresses and default routes, pings the gateways, asks the DNS servers, and tries the host given; a few pings each, a second apart.")
                }
                onClicked: page.context.running ? page.context.stop() : page.context.start()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "hostError"
            Layout.fillWidth: true
            text: page.context.outsideHostError
            visible: text !== ""
            color: Theme.red
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        Label {
            textFormat: Text.PlainText
            objectName: "summaryLabel"
            Layout.fillWidth: true
            text: page.context.summaryText
            visible: text !== ""
            font.bold: true
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: page.verdictColor(page.context.worstVerdict)
        }

        Label {
            textFormat: Text.PlainText
            objectName: "sessionStatus"
            Layout.fillWidth: true
            text: page.context.statusText
            visible: text !== ""
            color: page.mutedColor
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Frame {
                id: frame
                anchors.fill: parent
                padding: 0

                contentItem: ListView {
                    id: list
                    objectName: "checkListView"
                    clip: true
                    // A hidden tab's list holds no rows and does no view work.
                    model: listIdle.model
                    HiddenListIdle {
                        id: listIdle
                        view: list
                        source: page.context.results
                    }
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    delegate: Rectangle {
                        id: row

                        required property int index
                        required property int verdict
                        required property string verdictText
                        required property string title
                        required property string summary
                        required property string details
                        required property list<string> actions

                        width: list.width
                        height: rowLayout.implicitHeight + 12
                        color: frame.palette.base

                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: frame.palette.alternateBase
                        }

                        Rectangle {
                            objectName: "verdictStrip"
                            x: 2
                            y: 6
                            width: 3
                            height: row.height - 12
                            color: page.verdictColor(row.verdict)
                        }

                        RowLayout {
                            id: rowLayout
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 14
                            anchors.rightMargin: 8
                            anchors.topMargin: 6
                            spacing: 12

                            Label {
                                textFormat: Text.PlainText
                                objectName: "verdictLabel"
                                Layout.preferredWidth: page.verdictWidth
                                Layout.alignment: Qt.AlignTop
                                font.bold: true
                                text: row.verdictText
                                color: page.verdictColor(row.verdict)
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Metrics.smallSpacing

                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "titleLabel"
                                    Layout.fillWidth: true
                                    font.bold: true
                                    elide: Text.ElideRight
                                    text: row.title
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "checkSummary"
                                    Layout.fillWidth: true
                                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                    text: row.summary
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "detailsLabel"
                                    Layout.fillWidth: true
                                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                    color: page.mutedColor
                                    text: row.details
                                    visible: row.details !== ""
                                }
                                Flow {
                                    objectName: "links"
                                    Layout.fillWidth: true
                                    spacing: Metrics.sectionSpacing
                                    visible: row.actions.length > 0

                                    Repeater {
                                        model: row.actions

                                        TextLink {
                                            required property int index
                                            required property string modelData
                                            objectName: "actionLink" + index
                                            text: modelData
                                            onClicked: page.context.openAction(row.index, index)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Over the frame rather than inside the list: the list's content
            // ends with its last row, and the frame takes the clicks below it.
            Item {
                id: overlay
                anchors.fill: parent

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: function(eventPoint) {
                        const p = eventPoint.position
                        const q = list.mapFromItem(overlay, p.x, p.y)
                        const rowIndex = list.indexAt(q.x + list.contentX, q.y + list.contentY)
                        resultsMenuMaker.made().popupOver(page.context.results, rowIndex, -1,
                                                          overlay, p)
                    }
                }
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
            cellAvailable: false
            columnAvailable: false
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
