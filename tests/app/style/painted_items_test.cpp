// Pixels and geometry of the style's painted items CutFrame, Icon and Stripes,
// and of the stripe painter they share with the busy bar.
#include "style/cut_frame.h"
#include "style/icon.h"
#include "style/stripes.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

using corvane::app::CutFrame;
using corvane::app::Icon;
using corvane::app::paintStripes;
using corvane::app::Stripes;

namespace {

const QRgb kClear = qRgba(0, 0, 0, 0);

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage render(QQuickPaintedItem& item, double width, double height) {
    item.setSize(QSizeF(width, height));
    QImage image = blank(int(std::ceil(width)), int(std::ceil(height)));
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

bool isClear(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kClear) return false;
    return true;
}

// An exact mask of whole-pixel rectangles at an origin, as the icon draws them.
QImage rectangles(int width, int height, QPoint origin, const QList<QRect>& rects) {
    QImage image = blank(width, height);
    QPainter painter(&image);
    for (const QRect& rect : rects)
        painter.fillRect(rect.translated(origin), Qt::white);
    return image;
}

QImage stripes(int width, int height, double offset, double stripeWidth = 4, double gap = 4) {
    QImage image = blank(width, height);
    QPainter painter(&image);
    paintStripes(&painter, QRectF(0, 0, width, height), Qt::white, stripeWidth, gap, offset);
    return image;
}

// Counts the paints that the scene graph asks for.
template <typename Item> class Counting : public Item {
public:
    int paints = 0;
    void paint(QPainter* painter) override {
        ++paints;
        Item::paint(painter);
    }
};

} // namespace

using Points = QList<QPointF>;

