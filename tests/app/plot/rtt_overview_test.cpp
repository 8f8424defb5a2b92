// The overview strip: its range, what a press grabs, panning and zooming the
// plot by drags, wheel and double click, and what it paints.

#include "app/plot/rtt_overview.h"
#include "plot_fixture.h"

#include <QPainter>
#include <QtTest>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

struct Fixture {
    PingResultModel model{PingResultModel::RepliesOnly, nullptr};
    RttPlot plot;
    RttOverview strip;

    explicit Fixture(int count, qint64 interval = 1000) {
        fill(model, count, interval, [](int i) { return i % 50 == 7 ? kLost : 10.0 + i % 3; });
        plot.setSize(QSizeF(700, 240));
        plot.setResults(&model);
        strip.setSize(QSizeF(600, 26));
        strip.setPlot(&plot);
        strip.setFillColor(QColor(0x14, 0x1a, 0x2b));
        strip.setFrameColor(QColor(0xf1, 0xf3, 0xfa));
    }

    void mouse(QEvent::Type type, double x, Qt::MouseButtons buttons = Qt::LeftButton) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, 13), QPointF(x, 13), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &event);
    }
};

} // namespace

class RttOverviewTest : public QObject {
    Q_OBJECT

private slots:
    void shortSeriesWidensTheRange() {
        Fixture f(10);
        // The latest view of 10 samples reaches far past the series' end.
        const RttPlot::TimeRange r = f.strip.range();
        QCOMPARE(r.start, f.plot.viewStart());
        QCOMPARE(r.end, f.plot.viewEnd());
        QCOMPARE(f.strip.xAt(f.plot.viewEnd()), 600.0);
        // A view covering the strip draws neither dimming nor frame.
        const QImage image = painted(f.strip);
        QCOMPARE(image.pixelColor(599, 13), f.strip.fillColor());
    }

    void dragAt_data() {
        QTest::addColumn<double>("frameSpan"); // in strip pixels
        QTest::addColumn<double>("offset");    // from the frame's left edge
        QTest::addColumn<int>("drag");
        // 3000 samples over 600 px: 5 s per px.
        QTest::newRow("8 px, on the left edge") << 8.0 << 2.0 << int(RttOverview::LeftEdge);
        QTest::newRow("8 px, beyond tolerance") << 8.0 << 2.5 << int(RttOverview::Frame);
        QTest::newRow("8 px, right edge") << 8.0 << 6.0 << int(RttOverview::RightEdge);
        QTest::newRow("40 px, 5 px in") << 40.0 << 5.0 << int(RttOverview::LeftEdge);
        QTest::newRow("40 px, middle") << 40.0 << 20.0 << int(RttOverview::Frame);
        QTest::newRow("40 px, outside") << 40.0 << 60.0 << int(RttOverview::NoDrag);
    }
    void dragAt() {
        QFETCH(double, frameSpan);
        QFETCH(double, offset);
        Fixture f(3000);
        f.plot.setVisibleSamples(int(frameSpan * 5));
        f.plot.showLatest();
        f.plot.showRange(double(kStart) + 1000000, double(kStart) + 1000000 + frameSpan * 5000);
        const double left = f.strip.xAt(f.plot.viewStart());
        QVERIFY(qAbs(f.strip.xAt(f.plot.viewEnd()) - left - frameSpan) < 0.01);
        QTEST(int(f.strip.dragAt(left + offset)), "drag");
    }

