// The Wi-Fi Scan tab's view model on a fake Wi-Fi backend through the engine:
// the adapter read and its filter, one-scan sessions with selection, history and
// exports, failures that keep the last rows, cached results as a notice, the
// no-adapter machine, clamps and sorting.
#include "app/core/shared_engine.h"
#include "app/wifi/wifi_context.h"
#include "engine/wifi_types.h"
#include "tests/app/wifi/wifi_data.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using corvane::app::WifiContext;
using corvane::app::WifiModel;
using namespace wifitest;

namespace {
const char* kCached =
    "Starting a scan needs the CAP_NET_ADMIN capability; showing the networks the system saw last";

corvane::net::WifiAdapterList twoAdapters() {
    corvane::net::WifiAdapterList list;
    list.status = 0;
    list.adapters = {adapter("wlan0", "Intel AX200"), adapter("wlan1", "USB stick")};
    return list;
}

corvane::net::WifiSnapshot goodScan(long long ms) {
    return snapshot({ap("wlan0", "Office", "aa:00:00:00:00:01", -48, 5180, 36),
                     ap("wlan0", "Cafe, \"Corner\"", "aa:00:00:00:00:02", -71, 2437, 6),
                     ap("wlan1", "", nullptr, std::nullopt, 2462, 11)},
                    ms, twoAdapters().adapters);
}
} // namespace

class WifiContextTest : public QObject {
    Q_OBJECT

    corvane::test::FakeBackends fakes;

    // One scan with continuous off; true once the session has ended.
    bool scanOnce(WifiContext& context, const corvane::net::WifiSnapshot& s) {
        fakes.wifi->scans.returns(s);
        context.setContinuous(false);
        context.start();
        return QTest::qWaitFor([&] { return !context.running(); }, 5000);
    }

    // A finished scan handed in as the engine would post it; the engine spaces its
    // scans 5 s apart, so only the first scan of a test goes through it.
    static void finish(WifiContext& context, const corvane::net::WifiSnapshot& s) {
        context.handleEvent(corvane::engine::WifiWatchEvent(corvane::engine::WifiScanFinished{s}));
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fakes.wifi->adapterList.returns(twoAdapters());
        corvane::test::installFakes(fakes);
        QVERIFY(!corvane::app::wifiAccessRequired());
    }

