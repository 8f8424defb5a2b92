// The hop latency bar's pixels: where bar, tick and dot land on the shared
// scale, and when it draws nothing at all.

#include "app/trace/hop_latency_bar.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace corvane::app;

namespace {

const QColor kBackground(0, 0, 0);
const QColor kColor(0, 0, 255);

QImage painted(HopLatencyBar& bar) {
    QImage image(bar.size().toSize(), QImage::Format_ARGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    bar.paint(&painter);
    return image;
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kBackground) return false;
    return true;
}

// Columns where anything was drawn on a row of the image.
QList<int> inkedColumns(const QImage& image, int y) {
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != kBackground) columns.append(x);
    return columns;
}

// Rows where anything was drawn in a column of the image.
QList<int> inkedRows(const QImage& image, int x) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) != kBackground) rows.append(y);
    return rows;
}

void setUp(HopLatencyBar& bar, double width, double height, double best, double average,
           double worst, double last, double scale) {
    bar.setSize(QSizeF(width, height));
    bar.setColor(kColor);
    bar.setBestMs(best);
    bar.setAverageMs(average);
    bar.setWorstMs(worst);
    bar.setLastMs(last);
    bar.setScaleMs(scale);
}

} // namespace

class HopLatencyBarTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsAndSignals() {
        HopLatencyBar bar;
        QCOMPARE(bar.bestMs(), -1.0);
        QCOMPARE(bar.averageMs(), -1.0);
        QCOMPARE(bar.worstMs(), -1.0);
        QCOMPARE(bar.lastMs(), -1.0);
        QCOMPARE(bar.scaleMs(), 0.0);
        QCOMPARE(bar.color(), QColor(0x2a, 0x82, 0xda));
        QSignalSpy values(&bar, &HopLatencyBar::valuesChanged);
        QSignalSpy colors(&bar, &HopLatencyBar::colorChanged);
        bar.setWorstMs(5);
        bar.setWorstMs(5);
        bar.setScaleMs(10);
        bar.setColor(Qt::red);
        bar.setColor(Qt::red);
        QCOMPARE(values.count(), 2);
        QCOMPARE(colors.count(), 1);
    }

    void drawsNothing_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("average");
        QTest::addColumn<double>("scale");
        QTest::newRow("no scale") << 108.0 << 5.0 << 0.0;
        QTest::newRow("no answer at the hop") << 108.0 << -1.0 << 20.0;
        QTest::newRow("8 px wide") << 8.0 << 5.0 << 20.0;
        QTest::newRow("narrower") << 5.0 << 5.0 << 20.0;
    }
    void drawsNothing() {
        QFETCH(double, width);
        QFETCH(double, average);
        QFETCH(double, scale);
        HopLatencyBar bar;
        setUp(bar, width, 24, 2, average, 8, 6, scale);
        QVERIFY(blank(painted(bar)));
    }

    // 100 px of scale between margins of 4: 1 ms is 1 px at a scale of 100.
    void placesBarTickAndDot() {
        HopLatencyBar bar;
        setUp(bar, 108, 24, 20, 50, 80, 30, 100);
        const QImage image = painted(bar);
        // Bar from x 24 to 84, 10 high around the centre (rows 7..16), translucent.
        const QList<int> row = inkedColumns(image, 8);
        QCOMPARE(row.first(), 24);
        QCOMPARE(row.last(), 83);
        const QColor barPixel = image.pixelColor(70, 12);
        QVERIFY(barPixel.blue() > 60 && barPixel.blue() < 100);
        QVERIFY(inkedRows(image, 70).first() >= 6 && inkedRows(image, 70).first() <= 7);
        QVERIFY(inkedRows(image, 70).last() >= 16 && inkedRows(image, 70).last() <= 17);
        // The tick at x 34 stands out above and below the bar: 8 px on each side.
        const QList<int> tick = inkedRows(image, 34);
        QVERIFY(tick.first() <= 4);
        QVERIFY(tick.last() >= 19);
        QVERIFY(image.pixelColor(34, 12).blue() > barPixel.blue() + 60);
        // The opaque dot is on top, centred on 54.
        QCOMPARE(image.pixelColor(54, 12), kColor);
        QCOMPARE(image.pixelColor(53, 11), kColor);
        QVERIFY(image.pixelColor(59, 12).blue() < 120);
        // Nothing outside the margins.
        QVERIFY(inkedColumns(image, 12).first() >= 4);
    }

    void edgeCases_data() {
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("worst");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("barStart");
        QTest::addColumn<int>("barEnd");
        QTest::newRow("best equals worst: 1 px") << 30.0 << 30.0 << -1.0 << 34 << 34;
        QTest::newRow("worst past the scale: right margin") << 10.0 << 250.0 << -1.0 << 14 << 103;
        QTest::newRow("negative best from the left margin") << -5.0 << 20.0 << -1.0 << 4 << 23;
    }
    void edgeCases() {
        QFETCH(double, best);
        QFETCH(double, worst);
        QFETCH(double, last);
        QFETCH(int, barStart);
        QFETCH(int, barEnd);
        HopLatencyBar bar;
        setUp(bar, 108, 24, best, 50, worst, last, 100);
        const QImage image = painted(bar);
        // Row 7 is the bar's top row, above the dot.
        const QList<int> row = inkedColumns(image, 7);
        QCOMPARE(row.first(), barStart);
        QCOMPARE(row.last(), barEnd);
        // lastMs -1: no tick anywhere above the bar.
        QVERIFY(inkedColumns(image, 4).isEmpty());
    }

    void heightTwelveTick() {
        HopLatencyBar bar;
        setUp(bar, 108, 12, 10, 90, 20, 60, 100);
        const QImage image = painted(bar);
        // barHeight 6: the bar covers rows 3..8, the tick 1.2..10.8.
        const QList<int> barRows = inkedRows(image, 15);
        QCOMPARE(barRows.first(), 3);
        QCOMPARE(barRows.last(), 8);
        const QList<int> tick = inkedRows(image, 64);
        QVERIFY(tick.first() <= 1);
        QVERIFY(tick.last() >= 10);
    }
};

QTEST_MAIN(HopLatencyBarTest)
#include "hop_latency_bar_test.moc"
