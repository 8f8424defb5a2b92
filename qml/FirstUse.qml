// Makes a page's menu or dialog when it is first asked for and keeps it from
// then on: a page among many tabs makes none of them until one is wanted.
import QtQuick

QtObject {
    // What to make: a component of the page, or else a file of its own.
    property Component component: null
    property url source
    // The item it is made under, so that it belongs to the page's window.
    required property Item owner
    property QtObject object: null

    // The object, made now if it was not yet.
    function made() {
        if (object === null)
            object = (component !== null ? component : Qt.createComponent(source)).createObject(owner)
        return object
    }
}
