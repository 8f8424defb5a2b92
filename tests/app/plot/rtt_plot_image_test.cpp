// The plot's pictures: what toImage and snapshot paint, checked by pixels, at
// device pixel ratio 1 (no window) and 2 (a window under a scale factor of 2).
// With CORVANE_PLOT_SHOTS set to a folder the images are also written there.

#include "app/plot/rtt_plot.h"
#include "app/wifi/wifi_context.h"
#include "plot_fixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <random>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

const QColor kBackground(0x14, 0x1a, 0x2b);
const QColor kLine(0xa6, 0xc4, 0xff);
const QColor kTimeout(0xff, 0xa6, 0xb2);

void styled(RttPlot& plot) {
    plot.setFillColor(kBackground);
    plot.setLineColor(kLine);
    plot.setGridColor(QColor(0x2a, 0x33, 0x4d));
    plot.setTextColor(QColor(0xc3, 0xcc, 0xde));
    plot.setTimeoutColor(kTimeout);
    QFont font;
    font.setPixelSize(11);
    plot.setFont(font);
}

void keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVANE_PLOT_SHOTS");
    if (!folder.isEmpty()) image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The pixel at item coordinates, whatever the device pixel ratio.
QColor at(const QImage& image, double x, double y) {
    const double r = image.devicePixelRatio();
    return image.pixelColor(int(x * r), int(y * r));
}

// Close enough to the colour mixed over the background.
bool near(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           tolerance;
}

QColor over(const QColor& top, double alpha, const QColor& bottom) {
    return QColor::fromRgbF(float(top.redF() * alpha + bottom.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + bottom.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + bottom.blueF() * (1 - alpha)));
}

} // namespace

class RttPlotImageTest : public QObject {
    Q_OBJECT

private slots:
    void bucketStatistics_data() {
        QTest::addColumn<std::vector<double>>("rtts");
        QTest::addColumn<int>("answered");
        QTest::addColumn<double>("p10");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p90");
        QTest::newRow("eleven") << std::vector<double>{7, 3, 11, 1, 5, 9, 2, 10, 4, 8, 6} << 11
                                << 2.0 << 6.0 << 10.0;
        QTest::newRow("one of four")
            << std::vector<double>{kLost, 4.5, kLost, kLost} << 1 << 4.5 << 4.5 << 4.5;
        QTest::newRow("none") << std::vector<double>{kLost, kLost} << 0 << 0.0 << 0.0 << 0.0;
        // Large columns take the binned selection; it must give the same ranks,
        // also with a far outlier and with runs of equal values.
        std::mt19937 random(3);
        std::exponential_distribution<double> spread(0.3);
        for (int n : {65, 1000, 4099}) {
            std::vector<double> values;
            for (int i = 0; i < n; ++i)
                values.push_back(i % 17 == 0 ? 12.0 : 10 + spread(random));
            values[size_t(n / 3)] = 5000;
            std::vector<double> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            const size_t m = size_t(n);
            QTest::addRow("binned %d", n) << values << n << sorted[(m - 1) / 10] << sorted[m / 2]
                                          << sorted[m - 1 - (m - 1) / 10];
        }
    }
    void bucketStatistics() {
        QFETCH(std::vector<double>, rtts);
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        for (size_t i = 0; i < rtts.size(); ++i)
            model.append(sample(int(i) + 1, kStart + qint64(i), rtts[i]));
        const auto columns =
            RttPlot::buckets(model, 0, rtts.size(), double(kStart), double(rtts.size()), 10, 3);
        QCOMPARE(columns.size(), size_t(1));
        const RttPlot::Bucket& b = columns.front();
        QCOMPARE(b.samples, int(rtts.size()));
        QTEST(b.answered, "answered");
        QTEST(b.p10, "p10");
        QTEST(b.median, "median");
        QTEST(b.p90, "p90");
        QCOMPARE(b.x, 10.0);
        QCOMPARE(b.firstTime, double(kStart));
        QCOMPARE(b.lastTime, double(kStart + qint64(rtts.size()) - 1));
    }

