// The plot's probe (the sample under the pointer or the selected row) and its
// image caption, in RTT and Wi-Fi mode.

#include "app/core/export_text.h"
#include "app/plot/rtt_plot.h"
#include "app/wifi/wifi_context.h"
#include "plot_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

void hover(RttPlot& plot, QEvent::Type type, QPointF at) {
    QHoverEvent event(type, at, at, QPointF());
    QCoreApplication::sendEvent(&plot, &event);
}

std::unique_ptr<RttPlot> plotOf(PingResultModel& model) {
    auto plot = std::make_unique<RttPlot>();
    QFont font;
    font.setPixelSize(11);
    plot->setFont(font);
    plot->setSize(QSizeF(700, 240));
    plot->setResults(&model);
    return plot;
}

// The x at which the view shows time t.
double xOf(const RttPlot& plot, double t) {
    return plot.xAt(t);
}

} // namespace

class RttPlotProbeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void nearestSampleWithinReach() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 100, 1000, [](int i) { return 10.0 + i; });
        auto plot = plotOf(model);
        const QRectF r = plot->layout().plotRect;
        QSignalSpy probes(plot.get(), &RttPlot::probeChanged);
        const double y = r.center().y();

        hover(*plot, QEvent::HoverEnter, QPointF(xOf(*plot, double(kStart) + 90000 + 400), y));
        QVERIFY(plot->hovered());
        QCOMPARE(probes.count(), 1);
        const QString expected =
            QStringLiteral("#91   %1   RTT 100.0 ms")
                .arg(QDateTime::fromMSecsSinceEpoch(kStart + 90000).toString("HH:mm:ss.zzz"));
        QCOMPARE(plot->probeText(), expected);
        QCOMPARE(plot->probeColor(), QColor("#a6c4ff"));
        QVERIFY(qAbs(plot->probePosition().x() - xOf(*plot, double(kStart) + 90000)) < 1e-6);

        // Halfway between two samples: the earlier one.
        hover(*plot, QEvent::HoverMove, QPointF(xOf(*plot, double(kStart) + 90500), y));
        QVERIFY(plot->probeText().startsWith("#91 "));
        // Outside the plotting rectangle nothing is probed without a selection.
        hover(*plot, QEvent::HoverMove, QPointF(r.left() - 5, y));
        QCOMPARE(plot->probeText(), QString());
        hover(*plot, QEvent::HoverLeave, QPointF(-1, -1));
        QVERIFY(!plot->hovered());
    }

    void selectedRowAndPointerAwayFromSamples() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        // Samples a second apart with a pause of 20 s after the sixth.
        for (int i = 0; i < 12; ++i)
            model.append(sample(i + 1, kStart + i * 1000 + (i > 5 ? 20000 : 0), 10));
        auto plot = plotOf(model);
        plot->setSelectedRow(5);
        QVERIFY(plot->probeText().startsWith("#6 "));
        const double between = double(kStart) + 5 * 1000 + 10500;
        hover(*plot, QEvent::HoverEnter, QPointF(xOf(*plot, between), 100));
        QCOMPARE(plot->probeText(), QString());
        hover(*plot, QEvent::HoverLeave, QPointF(-1, -1));
        QVERIFY(plot->probeText().startsWith("#6 "));
    }

    void attemptsAndUnanswered() {
        PingResultModel model(PingResultModel::AnyResponse, nullptr);
        model.append(sample(1, kStart, 12.5, 2));
        model.append(sample(2, kStart + 1000, kLost, 3));
        model.append(sample(3, kStart + 2000, 12.5, 3));
        auto plot = plotOf(model);
        const RttPlot::Layout l = plot->layout();

        plot->setSelectedRow(0);
        QVERIFY(plot->probeText().endsWith("RTT 12.5 ms   Attempts: 2"));
        QCOMPARE(plot->probeColor(), QColor("#ffd779"));

        plot->setSelectedRow(1);
        QVERIFY(plot->probeText().endsWith("Request timed out   Attempts: 3"));
        QCOMPARE(plot->probeColor(), QColor("#a6c4ff"));
        QCOMPARE(plot->probePosition().y(), l.plotRect.top());

        plot->setSelectedRow(2);
        QCOMPARE(plot->probeColor(), QColor("#ffb38b"));
    }

    void dragHidesTheProbe() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 10, 1000, [](int) { return 10.0; });
        auto plot = plotOf(model);
        plot->setSelectedRow(3);
        QVERIFY(!plot->probeText().isEmpty());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 100), QPointF(300, 100),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot.get(), &press);
        QCOMPARE(plot->selectedRow(), -1);
        QCOMPARE(plot->probeText(), QString());
    }

    void wifiProbe() {
        WifiContext wifi(QStringLiteral("Wi-Fi"), nullptr);
        wifi.showSeries(QStringLiteral("wlan0/aa"), QString(),
                        {kStart, kStart + 10000, kStart + 20000, kStart + 30000},
                        {{-60, true, WifiHistory::Seen},
                         {0, false, WifiHistory::ScanFailed},
                         {0, false, WifiHistory::NotSeen},
                         {0, false, WifiHistory::Seen}});
        RttPlot plot;
        plot.setSize(QSizeF(700, 240));
        plot.setWifi(&wifi);
        const QRectF r = plot.layout().plotRect;
        const QStringList texts = {QStringLiteral("-60 dBm"), QStringLiteral("Scan failed"),
                                   QStringLiteral("Not seen in this scan"),
                                   QStringLiteral("Signal strength unavailable")};
        for (int i = 0; i < 4; ++i) {
            hover(plot, i == 0 ? QEvent::HoverEnter : QEvent::HoverMove,
                  QPointF(plot.xAt(double(kStart + i * 10000)), 100));
            const QString time =
                QDateTime::fromMSecsSinceEpoch(kStart + i * 10000).toString("HH:mm:ss");
            QCOMPARE(plot.probeText(), time + "   " + texts.at(i));
            if (i > 0) QCOMPARE(plot.probePosition().y(), r.top());
        }
        QCOMPARE(plot.probeColor(), QColor("#a6c4ff"));
    }

    void captionOfTheWholeSeries() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        fill(model, 50, 1000, [](int i) { return i % 10 ? 10.0 : kLost; });
        auto plot = plotOf(model);
        const ImageCaption caption = plot->caption(QStringLiteral("Ping host"));
        QCOMPARE(caption.title, QStringLiteral("Ping host"));
        QCOMPARE(caption.lines.size(), 1);
        QCOMPARE(caption.lines.at(0),
                 timeSpanText(model.samples().front().time, model.samples().back().time) +
                     " · Loss: 10.0% (5 of 50)");
    }

    void captionAfterZoomAcrossMidnight() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        const qint64 evening = QDateTime(QDate(2026, 3, 14), QTime(23, 58, 0)).toMSecsSinceEpoch();
        for (int i = 0; i < 400; ++i)
            model.append(sample(i + 1, evening + i * 1000, 10));
        auto plot = plotOf(model);
        plot->showRange(double(evening) + 100000, double(evening) + 160000);
        const ImageCaption caption = plot->caption(QStringLiteral("t"));
        QCOMPARE(caption.lines.size(), 2);
        const QString first = QDateTime::fromMSecsSinceEpoch(evening + 100000).toString("HH:mm:ss");
        const QString last =
            QDateTime::fromMSecsSinceEpoch(evening + 160000).toString("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(caption.lines.at(1),
                 QStringLiteral("The plot shows the probes from %1 to %2.").arg(first, last));

        RttPlot none;
        QVERIFY(none.caption(QStringLiteral("t")).lines.isEmpty());
    }

    void wifiCaption() {
        WifiContext wifi(QStringLiteral("Wi-Fi"), nullptr);
        RttPlot plot;
        plot.setSize(QSizeF(700, 240));
        plot.setWifi(&wifi);
        QVERIFY(plot.caption(QStringLiteral("t")).lines.isEmpty());
        const std::vector<qint64> times = {kStart, kStart + 10000};
        wifi.showSeries(QStringLiteral("wlan0/x"), QString(), times,
                        {{-60, true, WifiHistory::Seen}, {-61, true, WifiHistory::Seen}});
        const QString span = timeSpanText(QDateTime::fromMSecsSinceEpoch(kStart),
                                          QDateTime::fromMSecsSinceEpoch(kStart + 10000));
        QCOMPARE(plot.caption(QStringLiteral("t")).lines, QStringList{span});
        wifi.showSeries(QStringLiteral("wlan0/x"), QStringLiteral("aa:bb:cc:dd:ee:ff"), times,
                        {{-60, true, WifiHistory::Seen}, {-61, true, WifiHistory::Seen}});
        QCOMPARE(plot.caption(QStringLiteral("t")).lines,
                 QStringList{span + " · aa:bb:cc:dd:ee:ff"});
    }
};

QTEST_MAIN(RttPlotProbeTest)
#include "rtt_plot_probe_test.moc"