class PaintedItemsTest : public QObject {
    Q_OBJECT

private slots:
    void cutFrameOutline_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("corners");
        QTest::addColumn<double>("cut");
        QTest::addColumn<double>("inset");
        QTest::addColumn<Points>("expected");
        QTest::newRow("defaults") << QSizeF(20, 20) << 5 << 6.0 << 0.0
                                  << Points{{0, 6}, {6, 0}, {20, 0}, {20, 14}, {14, 20}, {0, 20}};
        QTest::newRow("cut clamped to half the short side")
            << QSizeF(10, 30) << 5 << 8.0 << 0.0
            << Points{{0, 5}, {5, 0}, {10, 0}, {10, 25}, {5, 30}, {0, 30}};
        QTest::newRow("negative cut: corner point twice")
            << QSizeF(20, 20) << 5 << -1.0 << 0.0
            << Points{{0, 0}, {0, 0}, {20, 0}, {20, 20}, {20, 20}, {0, 20}};
        QTest::newRow("NaN cut cuts nothing")
            << QSizeF(20, 20) << 5 << std::numeric_limits<double>::quiet_NaN() << 0.0
            << Points{{0, 0}, {0, 0}, {20, 0}, {20, 20}, {20, 20}, {0, 20}};
        QTest::newRow("all corners")
            << QSizeF(20, 10) << 15 << 3.0 << 0.0
            << Points{{0, 3}, {3, 0}, {17, 0}, {20, 3}, {20, 7}, {17, 10}, {3, 10}, {0, 7}};
        QTest::newRow("no corner")
            << QSizeF(20, 10) << 0 << 3.0 << 0.0 << Points{{0, 0}, {20, 0}, {20, 10}, {0, 10}};
        QTest::newRow("other bits ignored") << QSizeF(20, 10) << 16 + 2 << 3.0 << 0.0
                                            << Points{{0, 0}, {17, 0}, {20, 3}, {20, 10}, {0, 10}};
        QTest::newRow("stroke inset keeps the cut")
            << QSizeF(20, 20) << 5 << 6.0 << 1.0
            << Points{{1, 7}, {7, 1}, {19, 1}, {19, 13}, {13, 19}, {1, 19}};
    }

    void cutFrameOutline() {
        QFETCH(QSizeF, size);
        QFETCH(int, corners);
        QFETCH(double, cut);
        QFETCH(double, inset);
        QFETCH(Points, expected);
        CutFrame frame;
        frame.setSize(size);
        frame.setCorners(corners);
        frame.setCut(cut);
        QCOMPARE(frame.outline(inset), expected);
    }

    void cutFrameFillAndOutside() {
        CutFrame frame;
        frame.setStrokeColor(Qt::transparent);
        frame.setColor(Qt::red);
        frame.setOutsideColor(Qt::blue);
        const QImage image = render(frame, 20, 20);
        // Cut corners (top-left, bottom-right) show the outside fill, the rest the fill.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(19, 19), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(19, 0), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(0, 19), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(4, 4), qRgb(255, 0, 0));

        frame.setCorners(0);
        const QImage square = render(frame, 20, 20);
        QCOMPARE(square.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(square.pixel(19, 19), qRgb(255, 0, 0));
    }

    void cutFrameStrokeLiesInside() {
        CutFrame frame;
        frame.setCorners(0);
        frame.setStrokeWidth(2);
        const QImage image = render(frame, 20, 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(image.pixel(i, 0), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(i, 1), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(19, i), qRgb(255, 255, 255));
        }
        QCOMPARE(image.pixel(2, 2), kClear);
        QCOMPARE(image.pixel(10, 10), kClear);

        // A one-pixel outline is closed with a join at its first point too.
        frame.setCorners(CutFrame::BottomRight);
        frame.setStrokeWidth(1);
        const QImage thin = render(frame, 40, 10);
        for (QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 9)})
            QCOMPARE(thin.pixel(corner), qRgb(255, 255, 255));
        QCOMPARE(thin.pixel(20, 0), qRgb(255, 255, 255));
        QCOMPARE(thin.pixel(20, 1), kClear);
    }

    void cutFrameCornerMarks() {
        // e = 1, m = 24, a = 10, L = 14: the top-left mark runs (1,25), (1,11), (11,1), (25,1).
        CutFrame frame;
        frame.setStrokeColor(Qt::transparent);
        frame.setCut(10);
        frame.setCornerLength(14);
        frame.setCornerColor(Qt::white);
        const QImage image = render(frame, 26, 26);
        const QRgb white = qRgb(255, 255, 255);
        QCOMPARE(image.pixel(0, 24), white); // left edge, end of the mark
        QCOMPARE(image.pixel(1, 12), white);
        QCOMPARE(image.pixel(0, 25), kClear); // flat cap ends at y 25
        QCOMPARE(image.pixel(12, 0), white);  // top edge
        QCOMPARE(image.pixel(24, 1), white);
        QCOMPARE(image.pixel(25, 0), kClear);
        QCOMPARE(image.pixel(5, 6), white); // on the cut, x + y = 12
        QCOMPARE(image.pixel(3, 3), kClear);
        QCOMPARE(image.pixel(2, 20), kClear);
        QCOMPARE(image.pixel(25, 12), white); // bottom-right mark on the right edge
        QCOMPARE(image.pixel(19, 20), white); // bottom-right cut, x + y = 40
    }

    void cutFrameDrawsNothing_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("strokeWidth");
        QTest::addColumn<QColor>("cornerColor");
        QTest::newRow("zero width") << QSizeF(0, 20) << 1.0 << QColor(Qt::white);
        QTest::newRow("negative height") << QSizeF(20, -3) << 1.0 << QColor(Qt::white);
        QTest::newRow("no stroke, clear marks") << QSizeF(20, 20) << 0.0 << QColor(Qt::transparent);
        QTest::newRow("NaN stroke") << QSizeF(20, 20) << std::numeric_limits<double>::quiet_NaN()
                                    << QColor(Qt::transparent);
    }

    void cutFrameDrawsNothing() {
        QFETCH(QSizeF, size);
        QFETCH(double, strokeWidth);
        QFETCH(QColor, cornerColor);
        CutFrame frame;
        frame.setOutsideColor(size.width() > 0 && size.height() > 0 ? Qt::transparent : Qt::blue);
        frame.setColor(size.width() > 0 && size.height() > 0 ? Qt::transparent : Qt::red);
        frame.setStrokeWidth(strokeWidth);
        frame.setCornerColor(cornerColor);
        frame.setCornerLength(5);
        frame.setSize(size);
        QImage image = blank(20, 20);
        QPainter painter(&image);
        frame.paint(&painter);
        painter.end();
        QVERIFY(isClear(image));
    }

    void appearanceSignal() {
        CutFrame frame;
        QSignalSpy spy(&frame, &CutFrame::appearanceChanged);
        frame.setCut(6);
        frame.setColor(Qt::transparent);
        frame.setStrokeColor(Qt::white);
        frame.setCorners(5);
        QCOMPARE(spy.count(), 0);
        frame.setCut(std::numeric_limits<double>::quiet_NaN());
        frame.setCut(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(spy.count(), 2);
        frame.setStrokeColor(Qt::red);
        frame.setOutsideColor(Qt::red);
        QCOMPARE(spy.count(), 4);

        Stripes stripes;
        QSignalSpy stripeSpy(&stripes, &Stripes::appearanceChanged);
        stripes.setGap(4);
        stripes.setStripeWidth(4);
        stripes.setColor(Qt::white);
        QCOMPARE(stripeSpy.count(), 0);
        stripes.setGap(3);
        QCOMPARE(stripeSpy.count(), 1);
    }

    void repaintsOnAppearanceAndSizeOnly() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickWindow window;
        window.resize(100, 100);
        Counting<CutFrame> frame;
        frame.setParentItem(window.contentItem());
        frame.setSize(QSizeF(40, 30));
        Counting<Icon> icon;
        icon.setParentItem(window.contentItem());
        icon.setSize(QSizeF(16, 16));
        icon.setShape(Icon::Plus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grabWindow();
        QVERIFY(frame.paints >= 1);
        auto painted = [&](auto&& change) {
            const int frames = frame.paints;
            const int icons = icon.paints;
            change();
            window.grabWindow();
            return std::pair(frame.paints - frames, icon.paints - icons);
        };
        using Counts = std::pair<int, int>;
        QCOMPARE(painted([] {}), Counts(0, 0));
        QCOMPARE(painted([&] {
                     frame.setCut(6);
                     icon.setShape(Icon::Plus);
                 }),
                 Counts(0, 0));
        QCOMPARE(painted([&] { frame.setCut(3); }), Counts(1, 0));
        QCOMPARE(painted([&] { frame.setWidth(50); }), Counts(1, 0));
        QCOMPARE(painted([&] {
                     frame.setX(5);
                     icon.setY(40);
                 }),
                 Counts(0, 0));
        QCOMPARE(painted([&] { icon.setColor(Qt::red); }), Counts(0, 1));
        QCOMPARE(painted([&] { icon.setHeight(20); }), Counts(0, 1));
    }

    void iconSizes() {
        for (int shape = -1; shape <= 12; ++shape) {
            const bool large = shape == Icon::Minimize || shape == Icon::Maximize ||
                               shape == Icon::Restore || shape == Icon::Close ||
                               shape == Icon::Dots;
            QCOMPARE(Icon::sizeOf(shape), large ? 10.0 : 8.0);
        }
        Icon icon;
        QCOMPARE(icon.implicitWidth(), 8.0);
        icon.setShape(Icon::Close);
        QCOMPARE(icon.implicitWidth(), 10.0);
        QCOMPARE(icon.implicitHeight(), 10.0);
        icon.setImplicitWidth(30);
        icon.setImplicitHeight(30);
        icon.setColor(Qt::red); // any appearance change resets it
        QCOMPARE(icon.implicitWidth(), 10.0);
        icon.setShape(11);
        QCOMPARE(icon.implicitWidth(), 8.0);
        QCOMPARE(icon.implicitHeight(), 8.0);
    }

    void iconRectangles_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("itemSize");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QList<QRect>>("rects");
        const QList<QRect> plus{{0, 3, 8, 2}, {3, 0, 2, 3}, {3, 5, 2, 3}};
        QTest::newRow("minimize") << int(Icon::Minimize) << 10.0 << QPoint(0, 0)
                                  << QList<QRect>{{0, 4, 10, 1}};
        QTest::newRow("maximize") << int(Icon::Maximize) << 10.0 << QPoint(0, 0)
                                  << QList<QRect>{
                                         {0, 0, 10, 1}, {0, 9, 10, 1}, {0, 1, 1, 8}, {9, 1, 1, 8}};
        QTest::newRow("restore") << int(Icon::Restore) << 10.0 << QPoint(0, 0)
                                 << QList<QRect>{{0, 2, 8, 1}, {0, 9, 8, 1}, {0, 3, 1, 6},
                                                 {7, 3, 1, 6}, {2, 0, 8, 1}, {9, 1, 1, 7},
                                                 {2, 1, 1, 1}, {8, 7, 1, 1}};
        QTest::newRow("dots") << int(Icon::Dots) << 24.0 << QPoint(7, 7)
                              << QList<QRect>{{0, 4, 2, 2}, {4, 4, 2, 2}, {8, 4, 2, 2}};
        QTest::newRow("plus never scales") << int(Icon::Plus) << 40.0 << QPoint(16, 16) << plus;
        QTest::newRow("plus, half rounds up") << int(Icon::Plus) << 15.0 << QPoint(4, 4) << plus;
        QTest::newRow("plus, negative half rounds away")
            << int(Icon::Plus) << 5.0 << QPoint(-2, -2) << plus;
    }

    void iconRectangles() {
        QFETCH(int, shape);
        QFETCH(double, itemSize);
        QFETCH(QPoint, origin);
        QFETCH(QList<QRect>, rects);
        Icon icon;
        icon.setShape(shape);
        const QImage image = render(icon, itemSize, itemSize);
        const QImage expected = rectangles(image.width(), image.height(), origin, rects);
        QCOMPARE(image, expected);
    }

    void iconOutlineShapes() {
        Icon icon;
        const QRgb white = qRgb(255, 255, 255);
        icon.setShape(Icon::TriangleDown);
        QImage image = render(icon, 8, 8);
        QCOMPARE(image.pixel(3, 3), white);
        QCOMPARE(image.pixel(0, 1), kClear);
        QCOMPARE(image.pixel(4, 7), kClear);
        QCOMPARE(image.pixel(0, 5), kClear);

        icon.setShape(Icon::TriangleRight);
        image = render(icon, 8, 8);
        QCOMPARE(image.pixel(3, 3), white);
        QCOMPARE(image.pixel(1, 4), kClear);
        QCOMPARE(image.pixel(7, 0), kClear);

        icon.setShape(Icon::TriangleLeft);
        image = render(icon, 8, 8);
        QCOMPARE(image.pixel(4, 3), white);
        QCOMPARE(image.pixel(6, 4), kClear);
        QCOMPARE(image.pixel(0, 0), kClear);

        // Close in a 24 px item draws its diagonals from (7, 7) to (17, 17).
        icon.setShape(Icon::Close);
        image = render(icon, 24, 24);
        QCOMPARE(qAlpha(image.pixel(7, 7)) > 128, true);
        QCOMPARE(qAlpha(image.pixel(16, 16)) > 128, true);
        QCOMPARE(qAlpha(image.pixel(16, 7)) > 128, true);
        QCOMPARE(image.pixel(6, 6), kClear);
        QCOMPARE(image.pixel(12, 7), kClear);

        icon.setShape(Icon::Cross);
        icon.setColor(Qt::red);
        image = render(icon, 8, 8);
        QCOMPARE(qAlpha(image.pixel(1, 1)) > 128, true);
        QCOMPARE(qAlpha(image.pixel(6, 1)) > 128, true);
        QCOMPARE(qBlue(image.pixel(1, 1)), 0);
        QCOMPARE(image.pixel(4, 0), kClear);
    }

    void iconDrawsNothing() {
        for (int shape : {int(Icon::NoShape), 11, -3}) {
            Icon icon;
            icon.setShape(shape);
            QVERIFY2(isClear(render(icon, 16, 16)), qPrintable(QString::number(shape)));
        }
    }

    void stripesGeometry() {
        // A stripe starting at x = -2 on the bottom row reaches x = 8 on the top row.
        const QImage image = stripes(40, 10, 0);
        const QRgb white = qRgb(255, 255, 255);
        QCOMPARE(image.pixel(0, 9), white);
        QCOMPARE(image.pixel(1, 9), white);
        QCOMPARE(image.pixel(3, 9), kClear);
        QCOMPARE(image.pixel(5, 9), kClear);
        QCOMPARE(image.pixel(8, 0), white);
        QCOMPARE(image.pixel(10, 0), white);
        QCOMPARE(image.pixel(12, 0), kClear);
        // 45 degrees, repeating every 8 pixels, whole rectangle covered.
        for (int y = 1; y < 10; ++y)
            for (int x = 0; x < 31; ++x) {
                QCOMPARE(image.pixel(x + 1, y - 1), image.pixel(x, y));
                QCOMPARE(image.pixel(x + 8, y), image.pixel(x, y));
            }
        QCOMPARE(image.pixel(39, 4), image.pixel(31, 4));
    }

    void stripesOffset() {
        QCOMPARE(stripes(40, 10, 8), stripes(40, 10, 0));
        QCOMPARE(stripes(40, 10, -5), stripes(40, 10, 3));
        const QImage still = stripes(40, 10, 0);
        const QImage shifted = stripes(40, 10, 3);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x + 3 < 40; ++x)
                QCOMPARE(shifted.pixel(x + 3, y), still.pixel(x, y));
        // The left edge stays covered for any offset.
        for (double offset : {0.0, 2.5, 7.9, -7.9}) {
            const QImage image = stripes(16, 6, offset);
            for (int y = 0; y < 6; ++y)
                QCOMPARE(image.pixel(0, y), image.pixel(8, y));
        }
    }

    void stripesClipAndPainterState() {
        QImage image = blank(40, 10);
        QPainter painter(&image);
        painter.setBrush(Qt::green);
        painter.setPen(Qt::blue);
        paintStripes(&painter, QRectF(10, 2, 20, 6), Qt::white, 4, 4, 0);
        QCOMPARE(painter.brush().color(), QColor(Qt::green));
        QCOMPARE(painter.pen().color(), QColor(Qt::blue));
        QVERIFY(!painter.hasClipping());
        QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
        painter.end();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x)
                if (x < 10 || x >= 30 || y < 2 || y >= 8) QCOMPARE(image.pixel(x, y), kClear);
        bool painted = false;
        for (int x = 10; x < 30; ++x)
            painted = painted || image.pixel(x, 5) != kClear;
        QVERIFY(painted);
    }

    void stripesPaintNothing_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("stripeWidth");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("offset");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("zero stripe width") << QRectF(0, 0, 40, 10) << 0.0 << 4.0 << 0.0;
        QTest::newRow("negative stripe width") << QRectF(0, 0, 40, 10) << -2.0 << 6.0 << 0.0;
        QTest::newRow("zero period") << QRectF(0, 0, 40, 10) << 4.0 << -4.0 << 0.0;
        QTest::newRow("negative period") << QRectF(0, 0, 40, 10) << 4.0 << -6.0 << 0.0;
        QTest::newRow("empty width") << QRectF(0, 0, 0, 10) << 4.0 << 4.0 << 0.0;
        QTest::newRow("empty height") << QRectF(0, 0, 40, -1) << 4.0 << 4.0 << 0.0;
        QTest::newRow("NaN stripe width") << QRectF(0, 0, 40, 10) << nan << 4.0 << 0.0;
        QTest::newRow("NaN offset") << QRectF(0, 0, 40, 10) << 4.0 << 4.0 << nan;
        // A period of a billionth of a pixel would hang the GUI thread.
        QTest::newRow("vanishing period") << QRectF(0, 0, 40, 10) << 4.0 << -4.0 + 1e-9 << 0.0;
    }

    void stripesPaintNothing() {
        QFETCH(QRectF, rect);
        QFETCH(double, stripeWidth);
        QFETCH(double, gap);
        QFETCH(double, offset);
        QImage image = blank(40, 10);
        QPainter painter(&image);
        paintStripes(&painter, rect, Qt::white, stripeWidth, gap, offset);
        QVERIFY(!painter.hasClipping());
        painter.end();
        QVERIFY(isClear(image));
    }

    void stripesItem() {
        Stripes item;
        QCOMPARE(item.color(), QColor(Qt::white));
        QCOMPARE(render(item, 40, 10), stripes(40, 10, 0));
        item.setStripeWidth(2);
        item.setGap(6);
        item.setColor(Qt::white);
        QCOMPARE(render(item, 40, 10), stripes(40, 10, 0, 2, 6));
        item.setGap(-2);
        QVERIFY(isClear(render(item, 40, 10)));
    }
};

QTEST_MAIN(PaintedItemsTest)
#include "painted_items_test.moc"
