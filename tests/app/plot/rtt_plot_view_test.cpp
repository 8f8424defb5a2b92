// The plot's view: the typical interval, span limits, following new samples,
// zoom about the pointer, pan and drags, latest and whole, selected rows, the
// repaint coalescing of long series and the exclusive sources.

#include "app/plot/rtt_plot.h"
#include "app/wifi/wifi_context.h"
#include "plot_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

constexpr double kEps = 1e-6;

std::unique_ptr<RttPlot> plotOf(PingResultModel& model, QSizeF size = QSizeF(700, 240)) {
    auto plot = std::make_unique<RttPlot>();
    QFont font;
    font.setPixelSize(11);
    plot->setFont(font);
    plot->setSize(size);
    plot->setResults(&model);
    return plot;
}

double t(int row, qint64 interval = 1000) {
    return double(kStart + row * interval);
}

} // namespace

class RttPlotViewTest : public QObject {
    Q_OBJECT

private slots:
    void typicalInterval_data() {
        QTest::addColumn<std::vector<qint64>>("times");
        QTest::addColumn<double>("interval");
        QTest::newRow("none") << std::vector<qint64>{} << 1000.0;
        QTest::newRow("one") << std::vector<qint64>{5} << 1000.0;
        QTest::newRow("upper median") << std::vector<qint64>{0, 1000, 2000, 3000, 53000} << 1000.0;
        QTest::newRow("even, upper") << std::vector<qint64>{0, 100, 300} << 200.0;
        QTest::newRow("equal times") << std::vector<qint64>{7, 7, 7} << 1.0;
        std::vector<qint64> old;
        // 200 gaps of 5000 ms then 101 of 10 ms: only the last 100 gaps count.
        for (int i = 0; i <= 200; ++i)
            old.push_back(i * 5000LL);
        for (int i = 1; i <= 101; ++i)
            old.push_back(old.back() + 10);
        QTest::newRow("last hundred") << old << 10.0;
    }
    void typicalInterval() {
        QFETCH(std::vector<qint64>, times);
        QFETCH(double, interval);
        QCOMPARE(RttPlot::typicalInterval(times), interval);
    }

    void emptySeries() {
        RttPlot plot;
        plot.setSize(QSizeF(400, 200));
        QCOMPARE(plot.seriesRange().start, 0.0);
        QCOMPARE(plot.viewRange().end, 0.0);
        QCOMPARE(plot.minimumSpan(), 1000.0);
        QCOMPARE(plot.maximumSpan(), 1000.0);
        QVERIFY(plot.showsAll());
        QSignalSpy views(&plot, &RttPlot::viewChanged);
        plot.showRange(0, 5000);
        plot.zoom(0.5, 100);
        plot.pan(10);
        QCOMPARE(views.count(), 0);
    }

