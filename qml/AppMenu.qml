// The app menu that the badge in the title area drops down: tabs, windows,
// tools, copies and exports of the current tab, language, About, help, quit.
// Made when the badge first opens it; the entries show the badge's actions.
pragma ComponentBehavior: Bound
import QtQuick
import corvane.style
import corvane

Menu {
    id: menu
    objectName: "appMenu"

    required property AppMenuButton badge

    function indexOf(item: Item): int {
        for (let i = 0; i < count; ++i) {
            if (itemAt(i) === item)
                return i
        }
        return -1
    }

    parent: badge
    x: menu.badge.atEnd ? menu.badge.width - width : 0
    y: menu.badge.height + 4
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    MenuItem { action: menu.badge.newTabAction }
    MenuItem { action: menu.badge.newWindowAction }

    MenuSeparator {
        id: toolsSeparator
        objectName: "toolsSeparator"
    }
    // The tool entries go in here, after the separator above.
    MenuSeparator {}

    MenuItem { action: menu.badge.copyTextAction }
    MenuItem { action: menu.badge.exportTextAction }
    MenuItem { action: menu.badge.copyAction }
    MenuItem { action: menu.badge.exportAction }

    MenuSeparator {}

    MenuItem { action: menu.badge.languageAction }
    MenuItem { action: menu.badge.aboutAction }
    MenuItem { action: menu.badge.helpAction }

    MenuSeparator {}

    MenuItem { action: menu.badge.quitAction }

    Instantiator {
        objectName: "toolItems"
        model: menu.badge.tabs.toolKinds

        delegate: MenuItem {
            required property int modelData

            objectName: "toolItem"
            text: menu.badge.tabs.toolName(modelData)
            icon.source: ToolIcons.source(modelData, 16)
            onTriggered: WindowManager.openTool(menu.badge.tabs, modelData, menu.badge.tabs.current)
        }

        onObjectAdded: (index, object) => menu.insertItem(
                           menu.indexOf(toolsSeparator) + 1 + index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
