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

    // Whether the build prerendered artwork for a screen of this scale (the
    // @2x files, which Qt reads by itself at 2); at other scales SVG is drawn.
    function prerenderedAt(scale: real): bool {
        return scale === 1 || scale === 2
    }

    // The same artwork for a screen of this scale: the 24-pixel set drawn at 24
    // and 48 comes prerendered; other sizes draw the SVG.
    function sourceAt(kind: int, size: int, scale: real): url {
        const file = ToolTable.icon(kind)
        if (file === "" || (size !== 24 && size !== 48) || !prerenderedAt(scale))
            return source(kind, size)
        return Qt.resolvedUrl("../icons/tools/24/" + file.replace(/\.svg$/, "-" + size + ".png"))
    }
}
