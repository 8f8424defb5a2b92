// The view of the routing table with its sortable column heads. The heads are
// declared here, in a file without bound components: Qt 6.4 makes no list
// header that a file of bound components declares.
import QtQuick
import corvane.style
import corvane

ResultListView {
    id: list

    required property RouteModel results
    // The columns' titles, in cell order.
    required property list<string> headings

    component ColumnHead: ResultColumnHeader {
        columns: list.columns
        width: list.columns.widths[column]
        height: parent.height
        title: list.headings[column] ?? ""
        sorted: list.results.sortColumn === column
        sortOrder: list.results.sortOrder
        onSortRequested: list.results.sortBy(column)
    }

    header: ListHeader {
        width: Math.max(list.width, list.contentWidth)

        Row {
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: list.horizontalPadding
            spacing: list.columnSpacing

            ColumnHead {
                objectName: "routeDestinationHead"
                column: RouteModel.Destination
            }
            ColumnHead {
                objectName: "routeGatewayHead"
                column: RouteModel.Gateway
            }
            ColumnHead {
                objectName: "routeInterfaceHead"
                column: RouteModel.Interface
            }
            ColumnHead {
                objectName: "routeMetricHead"
                column: RouteModel.Metric
                horizontalAlignment: Text.AlignRight
            }
            ColumnHead {
                objectName: "routeOriginHead"
                column: RouteModel.Origin
            }
        }
    }
}
