// BusyBar and BusySpinner: lit and dim pixels, value normalisation, and the
// animation timer that runs only while switched on and visible.
#include "app/core/busy_indicators.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

using corvane::app::BusyBar;
using corvane::app::BusySpinner;

namespace {

QImage render(QQuickPaintedItem& item, int width, int height) {
    item.setSize(QSizeF(width, height));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

// Columns [first, last] of the bar that hold any pixel of the given channel.
struct Span {
    int first = -1;
    int last = -1;
};

Span columnsWith(const QImage& image, int (*channel)(QRgb)) {
    Span span;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (channel(image.pixel(x, y)) > 0) {
                if (span.first < 0) span.first = x;
                span.last = x;
                break;
            }
    return span;
}

int redOf(QRgb rgb) {
    return qRed(rgb);
}
int blueOf(QRgb rgb) {
    return qBlue(rgb);
}

bool isClear(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0) return false;
    return true;
}

} // namespace

class BusyIndicatorsTest : public QObject {
    Q_OBJECT

private slots:
    void barLitWidth_data() {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("indeterminate");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("lit");
        QTest::newRow("not busy") << false << false << 0.5 << 0;
        QTest::newRow("not busy, indeterminate") << false << true << 1.0 << 0;
        QTest::newRow("half") << true << false << 0.5 << 80;
        QTest::newRow("below half a pixel") << true << false << 0.0031 << 0;
        QTest::newRow("above half a pixel") << true << false << 0.0032 << 1;
        QTest::newRow("full") << true << false << 1.0 << 160;
        QTest::newRow("indeterminate") << true << true << 0.25 << 160;
        QTest::newRow("NaN ignored")
            << true << false << std::numeric_limits<double>::quiet_NaN() << 40;
        QTest::newRow("infinity ignored")
            << true << false << std::numeric_limits<double>::infinity() << 40;
    }

    void barLitWidth() {
        QFETCH(bool, busy);
        QFETCH(bool, indeterminate);
        QFETCH(double, value);
        QFETCH(int, lit);
        BusyBar bar;
        bar.setColor(Qt::red);
        bar.setDimColor(Qt::blue);
        bar.setValue(0.25);
        bar.setBusy(busy);
        bar.setIndeterminate(indeterminate);
        bar.setValue(value);
        const QImage image = render(bar, 160, 10);
        const Span red = columnsWith(image, redOf);
        const Span blue = columnsWith(image, blueOf);
        if (lit > 0) {
            QCOMPARE(red.first, 0);
            QCOMPARE(red.last, lit - 1);
        } else {
            QCOMPARE(red.first, -1);
        }
        if (lit < 160) {
            QCOMPARE(blue.first, lit);
            QCOMPARE(blue.last, 159);
        } else {
            QCOMPARE(blue.first, -1);
        }
    }

    void barStripesRunAcrossTheBoundary() {
        // Lit and dim parts come from one pattern: only the colour changes at the edge.
        BusyBar bar;
        bar.setColor(Qt::white);
        bar.setDimColor(Qt::white);
        const QImage dim = render(bar, 64, 10);
        bar.setBusy(true);
        bar.setValue(0.3);
        QCOMPARE(render(bar, 64, 10), dim);
        QVERIFY(!isClear(dim));
    }

    void barValueNormalised() {
        BusyBar bar;
        QSignalSpy spy(&bar, &BusyBar::valueChanged);
        bar.setValue(-0.5);
        QCOMPARE(bar.value(), 0.0);
        QCOMPARE(spy.count(), 0);
        bar.setValue(2);
        QCOMPARE(bar.value(), 1.0);
        bar.setValue(1.5);
        QCOMPARE(spy.count(), 1);
        bar.setValue(std::numeric_limits<double>::quiet_NaN());
        bar.setValue(-std::numeric_limits<double>::infinity());
        QCOMPARE(bar.value(), 1.0);
        QCOMPARE(spy.count(), 1);

        QSignalSpy appearance(&bar, &BusyBar::appearanceChanged);
        bar.setColor(QColor(0xa6, 0xc4, 0xff));
        bar.setDimColor(QColor(0x78, 0x8b, 0xa8));
        QCOMPARE(appearance.count(), 0);
        bar.setDimColor(Qt::red);
        QCOMPARE(appearance.count(), 1);
    }

    void barEmptyPaintsNothing() {
        BusyBar bar;
        bar.setBusy(true);
        bar.setValue(1);
        bar.setSize(QSizeF(0, 10));
        QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        bar.paint(&painter);
        painter.end();
        QVERIFY(isClear(image));
    }