    void pressOutsideCentresThenPans() {
        Fixture f(3000);
        const double x = 100;
        f.mouse(QEvent::MouseButtonPress, x);
        QCOMPARE(f.strip.drag(), RttOverview::Frame);
        const double span = f.plot.viewEnd() - f.plot.viewStart();
        QVERIFY(qAbs((f.plot.viewStart() + f.plot.viewEnd()) / 2 - f.strip.timeAt(x)) < 1);
        f.mouse(QEvent::MouseMove, x + 20);
        QVERIFY(qAbs((f.plot.viewStart() + f.plot.viewEnd()) / 2 - f.strip.timeAt(x + 20)) < 1);
        QCOMPARE(f.plot.viewEnd() - f.plot.viewStart(), span);
        QVERIFY(!f.plot.following());
        f.mouse(QEvent::MouseButtonRelease, x + 20, Qt::NoButton);
        QCOMPARE(f.strip.drag(), RttOverview::NoDrag);
    }

    void edgesZoom() {
        Fixture f(3000);
        f.plot.showRange(double(kStart) + 1000000, double(kStart) + 1200000);
        const double end = f.plot.viewEnd();
        f.mouse(QEvent::MouseButtonPress, f.strip.xAt(f.plot.viewStart()));
        QCOMPARE(f.strip.drag(), RttOverview::LeftEdge);
        f.mouse(QEvent::MouseMove, f.strip.xAt(double(kStart) + 900000));
        QVERIFY(qAbs(f.plot.viewStart() - (double(kStart) + 900000)) < 1);
        QCOMPARE(f.plot.viewEnd(), end);
        // Past the right edge: the minimum span, ending at the old end.
        f.mouse(QEvent::MouseMove, 599);
        QCOMPARE(f.plot.viewEnd(), end);
        QCOMPARE(f.plot.viewEnd() - f.plot.viewStart(), f.plot.minimumSpan());
    }

    void wheelAndDoubleClick() {
        Fixture f(3000);
        const double span = f.plot.viewEnd() - f.plot.viewStart();
        QWheelEvent wheel(QPointF(300, 13), QPointF(300, 13), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.strip, &wheel);
        QVERIFY(wheel.isAccepted());
        QVERIFY(qAbs(f.plot.viewEnd() - f.plot.viewStart() - 0.8 * span) < 1e-6);
        QWheelEvent sideways(QPointF(300, 13), QPointF(300, 13), QPoint(), QPoint(120, 0),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.strip, &sideways);
        QVERIFY(!sideways.isAccepted());
        f.mouse(QEvent::MouseButtonDblClick, 300);
        QVERIFY(f.plot.showsAll());
    }

    void paintsBucketsDimmingAndFrame() {
        Fixture f(30000, 200);
        f.plot.showRange(double(kStart) + 2000000, double(kStart) + 3000000);
        const QImage image = painted(f.strip);
        if (!qEnvironmentVariableIsEmpty("CORVANE_PLOT_SHOTS"))
            image.save(qEnvironmentVariable("CORVANE_PLOT_SHOTS") + "/overview.png");
        const double left = f.strip.xAt(f.plot.viewStart());
        const double right = f.strip.xAt(f.plot.viewEnd());
        // The outline in the frame colour at both edges.
        QCOMPARE(image.pixelColor(int(left), 13).red(), 0xf1);
        QVERIFY(image.pixelColor(int(right) - 1, 13).red() > 0xc0);
        // The median line somewhere in the dimmed part and in the frame.
        const auto hasLine = [&](int x) {
            for (int y = 2; y < 24; ++y)
                if (image.pixelColor(x, y).blue() > 0x60) return true;
            return false;
        };
        QVERIFY(hasLine(50));
        QVERIFY(hasLine(int((left + right) / 2)));
    }

    void goneOrEmptyPlot() {
        RttOverview strip;
        strip.setSize(QSizeF(600, 26));
        {
            RttPlot plot;
            strip.setPlot(&plot);
            QCOMPARE(strip.dragAt(10), RttOverview::NoDrag);
        }
        QVERIFY(!strip.plot());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 13), QPointF(10, 13),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &press);
        QVERIFY(!press.isAccepted());
        QCOMPARE(strip.range().end, 0.0);
        painted(strip);
    }
};

QTEST_MAIN(RttOverviewTest)
#include "rtt_overview_test.moc"
