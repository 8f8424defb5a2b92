// Build tool: draws an SVG at a given height into a PNG, the way the program's
// images read SVG at that size, so the first window shows prerendered artwork
// instead of parsing and drawing SVG while it starts.
//
//   render_artwork IN.svg OUT.png HEIGHT
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_artwork IN.svg OUT.png HEIGHT\n");
        return 2;
    }
    // Nothing is shown: Qt needs no display to draw into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const int height = std::atoi(argv[3]);
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "svg");
    const QSize natural = reader.size();
    if (height <= 0 || natural.isEmpty()) {
        std::fprintf(stderr, "render_artwork: cannot read %s\n", argv[1]);
        return 1;
    }
    // The width follows the artwork's aspect as an image with only its
    // height asked for rounds it.
    const int width = int(std::lround(double(natural.width()) * height / natural.height()));
    reader.setScaledSize(QSize(width, height));
    const QImage image = reader.read();
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "png") ||
        !file.commit()) {
        std::fprintf(stderr, "render_artwork: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
