// The Interfaces tab: the interfaces view (host name, summary, interface
// lines) and the routes view (route lookup, routes summary, routing table),
// with the view switch, DNS cache flush, refresh and one results menu.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import corvane.style
import corvane

Pane {
    id: page
    objectName: "interfacesPage"
    padding: Metrics.pagePadding

    required property InterfacesContext context
    readonly property color errorColor: Theme.red
    readonly property color mutedColor: palette.placeholderText
    readonly property bool routesShown: context.view === InterfacesContext.Routes

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.mediumSpacing

        Label {
            textFormat: Text.PlainText
            objectName: "sessionStatus"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: page.context.statusText
            color: page.mutedColor
        }

        Item {
            id: toolRow
            Layout.fillWidth: true
            // The buttons go under the view switch where a large font leaves
            // no room beside it in a narrow window.
            readonly property bool stacked: viewSwitch.width + Metrics.largeSpacing
                                            + toolButtons.width > width
            implicitHeight: stacked ? viewSwitch.height + Metrics.mediumSpacing + toolButtons.height
                                    : Math.max(viewSwitch.height, toolButtons.height)

            Row {
                id: viewSwitch
                y: toolRow.stacked ? 0 : (toolRow.height - height) / 2
                spacing: 0
                TabButton {
                    objectName: "interfacesViewButton"
                    text: qsTr("Interfaces")
                    checkable: false
                    checked: !page.routesShown
                    focusPolicy: Qt.TabFocus
                    onClicked: page.context.view = InterfacesContext.Interfaces
                }
                TabButton {
                    objectName: "routesViewButton"
                    text: qsTr("Routes")
                    checkable: false
                    checked: page.routesShown
                    focusPolicy: Qt.TabFocus
                    onClicked: page.context.view = InterfacesContext.Routes
                }
            }
            Row {
                id: toolButtons
                anchors.right: parent.right
                y: toolRow.stacked ? viewSwitch.height + Metrics.mediumSpacing
                                   : (toolRow.height - height) / 2
                spacing: Metrics.largeSpacing

                Button {
                    objectName: "flushButton"
                    text: qsTr("Flush DNS Cache")
                    enabled: !page.context.flushing
                    onClicked: page.context.flushDnsCache()
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Empties the DNS cache of systemd-resolved, as "
                                       + "resolvectl flush-caches does, so that names are looked "
                                       + "up anew. Where systemd-resolved doesn't run, this "
                                       + "system keeps no DNS cache to flush.")
                }
                Button {
                    objectName: "refreshButton"
                    text: qsTr("Refresh")
                    primary: true
                    onClicked: page.context.refresh()
                    ToolTip.visible: hovered
                    ToolTip.delay: Metrics.toolTipDelay
                    ToolTip.text: qsTr("Reads the interfaces and routes anew, e.g. once a cable is "
                                       + "plugged in or a VPN connects.")
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "flushStatus"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            visible: text !== ""
            text: page.context.flushText
            color: page.context.flushFailed ? page.errorColor
                                            : page.context.flushing ? page.mutedColor
                                                                    : page.palette.windowText
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.sectionSpacing
            visible: !page.routesShown

            Label {
                objectName: "hostLabel"
                visible: page.context.hostName !== ""
                text: qsTr("Host name: %1").arg(page.context.hostName)
                textFormat: Text.PlainText
            }
            Label {
                textFormat: Text.PlainText
                objectName: "summaryLabel"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: page.context.summaryText
                color: page.mutedColor
            }
        }

        InterfaceList {
            id: interfaceList
            objectName: "interfaceList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.routesShown
            results: page.context.results
            errorColor: page.errorColor
            placeholderText: qsTr("No network interfaces")
            onLineRightClicked: (row, column, position) => {
                const results = page.context.results
                const menu = resultsMenuMaker.made()
                menu.valueText = results.valueAt(row)
                menu.popupOver(results, row, column, interfaceList, position)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.largeSpacing
            visible: page.routesShown

            Label {
                textFormat: Text.PlainText
                text: qsTr("Route to")
            }
            TargetField {
                objectName: "routeTargetField"
                Layout.fillWidth: true
                placeholderText: qsTr("Host name or IP address, e.g. example.com, 192.0.2.1 or "
                                      + "2001:db8::1")
                text: page.context.routeTarget
                enabled: !page.context.lookingUpRoute
                onEdited: (text) => page.context.routeTarget = text
                onAccepted: page.context.lookUpRoute()
            }
            Button {
                objectName: "lookUpRouteButton"
                text: qsTr("Look Up")
                primary: true
                enabled: page.context.canLookUpRoute
                onClicked: page.context.lookUpRoute()
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Asks the system which route, interface and gateway it would "
                                   + "send packets to the target by, and from which of its "
                                   + "addresses. Sends nothing to the target; a host name "
                                   + "resolves first.")
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "routeTargetError"
            Layout.fillWidth: true
            visible: page.routesShown && text !== ""
            text: page.context.routeTargetError
            color: page.errorColor
        }

        Label {
            objectName: "routeLookupLabel"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            visible: page.routesShown && text !== ""
            text: page.context.routeLookupText
            textFormat: Text.PlainText
            color: page.context.routeLookupFailed ? page.errorColor
                                                  : page.context.lookingUpRoute
                                                    ? page.mutedColor : page.palette.windowText
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.sectionSpacing
            visible: page.routesShown

            Label {
                textFormat: Text.PlainText
                objectName: "routesSummaryLabel"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: page.context.routesSummary
                color: page.mutedColor
            }
            CheckBox {
                objectName: "allRoutesBox"
                text: qsTr("The system's own routes")
                checked: page.context.allRoutes
                onToggled: page.context.allRoutes = checked
                ToolTip.visible: hovered
                ToolTip.delay: Metrics.toolTipDelay
                ToolTip.text: qsTr("Lists the routes the system makes for itself too: loopback's, "
                                   + "multicast's, broadcast's, and those of this computer's own "
                                   + "addresses.")
            }
        }

        RouteList {
            id: routeList
            objectName: "routeList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.routesShown
            results: page.context.routes
            placeholderText: qsTr("No routes")
            onRouteRightClicked: (row, column, position) => {
                const routes = page.context.routes
                const rowText = routes.copyRowText(row)
                const menu = resultsMenuMaker.made()
                menu.valueText = rowText
                menu.popupOver(routes, row, column, routeList, position, { row: rowText })
            }
        }
    }

    Connections {
        target: page.context.routes
        function onMatchedRowChanged() {
            if (page.context.routes.matchedRow >= 0)
                routeList.positionAt(page.context.routes.matchedRow)
        }
    }

    // Made on first use, as is the export dialog: a page among many tabs
    // makes neither until it is asked for.
    FirstUse {
        id: resultsMenuMaker
        objectName: "resultsMenuMaker"
        owner: page
        component: ResultMenu {
            id: resultsMenu
            context: page.context

            property string valueText: ""

            onTextExportRequested: exportDialog.made().exportText(page.context)
            onExportRequested: exportDialog.made().exportCsv(page.context)

            MenuSeparator {
                visible: !page.routesShown
                height: visible ? implicitHeight : 0
            }
            MenuItem {
                objectName: "copyValueMenuItem"
                text: qsTr("Copy Value")
                visible: !page.routesShown
                height: visible ? implicitHeight : 0
                enabled: resultsMenu.valueText !== ""
                onTriggered: page.context.copyResultText(resultsMenu.valueText)
            }
        }
    }

    FirstUse {
        id: exportDialog
        objectName: "exportDialogMaker"
        owner: page
        source: "ExportDialog.qml"
    }
}
