// The page of one tab, chosen by its context's kind: the tool's page, the
// start page of a new tab (a tool picked there takes the tab's place), or the
// placeholder page of a kind without a page.
import QtQuick
import corvane

Item {
    id: page

    required property ToolContext context
    required property ToolTabModel tabs
    property bool compact: false

    // Made again whenever the tab gets another context (a tool picked on its
    // start page). A tool's page is the one its row in the table of tools
    // names, given the context as it is created.
    function showPage() {
        if (shown === page.context && loader.status !== Loader.Null)
            return
        shown = page.context
        const kind = page.context ? page.context.kind : -1
        const file = page.context ? ToolTable.page(kind) : ""
        if (!page.context)
            loader.sourceComponent = null
        else if (kind === ToolContext.NewTab)
            loader.sourceComponent = newTabPage
        else if (file !== "")
            loader.setSource(Qt.resolvedUrl(file), { context: page.context })
        else
            loader.sourceComponent = placeholderPage
    }

    // The context the loader's page was made for.
    property ToolContext shown: null

    onContextChanged: showPage()
    Component.onCompleted: showPage()

    Loader {
        id: loader
        objectName: "toolPageLoader"
        anchors.fill: parent
        asynchronous: false
    }

    Component {
        id: newTabPage

        Item {
            StartPage {
                objectName: "newTabPage"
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
