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
    // With this set (the window's tabs), the first page of a tab opened on a
    // tool is made a part at a time between frames, so that the window goes
    // on drawing while it is made (the tab shows empty until then); the start
    // page, and a tool's page that takes its place, come at once.
    property bool firstPageBetweenFrames: false
    property bool pageMade: false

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
        asynchronous: page.firstPageBetweenFrames && !page.pageMade && page.context !== null
                      && page.context.kind !== ToolContext.NewTab
        onLoaded: page.pageMade = true
    }

    // A page still being made when its tab closes is finished first: Qt 6.4
    // neither frees nor safely tears down one left half made.
    Connections {
        target: page.tabs
        function onRowsAboutToBeRemoved(parent, first, last) {
            for (let row = first; row <= last; ++row) {
                if (page.tabs.contextAt(row) !== page.context || loader.status !== Loader.Loading)
                    continue
                // A page whose file is still being read has nothing made yet, and
                // Qt 6.4 reads it anew without its context if it turns synchronous.
                if (loader.progress < 1)
                    loader.source = ""
                else
                    loader.asynchronous = false
            }
        }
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
