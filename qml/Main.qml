// Stand-in for the main window until the window shell is built.
import QtQuick
import QtQuick.Window

Window {
    width: 960
    height: 640
    visible: true
    title: "corvane"
}
