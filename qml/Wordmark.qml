// The product's wordmark at one of the heights it is drawn for (14, 36, 48);
// each asset is drawn on the pixel grid of its own height.
import QtQuick

Item {
    required property int artworkHeight

    implicitWidth: Math.round(image.implicitWidth)
    implicitHeight: artworkHeight

    Image {
        id: image
        anchors.centerIn: parent
        source: "../icons/brand/corvane-wordmark-" + parent.artworkHeight + ".svg"
        sourceSize.height: parent.artworkHeight
        smooth: false
    }
}
