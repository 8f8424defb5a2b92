// The plot's y scales and layout: the nice RTT axis, growth at once and shrink
// after the pause, the fitted dBm axis, the plotting rectangle, percentile
// lines and their colours, tick texts and the time tick steps.

#include "app/plot/rtt_plot.h"
#include "app/wifi/wifi_context.h"
#include "plot_fixture.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QtTest>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

using Samples = std::vector<WifiHistory::Sample>;

Samples measured(std::initializer_list<int> values) {
    Samples result;
    for (int v : values)
        result.push_back({v, true, WifiHistory::Seen});
    return result;
}

// Times of a 10-sample series 1 s apart with the RTTs given per sample.
void series(PingResultModel& model, std::vector<double> rtts) {
    for (size_t i = 0; i < rtts.size(); ++i)
        model.append(sample(int(i) + 1, kStart + qint64(i) * 1000, rtts[i]));
}

} // namespace

class RttPlotScaleTest : public QObject {
    Q_OBJECT

private slots:
    void niceAxis_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        QTest::newRow("10 to 20") << 10.0 << 20.0 << 5.0 << 25.0 << 5.0;
        QTest::newRow("10 to 12") << 10.0 << 12.0 << 9.0 << 13.0 << 1.0;
        QTest::newRow("flat") << 10.0 << 10.0 << 9.9 << 10.1 << 0.05;
        QTest::newRow("from zero") << 0.2 << 1.0 << 0.0 << 1.5 << 0.5;
    }
    void niceAxis() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        const RttPlot::Axis axis = RttPlot::niceAxis(lo, hi);
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(double, step);
        QVERIFY(qAbs(axis.bottom - bottom) < 1e-9);
        QVERIFY(qAbs(axis.top - top) < 1e-9);
        QVERIFY(qAbs(axis.step - step) < 1e-9);
    }

    void growsAtOnceAndShrinksAfterThePause() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        RttPlot plot;
        plot.setSize(QSizeF(600, 200));
        QCOMPARE(plot.layout().yTop, 15.0);
        plot.setResults(&model);
        series(model, {10, 20});
        RttPlot::Layout l = plot.layout();
        QCOMPARE(l.yBottom, 5.0);
        QCOMPARE(l.yTop, 25.0);

        // 23.9 stays under the top 5 % of 5..25; 24.1 reaches it.
        model.append(sample(3, kStart + 2000, 23.9));
        QCOMPARE(plot.layout().yTop, 25.0);
        model.append(sample(4, kStart + 3000, 24.1));
        QVERIFY(plot.layout().yTop > 25.0);

        // A plot whose data shrinks to 10..12 on the axis 5..25 keeps the axis
        // for 1500 ms, unchanged by further view changes meanwhile.
        PingResultModel narrow(PingResultModel::RepliesOnly, nullptr);
        RttPlot shrinking;
        shrinking.setSize(QSizeF(600, 200));
        shrinking.setVisibleSamples(4);
        shrinking.setResults(&narrow);
        series(narrow, {10, 20, 10, 12, 11, 12, 10});
        QCOMPARE(shrinking.layout().yTop, 25.0); // 20 still in view
        QElapsedTimer clock;
        clock.start();
        narrow.append(sample(8, kStart + 7000, 11)); // 20 leaves the view
        narrow.append(sample(9, kStart + 8000, 11));
        QCOMPARE(shrinking.layout().yTop, 25.0);
        QTRY_COMPARE_WITH_TIMEOUT(shrinking.layout().yTop, 13.0, 2500);
        QVERIFY(clock.elapsed() >= 1400);
        QCOMPARE(shrinking.layout().yBottom, 9.0);
    }

    void lowCrowdingAdoptsAtOnce() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        RttPlot plot;
        plot.setSize(QSizeF(600, 200));
        plot.setVisibleSamples(2);
        plot.setResults(&model);
        series(model, {10, 20});
        QCOMPARE(plot.layout().yBottom, 5.0);
        model.append(sample(3, kStart + 2000, 5.5));
        QVERIFY(plot.layout().yBottom < 5.0);
    }

    void unansweredViewsLeaveTheScale() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        RttPlot plot;
        plot.setSize(QSizeF(600, 200));
        plot.setResults(&model);
        series(model, {kLost, kLost, kLost});
        QCOMPARE(plot.layout().yTop, 15.0);
        QVERIFY(plot.layout().lines.isEmpty());
    }

    void signalFit_data() {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("newMinimum");
        QTest::addColumn<int>("newMaximum");
        QTest::newRow("two values")
            << measured({-70, -60}) << false << -130 << 0 << false << false << -75 << -55;
        QTest::newRow("one value")
            << measured({-80}) << false << -130 << 0 << false << false << -90 << -70;
        QTest::newRow("union kept")
            << measured({-70, -60}) << true << -90 << -50 << false << true << -90 << -50;
        QTest::newRow("reset") << measured({-70, -60}) << true << -90 << -50 << true << false << -75
                               << -55;
        QTest::newRow("no overlap")
            << measured({-30}) << true << -90 << -70 << false << false << -40 << -20;
        QTest::newRow("nothing measured") << Samples{{0, false, WifiHistory::NotSeen}} << false
                                          << -130 << 0 << false << false << -130 << 0;
        QTest::newRow("empty") << Samples{} << true << -90 << -50 << true << false << -90 << -50;
    }
    void signalFit() {
        QFETCH(Samples, samples);
        QFETCH(bool, fitted);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, reset);
        SignalScale scale{minimum, maximum, fitted};
        QTEST(scale.fit(samples, reset), "answer");
        QTEST(scale.minimum, "newMinimum");
        QTEST(scale.maximum, "newMaximum");
        QCOMPARE(scale.yFor(QRectF(0, 10, 100, 100), scale.maximum), 10.0);
    }

    void wifiScaleRefitsForAnotherAccessPoint() {
        WifiContext wifi(QStringLiteral("Wi-Fi"), nullptr);
        wifi.showSeries(QStringLiteral("a"), QString(), {kStart, kStart + 10000},
                        measured({-70, -60}));
        RttPlot plot;
        plot.setSize(QSizeF(600, 200));
        plot.setWifi(&wifi);
        QCOMPARE(plot.signalScale().minimum, -75);
        QCOMPARE(plot.signalScale().maximum, -55);
        wifi.showSeries(QStringLiteral("b"), QString(), {kStart, kStart + 10000},
                        measured({-40, -40}));
        QCOMPARE(plot.signalScale().minimum, -50);
        QCOMPARE(plot.signalScale().maximum, -30);
    }

    void plotRect() {
        RttPlot plot;
        QFont font;
        font.setPixelSize(16);
        plot.setFont(font);
        plot.setSize(QSizeF(300, 200));
        const QFontMetricsF metrics(font);
        const double w = metrics.horizontalAdvance(QStringLiteral("15 ms"));
        const double fh = metrics.height();
        const QRectF r = plot.layout().plotRect;
        QCOMPARE(r.left(), w + 16);
        QCOMPARE(r.top(), fh / 2 + 8);
        QCOMPARE(r.width(), 300 - w - 24);
        QCOMPARE(r.height(), 200 - fh - 6 - (fh / 2 + 8));
    }

    // From a plot of a few pixels to a tall one, for a series of steady
    // 12 s round trips and one of 0 to 90 ms: labelled lines at least a text
    // line apart, the lowest always labelled, and every line labelled once
    // there is room.
    void valueLabelsNeverOverlap_data() {
        QTest::addColumn<std::vector<double>>("rtts");
        QTest::newRow("12,273 ms steady") << std::vector<double>{12273.2, 12273.5, 12273.3};
        QTest::newRow("0 to 90 ms") << std::vector<double>{0.4, 45, 90};
    }
    void valueLabelsNeverOverlap() {
        QFETCH(std::vector<double>, rtts);
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        series(model, rtts);
        RttPlot plot;
        QFont font;
        font.setPixelSize(16);
        plot.setFont(font);
        plot.setResults(&model);
        const double fh = QFontMetricsF(font).height();
        for (int height = 40; height <= 600; height += 3) {
            plot.setSize(QSizeF(600, height));
            const auto ticks = plot.valueTicks(plot.layout());
            QVERIFY(ticks.size() >= 2);
            QVERIFY(!ticks.front().label.isEmpty());
            double last = -1;
            bool all = true;
            for (const auto& tick : ticks) {
                if (tick.label.isEmpty()) {
                    all = false;
                    continue;
                }
                if (last >= 0)
                    QVERIFY2(std::abs(last - tick.y) >= fh,
                             qPrintable(QStringLiteral("height %1").arg(height)));
                last = tick.y;
            }
            if (height >= 400) QVERIFY2(all, qPrintable(QStringLiteral("height %1").arg(height)));
        }
    }

    void percentileLinesNeedEnoughAnswers() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 100, 1000, [](int i) { return 10.0 + i % 5; });
        RttPlot plot;
        plot.setSize(QSizeF(600, 200));
        plot.setResults(&model);
        plot.setPercentiles({99, 50});
        QCOMPARE(plot.layout().lines.size(), 1);
        QCOMPARE(plot.layout().lines.at(0).percentile, 50);
        model.append(sample(101, kStart + 100000, 12));
        const auto lines = plot.layout().lines;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).percentile, 99);
    }

    void colours() {
        QCOMPARE(RttPlot::percentileColor(0), QColor("#c3ccde"));
        QCOMPARE(RttPlot::percentileColor(100), QColor("#c3ccde"));
        QCOMPARE(RttPlot::percentileColor(50), QColor("#80dfb2"));
        QCOMPARE(RttPlot::percentileColor(95), QColor("#ffb38b"));
        QCOMPARE(RttPlot::percentileColor(99), QColor("#cab4ff"));
        QCOMPARE(RttPlot::percentileColor(90), QColor("#f1f3fa"));
    }

    void tickTexts() {
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(RttPlot::rttTickText(15, 5), QStringLiteral("15 ms"));
        QCOMPARE(RttPlot::rttTickText(1.4, 0.2), QStringLiteral("1,4 ms"));
        QCOMPARE(RttPlot::rttTickText(0.05, 0.05), QStringLiteral("0,05 ms"));
        QLocale::setDefault(QLocale(QLocale::English));
    }

    void timeSteps_data() {
        QTest::addColumn<double>("msPerPx");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("format");
        QTest::newRow("2 min") << 1000.0 << 74.0 << 120000.0 << QStringLiteral("HH:mm");
        QTest::newRow("1 s") << 10.0 << 74.0 << 1000.0 << QStringLiteral("HH:mm:ss");
        QTest::newRow("15 s") << 200.0 << 74.0 << 15000.0 << QStringLiteral("HH:mm:ss");
        QTest::newRow("a day") << 1.0e6 << 74.0 << 86400000.0 << QString();
        QTest::newRow("days") << 1.0e7 << 74.0 << 9 * 86400000.0 << QString();
    }
    void timeSteps() {
        QFETCH(double, msPerPx);
        QFETCH(double, least);
        const RttPlot::TimeStep step = RttPlot::timeStep(msPerPx, least);
        QTEST(step.ms, "step");
        QTEST(step.format, "format");
    }
};

QTEST_MAIN(RttPlotScaleTest)
#include "rtt_plot_scale_test.moc"
