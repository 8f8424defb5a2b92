// A page of every style control in its main states, for looking at the style
// by eye: load it in a window with the style's and the application's modules.
import QtQuick
import QtQuick.Layouts
import corvane
import corvane.style

ApplicationWindow {
    id: gallery
    width: 1000
    height: 680
    visible: true
    title: "Style gallery"

    menuBar: MenuBar {
        Menu { title: "File" }
        Menu { title: "View" }
        Menu { title: "Help" }
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            Label { text: "Header tool bar"; Layout.leftMargin: 8 }
            Item { Layout.fillWidth: true }
            Icon { shape: Icon.Minimize }
            Icon { shape: Icon.Maximize }
            Icon { shape: Icon.Restore }
            Icon { shape: Icon.Close; Layout.rightMargin: 8 }
        }
    }

    footer: ToolBar {
        RowLayout {
            anchors.fill: parent
            Label { text: "Status"; Layout.leftMargin: 8 }
            Item { Layout.fillWidth: true }
            BusySpinner { implicitWidth: 22; implicitHeight: 22; running: true; color: Theme.accent }
            BusyBar {
                implicitWidth: 160
                implicitHeight: 10
                busy: true
                moving: true
                value: 0.4
                color: palette.highlight
                dimColor: Theme.strongLine
                Layout.rightMargin: 8
            }
        }
    }

    Row {
        x: 12
        y: 12
        spacing: 16

        Column {
            spacing: 10
            width: 300

            Frame {
                padding: 0
                width: 300
                height: 170
                ListView {
                    anchors.fill: parent
                    clip: true
                    headerPositioning: ListView.OverlayHeader
                    header: ListHeader {
                        width: ListView.view.width
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            HeaderLabel { text: "Host"; Layout.preferredWidth: 150 }
                            HeaderLabel { text: "Time" }
                        }
                    }
                    model: ["router.lan", "example.net", "198.51.100.7", "disabled row", "five", "six"]
                    delegate: ItemDelegate {
                        width: ListView.view.width
                        text: modelData
                        highlighted: index === 1
                        down: index === 2
                        enabled: index !== 3
                    }
                    ScrollBar.vertical: ScrollBar {}
                }
            }

            CutOutline {
                width: 300
                height: 80
                color: Theme.base
                Label { anchors.centerIn: parent; text: "Cut outline" }
            }

            Row {
                spacing: 8
                Button { text: "Cancel" }
                Button { text: "Start"; primary: true }
                Button { text: "Off"; enabled: false }
            }

            Row {
                spacing: 10
                Repeater {
                    model: [Icon.TriangleDown, Icon.TriangleRight, Icon.TriangleLeft, Icon.Cross,
                            Icon.Dots, Icon.Plus, Icon.Minimize, Icon.Maximize, Icon.Restore,
                            Icon.Close]
                    Rectangle {
                        width: 16
                        height: 16
                        color: Theme.base
                        Icon { anchors.fill: parent; shape: modelData }
                    }
                }
            }

            Row {
                spacing: 10
                CutFrame {
                    width: 60; height: 40; corners: 15; cut: 8
                    color: Theme.raised; strokeColor: Theme.accent
                }
                CutFrame {
                    width: 60; height: 40; cut: 10; cornerLength: 12
                    color: Theme.base; strokeColor: Theme.strongLine; cornerColor: Theme.white
                }
                Stripes { width: 60; height: 40; color: Theme.line }
                CrispImage { size: 16; source: "grid16.svg" }
            }
        }

        Column {
            spacing: 10
            width: 280

            SplitView {
                width: 280
                height: 200
                orientation: Qt.Vertical
                Rectangle { color: Theme.base; SplitView.preferredHeight: 90 }
                Rectangle { color: Theme.alternateBase; SplitView.fillHeight: true }
            }

            ScrollView {
                width: 280
                height: 120
                Rectangle {
                    implicitWidth: 500
                    implicitHeight: 400
                    color: Theme.base
                    Label { x: 8; y: 8; text: "Scrolled content" }
                }
                Component.onCompleted: ScrollBar.vertical.policy = ScrollBar.AlwaysOn
            }

            Item { width: 1; height: 110 }
        }

        Item {
            width: 360
            height: 600
            Dialog {
                id: dialog
                x: 0
                y: 0
                width: 360
                modal: false
                closePolicy: Popup.NoAutoClose
                title: "Export failed"
                standardButtons: Dialog.Ok | Dialog.Cancel
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "Couldn't save /tmp/ping.csv: permission denied"
                }
            }
            Popup {
                id: popup
                x: 0
                y: 440
                width: 200
                height: 60
                closePolicy: Popup.NoAutoClose
                contentItem: Label { text: "Popup"; verticalAlignment: Text.AlignVCenter }
            }
        }
    }

    Menu {
        id: menu
        x: 320
        y: 380
        closePolicy: Popup.NoAutoClose
        Action { text: "&Copy"; shortcut: "Ctrl+C" }
        MenuItem { text: "Highlighted"; highlighted: true }
        Action { text: "Disabled entry"; enabled: false; shortcut: "Ctrl+D" }
        MenuItem { text: "Checkable"; checkable: true; checked: true }
        MenuSeparator {}
        Menu { title: "More" }
    }

    Component.onCompleted: {
        dialog.open()
        popup.open()
        menu.open()
    }
}
