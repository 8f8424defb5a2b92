// The menu of a tab's header: move the tab to a new window, close it, close
// the others. Made when the header is first right-clicked.
import QtQuick
import corvane.style
import corvane

Menu {
    id: menu
    objectName: "tabMenu"

    required property ToolTabButton tab

    parent: menu.tab

    MenuItem {
        objectName: "moveTabToNewWindowMenuItem"
        text: qsTr("Move to New Window")
        onTriggered: WindowManager.moveTabToNewWindow(menu.tab.tabs, menu.tab.index)
    }
    MenuSeparator {
        objectName: "tabMenuSeparator"
    }
    MenuItem {
        objectName: "closeTabMenuItem"
        text: qsTr("Close Tab")
        onTriggered: menu.tab.tabs.closeTab(menu.tab.index)
    }
    MenuItem {
        objectName: "closeOtherTabsMenuItem"
        text: qsTr("Close Other Tabs")
        enabled: menu.tab.tabs.count > 1
        onTriggered: menu.tab.tabs.closeOtherTabs(menu.tab.index)
    }
}
