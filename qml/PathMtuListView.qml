// The view of the path MTU probe list with its column headings. The heading
// is declared here, in a file without bound components: Qt 6.4 makes no list
// header that a file of bound components declares.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

ListView {
    id: list

    required property int sequenceWidth
    required property int timeWidth
    required property int sizeWidth
    required property int rttWidth
    // The columns' titles, in cell order.
    required property list<string> headings
    required property real endClearance

    header: ListHeader {
        width: list.width

        RowLayout {
            objectName: "resultHeaderCells"
            anchors.fill: parent
            anchors.leftMargin: Metrics.cellMargin
            anchors.rightMargin: list.endClearance
            spacing: Metrics.cellSpacing

            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PathMtuModel.SequenceColumn] ?? ""
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: list.sequenceWidth
            }
            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PathMtuModel.TimeColumn] ?? ""
                Layout.preferredWidth: list.timeWidth
            }
            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PathMtuModel.SizeColumn] ?? ""
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: list.sizeWidth
            }
            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PathMtuModel.ResponseColumn] ?? ""
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            HeaderLabel {
                textFormat: Text.PlainText
                text: list.headings[PathMtuModel.RttColumn] ?? ""
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: list.rttWidth
            }
        }
    }
}