    void oneSample() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        model.append(sample(1, kStart, 10));
        auto plot = plotOf(model);
        const double s = double(kStart);
        QCOMPARE(plot->seriesRange().start, s - 500);
        QCOMPARE(plot->seriesRange().end, s + 500);
        QCOMPARE(plot->maximumSpan(), 120000.0);
        QCOMPARE(plot->minimumSpan(), 5000.0);
        QCOMPARE(plot->viewStart(), s - 500);
        QCOMPARE(plot->viewEnd(), s - 500 + 120000);
        QVERIFY(plot->showsAll());
    }

    void visibleSamplesBelowOneCountsAsOne() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 10, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        QSignalSpy views(plot.get(), &RttPlot::viewChanged);
        plot->setVisibleSamples(0);
        QCOMPARE(views.count(), 1);
        // One interval asked for; the minimum span of five wins.
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 5000.0);
        plot->setVisibleSamples(-3);
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 5000.0);
    }

    void latestFollowsAndAStoredRangeStays() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 200, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        QCOMPARE(plot->viewEnd(), t(199) + 500);
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 120000.0);
        model.append(sample(201, kStart + 200 * 1000, 10));
        QCOMPARE(plot->viewEnd(), t(200) + 500);
        QVERIFY(plot->following());

        // A drag towards later times ends at the series' end and still follows.
        plot->pan(-50);
        QVERIFY(plot->following());
        model.append(sample(202, kStart + 201 * 1000, 10));
        QCOMPARE(plot->viewEnd(), t(201) + 500);

        // A drag into the past stays put while samples arrive.
        plot->pan(100);
        QVERIFY(!plot->following());
        const double start = plot->viewStart();
        model.append(sample(203, kStart + 202 * 1000, 10));
        QCOMPARE(plot->viewStart(), start);

        plot->showAll();
        QVERIFY(plot->showsAll());
        QCOMPARE(plot->viewStart(), t(0) - 500);
        plot->showLatest();
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 120000.0);
        QVERIFY(plot->following());
    }

    void zoomAboutThePointer() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 300, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        const QRectF r = plot->layout().plotRect;

        // At the left edge (or left of it) the start stays.
        const double start = plot->viewStart();
        plot->zoom(0.8, r.left());
        QVERIFY(qAbs(plot->viewStart() - start) < kEps);
        QVERIFY(qAbs(plot->viewEnd() - plot->viewStart() - 96000) < kEps);
        plot->zoom(0.8, r.left() - 30);
        QVERIFY(qAbs(plot->viewStart() - start) < kEps);

        // Inside, the time under the pointer stays under it.
        const double x = r.left() + r.width() * 0.3;
        const double under = plot->timeAt(x);
        plot->zoom(0.5, x);
        QVERIFY(qAbs(plot->timeAt(x) - under) < 1e-3);

        // Zooming in stops at five intervals.
        for (int i = 0; i < 30; ++i)
            plot->zoom(0.5, x);
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 5000.0);
        // Zooming out stops at the larger of the latest span and the series.
        for (int i = 0; i < 30; ++i)
            plot->zoom(4, x);
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 300000.0);
        QVERIFY(plot->showsAll());

        QSignalSpy views(plot.get(), &RttPlot::viewChanged);
        plot->zoom(0, x);
        plot->zoom(-1, x);
        QCOMPARE(views.count(), 0);
    }

    void showRangeClampsIntoTheSeries() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 300, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        plot->setVisibleSamples(50); // maximum span: the series, 300 s
        // Wider than the maximum: centred, then pushed inside.
        plot->showRange(t(250), t(250) + 400000);
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 300000.0);
        QCOMPARE(plot->viewEnd(), t(299) + 500);
        QVERIFY(plot->following());
        plot->showRange(t(0) - 50000, t(0) - 10000);
        QCOMPARE(plot->viewStart(), t(0) - 500);
        QCOMPARE(plot->viewEnd(), t(0) - 500 + 40000);
        QVERIFY(!plot->following());
        // Keep decides what stays when the span is raised to the minimum.
        plot->showRange(t(100), t(101), RttPlot::Keep::Start);
        QCOMPARE(plot->viewStart(), t(100));
        plot->showRange(t(100), t(101), RttPlot::Keep::End);
        QCOMPARE(plot->viewEnd(), t(101));
        QSignalSpy views(plot.get(), &RttPlot::viewChanged);
        plot->showRange(t(10), t(5));
        plot->showRange(qQNaN(), t(5));
        QCOMPARE(views.count(), 0);
    }

    void panAndDrag() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 300, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        const QRectF r = plot->layout().plotRect;
        const double msPerPx = 120000 / r.width();
        const double start = plot->viewStart();
        plot->pan(50); // content to the right: earlier times
        QVERIFY(qAbs(plot->viewStart() - (start - 50 * msPerPx)) < 1e-3);

        // A left drag does the same and hides the probe meanwhile.
        const double before = plot->viewStart();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 100), QPointF(300, 100),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot.get(), &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(340, 100), QPointF(340, 100), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot.get(), &move);
        QVERIFY(qAbs(plot->viewStart() - (before - 40 * msPerPx)) < 1e-3);
        QCOMPARE(plot->cursor().shape(), Qt::ClosedHandCursor);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(340, 100), QPointF(340, 100),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot.get(), &release);
        QCOMPARE(plot->cursor().shape(), Qt::OpenHandCursor);

        // A double click goes back to the latest samples.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(340, 100), QPointF(340, 100),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot.get(), &twice);
        QVERIFY(plot->following());
        QCOMPARE(plot->viewEnd(), t(299) + 500);
    }

    void wheel() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 300, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        const QPointF at(plot->layout().plotRect.left(), 100);
        QWheelEvent in(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot.get(), &in);
        QVERIFY(in.isAccepted());
        QVERIFY(qAbs(plot->viewEnd() - plot->viewStart() - 96000) < kEps);

        RttPlot empty;
        QWheelEvent none(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&empty, &none);
        QVERIFY(!none.isAccepted());
    }

    void selectRowCentresAndStops() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 300, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        QSignalSpy selected(plot.get(), &RttPlot::selectedRowChanged);
        plot->selectRow(100);
        QCOMPARE(plot->selectedRow(), 100);
        QVERIFY(!plot->following());
        QCOMPARE((plot->viewStart() + plot->viewEnd()) / 2, t(100));
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 120000.0);
        // Again: the view change clears the row first, so it is announced twice.
        plot->selectRow(100);
        QCOMPARE(selected.count(), 3);
        // Near the start the span stays whole.
        plot->selectRow(2);
        QCOMPARE(plot->viewStart(), t(0) - 500);
        plot->selectRow(-1);
        plot->selectRow(300);
        QCOMPARE(plot->selectedRow(), 2);
        plot->pan(5);
        QCOMPARE(plot->selectedRow(), -1);
    }

    void longSeriesRepaintOnceASecond() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 10000, 10, [](int) { return 10.0; });
        auto plot = plotOf(model);
        QSignalSpy samples(plot.get(), &RttPlot::samplesChanged);
        model.append(sample(10001, kStart + 100000, 10));
        QCOMPARE(samples.count(), 0);
        model.append(sample(10002, kStart + 100010, 10));
        QCOMPARE(samples.count(), 0);
        QVERIFY(samples.wait(1500));
        QCOMPARE(samples.count(), 1);

        PingResultModel shorter(PingResultModel::RepliesOnly, nullptr);
        fill(shorter, 9999, 10, [](int) { return 10.0; });
        plot->setResults(&shorter);
        samples.clear();
        shorter.append(sample(10000, kStart + 99990, 10));
        QCOMPARE(samples.count(), 1);
    }

    void resetGoesBackToTheLatest() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 300, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        plot->selectRow(50);
        model.clear();
        QCOMPARE(plot->selectedRow(), -1);
        QVERIFY(plot->following());
        fill(model, 300, 1000, [](int) { return 10.0; });
        QCOMPARE(plot->viewEnd(), t(299) + 500);
        QCOMPARE(plot->viewEnd() - plot->viewStart(), 120000.0);
    }

    void sourcesExcludeEachOther() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        WifiContext wifi(QStringLiteral("Wi-Fi"), nullptr);
        RttPlot plot;
        plot.setResults(&model);
        QSignalSpy results(&plot, &RttPlot::resultsChanged);
        QSignalSpy wifis(&plot, &RttPlot::wifiChanged);
        plot.setWifi(&wifi);
        QCOMPARE(results.count(), 1);
        QVERIFY(!plot.results());
        plot.setResults(&model);
        QCOMPARE(wifis.count(), 2);
        QVERIFY(!plot.wifi());
        plot.setResults(&model);
        QCOMPARE(results.count(), 2);
        {
            PingResultModel gone(PingResultModel::RepliesOnly, nullptr);
            plot.setResults(&gone);
        }
        QVERIFY(!plot.results());
        QVERIFY(plot.sampleTimes().empty());
    }

    void wifiLatestIsTheWholeHistory() {
        WifiContext wifi(QStringLiteral("Wi-Fi"), nullptr);
        std::vector<qint64> times;
        std::vector<WifiHistory::Sample> samples;
        for (int i = 0; i < 30; ++i) {
            times.push_back(kStart + i * 10000LL);
            samples.push_back({-60, true, WifiHistory::Seen});
        }
        wifi.showSeries(QStringLiteral("wlan0/aa"), QString(), times, samples);
        RttPlot plot;
        plot.setSize(QSizeF(700, 240));
        plot.setWifi(&wifi);
        QVERIFY(plot.showsAll());
        QCOMPARE(plot.viewEnd() - plot.viewStart(), 300000.0);
        QCOMPARE(plot.minimumSpan(), 20000.0);
        plot.zoom(0.01, 300);
        QCOMPARE(plot.viewEnd() - plot.viewStart(), 20000.0);
        plot.showLatest();
        QVERIFY(plot.showsAll());
        QSignalSpy samplesSpy(&plot, &RttPlot::samplesChanged);
        times.push_back(kStart + 300000);
        samples.push_back({-61, true, WifiHistory::Seen});
        wifi.showSeries(QStringLiteral("wlan0/aa"), QString(), times, samples);
        QCOMPARE(samplesSpy.count(), 1);
    }
};

QTEST_MAIN(RttPlotViewTest)
#include "rtt_plot_view_test.moc"
