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

    // The choice is a binding: it is made again when the tab gets another
    // context (a tool picked on its start page). A tool's case is added here
    // with its page; until then its tab shows the placeholder.
    function pageFor(kind: int): Component {
        switch (kind) {
        case ToolContext.NewTab:
            return newTabPage
        case ToolContext.Interfaces:
            return interfacesPage
        case ToolContext.Connections:
            return connectionsPage
        case ToolContext.Ping:
            return pingPage
        case ToolContext.PortScan:
            return portScanPage
        case ToolContext.Whois:
            return whoisPage
        case ToolContext.Trace:
            return tracePage
        case ToolContext.PathMtu:
            return pathMtuPage
        case ToolContext.Dns:
            return dnsPage
        case ToolContext.Diagnose:
            return diagnosePage
        case ToolContext.Discover:
            return discoverPage
        case ToolContext.Wifi:
            return wifiPage
        default:
            return placeholderPage
        }
    }

    Loader {
        id: loader
        objectName: "toolPageLoader"
        anchors.fill: parent
        asynchronous: page.firstPageBetweenFrames && !page.pageMade && page.context !== null
                      && page.context.kind !== ToolContext.NewTab
        sourceComponent: page.context ? page.pageFor(page.context.kind) : null
        onLoaded: page.pageMade = true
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
        id: wifiPage

        WifiPage {
            context: page.context
        }
    }

    Component {
        id: portScanPage

        PortScanPage {
            context: page.context
        }
    }

    Component {
        id: pingPage

        PingPage {
            context: page.context as PingContext
        }
    }

    Component {
        id: connectionsPage

        ConnectionsPage {
            context: page.context as ConnectionsContext
        }
    }

    Component {
        id: interfacesPage

        InterfacesPage {
            context: page.context as InterfacesContext
        }
    }

    Component {
        id: whoisPage

        WhoisPage {
            context: page.context as WhoisContext
        }
    }

    Component {
        id: tracePage

        TracePage {
            context: page.context as TraceContext
        }
    }

    Component {
        id: pathMtuPage

        PathMtuPage {
            context: page.context as PathMtuContext
        }
    }

    Component {
        id: discoverPage

        DiscoverPage {
            context: page.context as DiscoverContext
        }
    }

    Component {
        id: dnsPage

        DnsPage {
            context: page.context as DnsContext
        }
    }

    Component {
        id: diagnosePage

        DiagnosePage {
            context: page.context as DiagnoseContext
        }
    }

    Component {
        id: placeholderPage

        PlaceholderPage {
            title: page.context ? page.context.title : ""
        }
    }
}
