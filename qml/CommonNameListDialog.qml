// The editor of the labels a DNS lookup probes under the name (www, mail, …):
// the tab's own list or the shared one, loaded at each opening, saved on OK.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Dialog {
    id: dialog

    required property DnsContext context

    objectName: "commonNameListDialog"
    title: qsTr("Common names to probe")
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    // Wide enough for the buttons, whose texts are longer in some languages.
    width: Math.max(360, dialog.implicitFooterWidth)
    implicitHeight: 420

    onAboutToShow: nameArea.text = dialog.context.probeNames.join("\n")
    // Every line goes as typed; the context trims, lower-cases and drops the
    // blank, invalid and repeated ones.
    onAccepted: dialog.context.editProbeNames(nameArea.text.split("\n"))

    contentItem: ColumnLayout {
        spacing: Metrics.mediumSpacing

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("Enter one label per line, e.g. www or mail. Each label is added to the start of the domain name and queried separately.")
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true

            TextArea {
                id: nameArea
                textFormat: Text.PlainText
                objectName: "nameArea"
                selectByMouse: true
                wrapMode: TextEdit.NoWrap
            }
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: dialog.palette.placeholderText
            text: qsTr("At most 100 names are kept.")
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "restoreDefaultsButton"
            text: qsTr("Restore defaults")
            DialogButtonBox.buttonRole: DialogButtonBox.ResetRole
            onClicked: nameArea.text = CommonNameList.defaults.join("\n")
        }
        Button {
            objectName: "okButton"
            primary: true
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
