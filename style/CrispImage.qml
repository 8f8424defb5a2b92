// Artwork (SVG tool icons) rasterised at exactly its shown size and drawn
// without filtering, so edges on the artwork's pixel grid stay sharp.
import QtQuick

Image {
    property int size: 24

    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
    smooth: false
}
