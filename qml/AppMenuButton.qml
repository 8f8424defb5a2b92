// The app menu: a badge with the wordmark in the title area that drops down the
// window's one menu (tabs, windows, tools, copies and exports of the current tab,
// language, About, help, quit), and the dialogs that menu opens.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import corvane.style
import corvane

T.AbstractButton {
    id: control

    required property ToolTabModel tabs
    // At the title area's right end the menu lines up with the badge's right edge.
    property bool atEnd: false

    // Made on first use, as are the dialogs: the window's first frame needs
    // none of their entries. The actions, with their keys, are there from
    // the start.
    property T.Menu menu: null
    // The menu's entries show these.
    readonly property alias newTabAction: newTabAction
    readonly property alias newWindowAction: newWindowAction
    readonly property alias copyTextAction: copyTextAction
    readonly property alias exportTextAction: exportTextAction
    readonly property alias copyAction: copyAction
    readonly property alias exportAction: exportAction
    readonly property alias languageAction: languageAction
    readonly property alias aboutAction: aboutAction
    readonly property alias helpAction: helpAction
    readonly property alias quitAction: quitAction
    readonly property alias aboutLoader: aboutLoader
    readonly property alias languageLoader: languageLoader
    readonly property alias exportLoader: exportLoader
    readonly property alias linkFailedLoader: linkFailedLoader

    readonly property bool hasResults: tabs.current !== null && tabs.current.hasResults

    // A Loader that makes its dialog on first use and reopens it from then on.
    // It names its file rather than its type, so that the dialog's types are
    // read only when it is made.
    component DialogLoader: Loader {
        active: false

        function showDialog() {
            active = true;
            (item as T.Dialog).open()
        }
    }

    // The menu is a file of its own, so that neither its types nor its
    // entries are read before it is first opened.
    function makeMenu(): T.Menu {
        if (menu === null)
            menu = Qt.createComponent("AppMenu.qml").createObject(control, { badge: control }) as
                   T.Menu
        return menu
    }
    function toggleMenu() {
        if (menu !== null && menu.visible)
            menu.close()
        else
            makeMenu().open()
    }

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 22
    leftPadding: 13
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    // A click leaves the keyboard focus where it was, say in a target field.
    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: qsTr("Menu")

    ToolTip.text: qsTr("Menu")
    ToolTip.delay: Metrics.toolTipDelay
    ToolTip.visible: hovered && !(menu !== null && menu.visible)

    // The press on the badge leaves an open menu open (it is the menu's parent),
    // so this click alone decides.
    onClicked: toggleMenu()

    contentItem: RowLayout {
        spacing: 7

        Wordmark {
            objectName: "appMenuWordmark"
            artworkHeight: 14
            Layout.alignment: Qt.AlignVCenter
        }
        Icon {
            shape: Icon.TriangleDown
            color: Theme.mutedText
            Layout.alignment: Qt.AlignVCenter
        }
    }

    // The fill stays dark in every state, under the light wordmark.
    background: CutFrame {
        readonly property bool open: control.down || (control.menu !== null && control.menu.visible)

        color: open ? Theme.alternateBase : control.hovered ? Theme.raised : Theme.window
        strokeColor: open || control.hovered || control.visualFocus ? Theme.accent
                                                                     : Theme.strongLine
        strokeWidth: control.visualFocus ? 2 : 1
    }

    // The usual keys of a File and an Edit menu.
    Shortcut {
        sequences: ["Alt+F", "Alt+E"]
        onActivated: {
            if (control.menu === null || !control.menu.visible)
                control.makeMenu().open()
        }
    }

    Action {
        id: newTabAction
        objectName: "newTabAction"
        text: qsTr("New &Tab")
        shortcut: "Ctrl+T"
        onTriggered: control.tabs.openTool(ToolContext.NewTab)
    }
    Action {
        id: newWindowAction
        objectName: "newWindowAction"
        text: qsTr("&New Window")
        shortcut: "Ctrl+N"
        onTriggered: WindowManager.openWindow()
    }
    Action {
        id: copyTextAction
        objectName: "copyTextAction"
        text: qsTr("Copy Results as Text")
        enabled: control.hasResults
        onTriggered: control.tabs.current.copyResultsAsText()
    }
    Action {
        id: exportTextAction
        objectName: "exportTextAction"
        text: qsTr("Export Results as Text…")
        enabled: control.hasResults
        onTriggered: exportLoader.dialog().exportText(control.tabs.current)
    }
    Action {
        id: copyAction
        objectName: "copyAction"
        text: qsTr("&Copy Results as CSV")
        shortcut: "Ctrl+Shift+C"
        enabled: control.hasResults
        onTriggered: control.tabs.current.copyResultsAsCsv()
    }
    Action {
        id: exportAction
        objectName: "exportAction"
        text: qsTr("&Export Results as CSV…")
        shortcut: "Ctrl+E"
        enabled: control.hasResults
        onTriggered: exportLoader.dialog().exportCsv(control.tabs.current)
    }
    Action {
        id: languageAction
        objectName: "languageAction"
        text: qsTr("Lan&guage…")
        onTriggered: languageLoader.showDialog()
    }
    Action {
        id: aboutAction
        objectName: "aboutAction"
        text: qsTr("&About corvane")
        onTriggered: aboutLoader.showDialog()
    }
    Action {
        id: helpAction
        objectName: "helpAction"

        // The address the build was given, else the README beside the program.
        readonly property url helpUrl: AppInfo.helpUrl

        text: qsTr("&Help")
        onTriggered: linkFailedLoader.openOrShow(helpAction.helpUrl)
    }
    Action {
        id: quitAction
        objectName: "quitAction"
        text: qsTr("&Quit")
        shortcut: StandardKey.Quit
        onTriggered: Qt.quit()
    }

    DialogLoader {
        id: aboutLoader
        source: "AboutDialog.qml"
    }
    DialogLoader {
        id: languageLoader
        source: "LanguageDialog.qml"
    }
    Loader {
        id: linkFailedLoader
        objectName: "linkFailedLoader"
        active: false
        source: "LinkFailedDialog.qml"

        // The LinkFailedDialog, made now if it was not yet.
        function dialog() {
            active = true
            return item
        }
        // Opens the page, or says in the window that nothing could.
        function openOrShow(page: url) {
            dialog().openOrShow(page)
        }
    }
    Loader {
        id: exportLoader
        active: false
        source: "ExportDialog.qml"

        // The ExportDialog, made now if it was not yet.
        function dialog() {
            active = true
            return item
        }
    }
}
