pragma Singleton
// The one mapping from a tool kind and a display size to that tool's artwork:
// a 16-pixel set below 24 pixels, else the 24-pixel set. The file of each
// kind is its row's in the table of tools.
import QtQuick
import corvane

QtObject {
    function source(kind: int, size: int): url {
        const file = ToolTable.icon(kind)
        if (file === "")
            return ""
        const folder = size < 24 ? "../icons/tools/16/" : "../icons/tools/24/"
        return Qt.resolvedUrl(folder + file)
    }
}