    void barTimerFollowsMovingAndVisibility() {
        BusyBar bar;
        QSignalSpy running(&bar, &BusyBar::runningChanged);
        bar.setVisible(false);
        bar.setMoving(true);
        QVERIFY(!bar.running());
        QCOMPARE(running.count(), 0);
        bar.setVisible(true);
        QVERIFY(bar.running());
        QCOMPARE(running.count(), 1);

        QTRY_VERIFY(bar.offset() > 0);
        QVERIFY(bar.offset() < 8);

        // Hidden, it stops where it was and resumes from there.
        bar.setVisible(false);
        QVERIFY(!bar.running());
        QCOMPARE(running.count(), 2);
        const double paused = bar.offset();
        QTest::qWait(60);
        QCOMPARE(bar.offset(), paused);
        bar.setVisible(true);
        QVERIFY(bar.running());
        QTRY_VERIFY(bar.offset() != paused);
        QVERIFY(std::fmod(bar.offset() - paused + 8, 8) < 4);

        // Switched off, the stripes go back to rest; switched on, they start from there.
        bar.setMoving(false);
        QVERIFY(!bar.running());
        QCOMPARE(bar.offset(), 0.0);
        QCOMPARE(running.count(), 4);
        bar.setMoving(true);
        QTRY_VERIFY(bar.offset() > 0);
        QVERIFY(bar.offset() < 4);

        // Off while hidden: the timer is already stopped, so no signal.
        bar.setVisible(false);
        const int count = running.count();
        bar.setMoving(false);
        QCOMPARE(running.count(), count);
    }

    void barMovesEightPixelsPerHalfSecond() {
        BusyBar bar;
        bar.setMoving(true);
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(120);
        const double expected = std::fmod(double(clock.elapsed()) / 500 * 8, 8);
        // Distance around the 8-pixel period, so a wrap between the two reads does not count.
        const double apart = std::abs(bar.offset() - expected);
        QVERIFY2(std::min(apart, 8 - apart) < 1.5,
                 qPrintable(QStringLiteral("%1 vs %2").arg(bar.offset()).arg(expected)));
    }

    void spinnerArcs() {
        // At angle 0 one arc runs clockwise from twelve o'clock through 80 degrees,
        // the other from six o'clock.
        BusySpinner spinner;
        spinner.setColor(Qt::white);
        QVERIFY(isClear(render(spinner, 22, 22)));
        spinner.setVisible(false); // keeps the angle at 0
        spinner.setRunning(true);
        const QImage image = render(spinner, 22, 22);
        auto lit = [&](double degrees) {
            const double r = degrees * M_PI / 180;
            const int x = int(11 + 10 * std::sin(r));
            const int y = int(11 - 10 * std::cos(r));
            return qAlpha(image.pixel(x, y)) > 128;
        };
        QVERIFY(lit(10));
        QVERIFY(lit(40));
        QVERIFY(lit(70));
        QVERIFY(lit(190));
        QVERIFY(lit(220));
        QVERIFY(lit(250));
        QVERIFY(!lit(-40));
        QVERIFY(!lit(140));
        QVERIFY(!lit(110));
        QVERIFY(!lit(300));
    }

    void spinnerLineWidth() {
        BusySpinner spinner;
        spinner.setRunning(true);
        spinner.setVisible(false);
        spinner.setLineWidth(22);
        QVERIFY(isClear(render(spinner, 22, 22)));
        spinner.setLineWidth(30);
        QVERIFY(isClear(render(spinner, 40, 22)));

        QSignalSpy appearance(&spinner, &BusySpinner::appearanceChanged);
        spinner.setLineWidth(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(spinner.lineWidth(), 30.0);
        spinner.setLineWidth(-1);
        QCOMPARE(spinner.lineWidth(), 0.0);
        spinner.setColor(QColor(0x2a, 0x82, 0xda));
        QCOMPARE(appearance.count(), 1);
    }

    void spinnerTurnsOnlyWhileRunningAndVisible() {
        BusySpinner spinner;
        QSignalSpy turning(&spinner, &BusySpinner::turningChanged);
        spinner.setRunning(true);
        QVERIFY(spinner.turning());
        QTRY_VERIFY(spinner.angle() > 0);
        spinner.setRunning(false);
        QVERIFY(!spinner.turning());
        QCOMPARE(turning.count(), 2);
        // The angle stays where it stopped, and a restart turns on from there.
        const double stopped = spinner.angle();
        QTest::qWait(40);
        QCOMPARE(spinner.angle(), stopped);
        spinner.setRunning(true);
        QTRY_VERIFY(spinner.angle() != stopped);
        QVERIFY(std::fmod(spinner.angle() - stopped + 360, 360) < 180);
        spinner.setVisible(false);
        QVERIFY(!spinner.turning());
        QCOMPARE(turning.count(), 4);
    }
};

QTEST_MAIN(BusyIndicatorsTest)
#include "busy_indicators_test.moc"
