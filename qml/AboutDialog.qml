// The About dialog: version, build architecture and system for a problem report,
// the copyright line and the notice on Qt's licence with its two links.
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Dialog {
    id: dialog
    objectName: "aboutDialog"

    // Filled in after translating, so a translation cannot change where it points.
    readonly property string lgplUrl: "https://www.gnu.org/licenses/lgpl-3.0.html"
    // The link of the notice that no program took; where it leads is shown to copy.
    property string unopenedLink: ""

    // The address a link of the notice opens: only the two links the notice
    // names; any other target, say from a translation, opens nothing.
    function linkTarget(link: string): url {
        if (link === "licenses")
            return AppInfo.licensesUrl
        if (link === lgplUrl)
            return lgplUrl
        return ""
    }

    // The notice is styled text: what it embeds is written with entities, so
    // that nothing in it can add a tag or a link.
    function styledEscaped(text: string): string {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                   .replace(/"/g, "&quot;")
    }

    function noticeText(url: string, qtCopyright: string): string {
        return qsTr("corvane uses Qt under the <a href=\"%1\">LGPLv3</a>; its licence texts "
                    + "are among the <a href=\"licenses\">GPLv3, LGPLv3 and third-party "
                    + "notices</a>. %2").arg(styledEscaped(url)).arg(styledEscaped(qtCopyright))
    }

    function openLink(link: string) {
        const target = linkTarget(link)
        if (target.toString() === "")
            return
        unopenedLink = Qt.openUrlExternally(target) ? "" : link
    }

    component Caption: Label {
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.mutedText
    }

    title: qsTr("About corvane")
    modal: true
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440

    onAboutToShow: unopenedLink = ""

    ColumnLayout {
        width: parent.width
        spacing: 12

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 16
            rowSpacing: 4

            Caption { text: qsTr("Version") }
            Label {
                objectName: "versionLabel"
                textFormat: Text.PlainText
                text: AppInfo.version
            }

            Caption { text: qsTr("Built for") }
            Label {
                objectName: "architectureLabel"
                textFormat: Text.PlainText
                text: AppInfo.architecture
            }

            Caption { text: qsTr("System") }
            Label {
                objectName: "systemLabel"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: AppInfo.system
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.line
        }

        Label {
            objectName: "copyrightLabel"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: qsTr("Copyright © 2026 The corvane developers.")
        }

        Label {
            id: qtNotice
            objectName: "qtNotice"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            color: Theme.mutedText
            linkColor: Theme.accent
            text: dialog.noticeText(dialog.lgplUrl, AppInfo.qtCopyright)
            onLinkActivated: link => dialog.openLink(link)

            HoverHandler {
                objectName: "qtNoticeHover"
                cursorShape: qtNotice.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        // Without a program that opens it, the folder or page cannot be shown:
        // where it is, to copy.
        UnopenedLink {
            objectName: "unopenedLinkBox"
            visible: dialog.unopenedLink !== ""
            Layout.fillWidth: true
            text: dialog.unopenedLink === "licenses"
                  ? qsTr("No file browser could open the notices. They are in this folder:")
                  : qsTr("No web browser could open the page. Its address:")
            address: dialog.unopenedLink === "licenses"
                     ? ExportTarget.nativePath(AppInfo.licensesUrl) : dialog.unopenedLink
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "okButton"
            primary: true
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