    void bucketsOnlyWhereRowsAre() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        for (qint64 t : {0, 100, 950, 3000})
            model.append(sample(1, kStart + t, 10));
        const auto columns = RttPlot::buckets(model, 0, 4, double(kStart), 500, 0, 2);
        QCOMPARE(columns.size(), size_t(3));
        QCOMPARE(columns[0].samples, 2);
        QCOMPARE(columns[1].x, 2.0);
        QCOMPARE(columns[2].x, 12.0);
        QVERIFY(RttPlot::buckets(model, 2, 2, double(kStart), 500, 0, 2).empty());
    }

    void emptyPlotDrawsTheDefaultGrid() {
        RttPlot plot;
        styled(plot);
        plot.setSize(QSizeF(400, 200));
        const QImage image = plot.toImage();
        keep(image, QStringLiteral("empty"));
        QCOMPARE(image.size(), QSize(400, 200));
        QCOMPARE(image.devicePixelRatio(), 1.0);
        const RttPlot::Layout l = plot.layout();
        QVERIFY(!l.valid);
        // Grid lines at 0, 5, 10 and 15 ms and nothing inside the rows between.
        const double y10 = RttPlot::yForRtt(l, 10);
        QVERIFY(!near(at(image, 200, y10), kBackground, 6));
        QVERIFY(near(at(image, 200, y10 + 5), kBackground, 3));
    }

    void singleSamplesDrawLineDotsAndLostBands() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        // 60 probes a second apart at 10 ms, probe 30 lost.
        fill(model, 60, 1000, [](int i) { return i == 30 ? kLost : 10.0; });
        RttPlot plot;
        styled(plot);
        plot.setSize(QSizeF(700, 240));
        plot.setResults(&model);
        const RttPlot::Layout l = plot.layout();
        const double perInterval = l.interval / ((l.view.end - l.view.start) / l.plotRect.width());
        QVERIFY(perInterval >= 3);
        const QImage image = plot.toImage();
        keep(image, QStringLiteral("single"));

        const double y = RttPlot::yForRtt(l, 10);
        QVERIFY(near(at(image, plot.xAt(double(kStart + 10 * 1000)), y), kLine));
        // The lost probe: a band over the whole height, and no line across it.
        const double lostX = plot.xAt(double(kStart + 30 * 1000));
        QVERIFY(near(at(image, lostX, l.plotRect.top() + 10), over(kTimeout, 0.35, kBackground)));
        QVERIFY(!near(at(image, lostX, y), kLine, 60));
    }

    void bucketsDrawBandsAndLossBars() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        // 3000 probes 200 ms apart: 10 ms, except every other one lost in the
        // second thousand.
        fill(model, 3000, 200, [](int i) { return i >= 1000 && i < 2000 && i % 2 ? kLost : 10.0; });
        RttPlot plot;
        styled(plot);
        plot.setSize(QSizeF(600, 240));
        plot.setResults(&model);
        plot.showAll();
        const RttPlot::Layout l = plot.layout();
        QVERIFY(l.interval / ((l.view.end - l.view.start) / l.plotRect.width()) < 3);
        const QImage image = plot.toImage();
        keep(image, QStringLiteral("buckets"));

        // Half the probes lost: a bar down to half the height, then background.
        const double x = plot.xAt(double(kStart + 1500 * 200));
        const QColor bar = over(kTimeout, 0.35, kBackground);
        QVERIFY(near(at(image, x, l.plotRect.top() + l.plotRect.height() * 0.25), bar));
        QVERIFY(!near(at(image, x, l.plotRect.top() + l.plotRect.height() * 0.75), bar, 20));
        // Where everything is answered there is no bar, and the median at 10 ms.
        const double clean = plot.xAt(double(kStart + 500 * 200));
        QVERIFY(near(at(image, clean, l.plotRect.top() + 4), kBackground, 3));
        QVERIFY(near(at(image, clean, RttPlot::yForRtt(l, 10)), kLine, 60));
    }

    void percentileLabelsAreInEveryImage() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 200, 1000, [](int i) { return 5.0 + i % 10; });
        RttPlot plot;
        styled(plot);
        plot.setSize(QSizeF(600, 240));
        plot.setResults(&model);
        plot.setPercentiles({50, 95});
        const RttPlot::Layout l = plot.layout();
        QCOMPARE(l.lines.size(), 2);
        const QImage image = plot.toImage();
        keep(image, QStringLiteral("labels"));
        // The label boxes at the right edge just above their lines hold text of
        // the percentile's colour.
        const QColor median = RttPlot::percentileColor(50);
        const double y = RttPlot::yForRtt(l, l.lines.at(0).value);
        bool found = false;
        for (double x = l.plotRect.right() - 80; x < l.plotRect.right() && !found; x += 0.5)
            for (double dy = 2; dy < 16 && !found; dy += 0.5)
                found = near(at(image, x, y - dy), median, 60);
        QVERIFY(found);
    }

    void snapshotsAtOneAndTwo() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fillRealistic(model, 4000, 1000);
        auto check = [&](RttPlot& plot, double dpr, const QString& name) {
            styled(plot);
            plot.setSize(QSizeF(800, 260));
            plot.setResults(&model);
            plot.setPercentiles({0, 50, 95, 99, 100});
            plot.zoom(0.5, plot.layout().plotRect.center().x());
            const QImage image = plot.toImage();
            QCOMPARE(image.devicePixelRatio(), dpr);
            QCOMPARE(image.size(), QSize(int(800 * dpr), int(260 * dpr)));
            std::unique_ptr<ImageSnapshot> shot(plot.snapshot(QStringLiteral("Ping 192.0.2.1")));
            keep(shot->image(), name);
            QCOMPARE(shot->image().devicePixelRatio(), dpr);
            QCOMPARE(shot->image().width(), image.width());
            QVERIFY(shot->image().height() > image.height());
            // The plot sits at the bottom of the snapshot, pixel for pixel.
            const int band = shot->image().height() - image.height();
            QCOMPARE(shot->image().copy(0, band, image.width(), image.height()), image);
        };
        RttPlot loose;
        check(loose, 1.0, QStringLiteral("snapshot-1x"));

        QQuickWindow window;
        window.resize(820, 280);
        QCOMPARE(window.effectiveDevicePixelRatio(), 2.0);
        auto* plot = new RttPlot(window.contentItem());
        check(*plot, 2.0, QStringLiteral("snapshot-2x"));
    }

    void wifiHistoryBandsAndBreaks() {
        WifiContext wifi(QStringLiteral("Wi-Fi"), nullptr);
        std::vector<qint64> times;
        std::vector<WifiHistory::Sample> samples;
        for (int i = 0; i < 40; ++i) {
            times.push_back(kStart + i * 10000LL);
            const bool unseen = i == 20;
            samples.push_back({unseen ? 0 : -60 - i % 5, !unseen,
                               unseen ? WifiHistory::NotSeen : WifiHistory::Seen});
        }
        wifi.showSeries(QStringLiteral("wlan0/aa"), QString(), times, samples);
        RttPlot plot;
        styled(plot);
        plot.setSize(QSizeF(700, 240));
        plot.setWifi(&wifi);
        const RttPlot::Layout l = plot.layout();
        const QImage image = plot.toImage();
        keep(image, QStringLiteral("wifi"));
        // A grey band a scan interval wide around the unseen scan, and no line
        // across it from its measured neighbours.
        const double x = plot.xAt(double(kStart + 200000));
        const QColor grey = over(QColor(160, 160, 160), 55 / 255.0, kBackground);
        QVERIFY(near(at(image, x, l.plotRect.top() + 5), grey, 12));
        const double y = plot.signalScale().yFor(l.plotRect, -62);
        for (double dy = -20; dy <= 20; dy += 1)
            QVERIFY(!near(at(image, x, y + dy), kLine, 80));
        // Measured neighbours 10 s apart are joined.
        const double between = plot.xAt(double(kStart + 55000));
        bool joined = false;
        for (double yy = l.plotRect.top(); yy < l.plotRect.bottom() && !joined; yy += 0.5)
            joined = near(at(image, between, yy), kLine, 60);
        QVERIFY(joined);
    }

    void zeroSizeGivesANullSnapshot() {
        RttPlot plot;
        QVERIFY(plot.toImage().isNull());
        std::unique_ptr<ImageSnapshot> shot(plot.snapshot(QStringLiteral("x")));
        QVERIFY(shot->image().isNull());
    }
};

int main(int argc, char** argv) {
    // Every window of this program has a device pixel ratio of 2.
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    RttPlotImageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "rtt_plot_image_test.moc"
