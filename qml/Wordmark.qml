// The product's wordmark at one of the heights it is drawn for (14, 36, 48);
// each asset is drawn on the pixel grid of its own height, from its PNG
// prerendered at that height where the screen's scale is whole (1 or 2).
import QtQuick
import corvane

Item {
    required property int artworkHeight

    implicitWidth: Math.round(image.implicitWidth)
    implicitHeight: artworkHeight

    Image {
        id: image
        anchors.centerIn: parent
        source: "../icons/brand/corvane-wordmark-" + parent.artworkHeight
                + (ToolIcons.prerenderedAt(Screen.devicePixelRatio) ? "-" + parent.artworkHeight + ".png"
                                                                    : ".svg")
        sourceSize.height: parent.artworkHeight
        smooth: false
    }
}
