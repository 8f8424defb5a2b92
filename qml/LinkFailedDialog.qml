// Says that a page could not be opened, for a desktop where no program opens
// links of its kind, and shows where the page is.
import QtQuick
import corvane.style
import corvane

Dialog {
    id: dialog
    objectName: "linkFailedDialog"

    property url address

    // Opens the page through the desktop, or says where it is.
    function openOrShow(page: url) {
        if (Qt.openUrlExternally(page))
            return
        address = page
        open()
    }

    title: qsTr("Couldn't open the page")
    modal: true
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Overlay.overlay ? Math.min(440, Overlay.overlay.width - 24) : 440

    UnopenedLink {
        width: dialog.availableWidth
        text: qsTr("No program on this computer opens it. It is here:")
        address: dialog.address.toString().startsWith("file:")
                 ? ExportTarget.nativePath(dialog.address) : dialog.address.toString()
    }

    footer: DialogButtonBox {
        Button {
            objectName: "linkFailedOkButton"
            primary: true
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