    void clamps() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        QSignalSpy options(&context, &WifiContext::optionsChanged);
        context.setIntervalMs(1);
        QCOMPARE(context.intervalMs(), 5000);
        context.setIntervalMs(100000);
        QCOMPARE(context.intervalMs(), 60000);
        context.setIntervalMs(15000);
        QCOMPARE(context.intervalMs(), 15000);
        context.setIntervalMs(15000);
        QCOMPARE(options.count(), 3);
        context.setBandIndex(-1);
        QCOMPARE(context.bandIndex(), 0);
        context.setBandIndex(7);
        QCOMPARE(context.bandIndex(), 3);
        context.setTypeIndex(9);
        QCOMPARE(context.typeIndex(), 4);
        QSignalSpy filters(&context, &WifiContext::filtersChanged);
        context.setTypeIndex(4);
        QCOMPARE(filters.count(), 0);
    }

    void adapterFilterWaitsForTheList() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        context.setAdapterFilter(QStringLiteral("USB stick"));
        QCOMPARE(context.adapterNames(), (QStringList{"All adapters", "USB stick"}));
        QCOMPARE(context.adapterIndex(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !context.loadingAdapters(); }, 5000));
        QCOMPARE(context.adapterIndex(), 2);
        QCOMPARE(context.adapterFilter(), QStringLiteral("wlan1"));
        QCOMPARE(context.adapterNames(), (QStringList{"All adapters", "Intel AX200", "USB stick"}));
        context.setAdapterIndex(9);
        QCOMPARE(context.adapterIndex(), 2);
        context.setAdapterIndex(-3);
        QCOMPARE(context.adapterIndex(), 0);
        QCOMPARE(context.statusText(), QStringLiteral("Ready to scan"));
    }

    void oneScanSelectsRecordsAndExports() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        QCOMPARE(context.summaryText(), QString());
        QVERIFY(scanOnce(context, goodScan(1700000000000LL)));
        QCOMPARE(context.results()->count(), 3);
        QCOMPARE(context.selectedKey(), QStringLiteral("wlan0/aa:00:00:00:00:01"));
        QCOMPARE(context.selectedText(), QStringLiteral("Signal history: Office"));
        QCOMPARE(context.selectedBssidText(), QStringLiteral("aa:00:00:00:00:01"));
        QCOMPARE(context.statusText(), QStringLiteral("Last scan at 22:13:20"));
        QCOMPARE(context.summaryText(), QStringLiteral("3 of 3 networks shown"));
        QVERIFY(context.hasHistory());
        context.setBandIndex(1);
        QCOMPARE(context.summaryText(), QStringLiteral("2 of 3 networks shown"));
        context.setBandIndex(0);

        context.setSelectedKey(QStringLiteral("wlan0/aa:00:00:00:00:02"));
        finish(context, goodScan(1700000010000LL));
        auto missing = goodScan(1700000020000LL);
        missing.accessPoints.erase(missing.accessPoints.begin() + 1);
        finish(context, missing);
        QCOMPARE(context.selectedText(), QStringLiteral("Signal history: Cafe, \"Corner\""));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.csv"));
        QCOMPARE(context.exportHistoryAsCsv(QUrl::fromLocalFile(path)), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("Scanned at,Adapter ID,Latest SSID,BSSID,Signal dBm,Status\r\n"
                                "2023-11-14T22:13:20.000Z,wlan0,\"Cafe, \"\"Corner\"\"\","
                                "aa:00:00:00:00:02,-71,measured\r\n"
                                "2023-11-14T22:13:30.000Z,wlan0,\"Cafe, \"\"Corner\"\"\","
                                "aa:00:00:00:00:02,-71,measured\r\n"
                                "2023-11-14T22:13:40.000Z,wlan0,\"Cafe, \"\"Corner\"\"\","
                                "aa:00:00:00:00:02,,not_seen\r\n"));
        // The export path is checked: a non-file URL is refused.
        QVERIFY(!context.exportHistoryAsCsv(QUrl(QStringLiteral("http://example.invalid/x")))
                     .isEmpty());
        QVERIFY(context.resultsText().startsWith(QStringLiteral("Wi-Fi\nNetwork")));
        QVERIFY(context.resultsCsv().startsWith(QStringLiteral("Scanned at,Adapter,")));
    }

    void failureKeepsTheLastRows() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        context.start(); // a session was started: the status speaks of scans
        context.stop();
        finish(context, goodScan(1700000000000LL));
        auto failed = snapshot({}, 1700000005000LL, twoAdapters().adapters, 4);
        finish(context, failed);
        QCOMPARE(context.results()->count(), 3);
        QCOMPARE(context.errorText(), QStringLiteral("The Wi-Fi scan failed."));
        QCOMPARE(context.statusText(), QStringLiteral("Last scan at 22:13:20"));
        QCOMPARE(context.emptyText(),
                 QStringLiteral("The scan could not read nearby access points."));
        QCOMPARE(context.history().selectedSamples().back().presence, 1);
    }

    // The error line is styled text: a backend's message in it adds no tag,
    // image or link; only the settings link is markup.
    void styledErrorEscapesWhatItEmbeds() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        auto failed = snapshot({}, 1700000005000LL, twoAdapters().adapters, 4);
        failed.errorText = "<img src=\"file:///etc/hostname\"> & <b>x</b>";
        finish(context, failed);
        QCOMPARE(context.errorText(), QString::fromStdString(failed.errorText));
        QCOMPARE(context.errorStyledText(),
                 QStringLiteral("&lt;img src=&quot;file:///etc/hostname&quot;&gt; &amp; "
                                "&lt;b&gt;x&lt;/b&gt;"));
        auto denied = snapshot({}, 1700000010000LL, twoAdapters().adapters, 1);
        denied.errorText = "<a href=\"x\">Location Services</a>";
        finish(context, denied);
        QCOMPARE(context.errorStyledText(),
                 QStringLiteral("&lt;a href=&quot;x&quot;&gt;<a href=\"settings\">Location "
                                "Services</a>&lt;/a&gt;"));
    }

    void cachedResultsAreANotice() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        auto s = goodScan(1700000000000LL);
        for (auto& a : s.adapters) {
            a.message = kCached;
            a.cachedResults = true;
        }
        s.errorText = std::string("Intel AX200: ") + kCached;
        finish(context, s);
        QCOMPARE(context.errorText(), QString());
        QVERIFY(context.noticeText().contains(QStringLiteral("CAP_NET_ADMIN")));
        QVERIFY(!context.history().selectedSamples().back().measured);
        QVERIFY(context.scanCapabilityMissing());
        // An empty cached list reads as no networks, not as a failed scan.
        auto empty = snapshot({}, 1700000001000LL, s.adapters);
        empty.errorText = s.errorText;
        finish(context, empty);
        QCOMPARE(context.emptyText(), QStringLiteral("No networks found"));
    }

    void noAdapterIsAPlainNotice() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        QVERIFY(QTest::qWaitFor([&] { return !context.loadingAdapters(); }, 5000));
        auto none = snapshot({}, 1700000000000LL, {}, 2);
        none.adapters.clear();
        none.errorText = "No Wi-Fi adapter is available";
        finish(context, none);
        QCOMPARE(context.errorText(), QString());
        // Said once, in the page's own words, whatever the backend's were.
        const QString said = QStringLiteral("No Wi-Fi adapter is available, or its radio is off.");
        QCOMPARE(context.noticeText(), said);
        QCOMPARE(context.statusText(), QStringLiteral("Ready to scan"));
        // The empty list still says what to do.
        QCOMPARE(context.emptyText(),
                 QStringLiteral("Start a scan to see nearby Wi-Fi access points."));
        for (const QString& other :
             {context.statusText(), context.emptyText(), context.errorText()})
            QVERIFY2(!other.contains(QStringLiteral("Wi-Fi adapter")), qPrintable(other));
    }

    void sorting() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        QSignalSpy sorted(&context, &WifiContext::sortChanged);
        context.sortBy(WifiModel::Signal);
        QCOMPARE(context.sortOrder(), Qt::AscendingOrder);
        context.sortBy(WifiModel::Network);
        QCOMPARE(context.sortOrder(), Qt::AscendingOrder);
        context.sortBy(WifiModel::Network);
        QCOMPARE(context.sortOrder(), Qt::DescendingOrder);
        context.sortBy(WifiModel::Signal);
        QCOMPARE(context.sortOrder(), Qt::DescendingOrder);
        context.sortBy(WifiModel::Column(7));
        QCOMPARE(sorted.count(), 4);
    }

    void stopDropsTheSession() {
        WifiContext context(QStringLiteral("Wi-Fi"), nullptr);
        QSignalSpy session(&context, &WifiContext::sessionChanged);
        context.stop();
        QCOMPARE(session.count(), 0);
        fakes.wifi->scans.returns(goodScan(1700000000000LL));
        fakes.wifi->scans.setDelay(std::chrono::milliseconds(200));
        context.setContinuous(true);
        context.start();
        QVERIFY(context.running());
        context.stop();
        QVERIFY(!context.running());
        QTest::qWait(400);
        fakes.wifi->scans.setDelay(std::chrono::milliseconds(0));
        QCOMPARE(context.results()->count(), 0);
        QVERIFY(!context.statusText().startsWith(QStringLiteral("Last scan")));
    }
};

QTEST_MAIN(WifiContextTest)
#include "wifi_context_test.moc"
