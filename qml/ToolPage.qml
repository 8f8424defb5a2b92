// The page of one tab: the start page for a new tab, else the tool's page
// (the placeholder page until the tool has one).
import QtQuick
import corvane

Item {
    id: page

    required property ToolContext context
    required property ToolTabModel tabs
    property bool compact: false

    Loader {
        anchors.fill: parent
        sourceComponent: !page.context ? null
                       : page.context.kind === ToolContext.NewTab ? newTabPage
                       : placeholderPage
    }

    Component {
        id: newTabPage
        Item {
            objectName: "newTabPage"
            StartPage {
                anchors.centerIn: parent
                tabs: page.tabs
                tab: page.context
                compact: page.compact
            }
        }
    }

    Component {
        id: placeholderPage
        PlaceholderPage {
            title: page.context ? page.context.title : ""
        }
    }
}
