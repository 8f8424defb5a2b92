// Stand-in for the main window until the window shell is built: the window's
// tab model and a plain tab strip, as the window manager finds them by name.
import QtQuick
import QtQuick.Window
import corvane

Window {
    id: window
    width: 960
    height: 640
    visible: true
    color: "#1e1f22"
    title: tabModel.current ? tabModel.current.title + " \u2013 corvane" : "corvane"

    ToolTabModel {
        id: tabModel
        objectName: "tabModel"
    }

    Rectangle {
        anchors.fill: tabBar
        color: WindowManager.tabDropWindow === window ? "#3a4b66" : "#2b2d31"
    }

    ListView {
        id: tabBar
        objectName: "toolTabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 32
        orientation: ListView.Horizontal
        clip: true
        model: tabModel
        delegate: Rectangle {
            required property int index
            required property string title
            width: 140
            height: tabBar.height
            color: index === tabModel.currentIndex ? "#3c3f45" : "transparent"
            Text {
                anchors.fill: parent
                anchors.leftMargin: 10
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: "#e6e6e6"
                text: parent.title
            }
            TapHandler {
                onTapped: tabModel.currentIndex = parent.index
            }
        }
    }

    Text {
        anchors.centerIn: parent
        color: "#9a9a9a"
        text: tabModel.current ? tabModel.current.title : ""
    }
}
