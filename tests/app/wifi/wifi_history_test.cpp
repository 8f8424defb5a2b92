// The signal history: recording scans, the chosen series with its presence
// states, adapter failures by key prefix, cached results, the bound, and the CSV.
#include "app/wifi/wifi_history.h"
#include "tests/app/wifi/wifi_data.h"

#include <QTest>

using corvane::app::WifiHistory;
using namespace wifitest;

namespace {
const char* kA = "aa:00:00:00:00:01";
const QString kKeyA = QStringLiteral("wlan0/aa:00:00:00:00:01");

QList<int> presences(const WifiHistory& h) {
    QList<int> list;
    for (const auto& s : h.selectedSamples())
        list.append(s.presence);
    return list;
}
} // namespace

class WifiHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void seriesFromFirstSighting() {
        WifiHistory h;
        for (int i = 1; i <= 10; ++i) {
            std::vector<corvane::net::WifiAccessPoint> aps;
            if (i == 3 || i == 7) aps.push_back(ap("wlan0", "A", kA, -50 - i, 2412));
            h.record(snapshot(aps, 1000LL * i, {}, i == 5 ? 4 : 0));
        }
        h.select(kKeyA);
        QCOMPARE(h.selectedSamples().size(), size_t(8));
        QCOMPARE(h.selectedTimes().front(), 3000);
        QCOMPARE(presences(h), (QList<int>{2, 0, 1, 0, 2, 0, 0, 0}));
        QCOMPARE(h.selectedSamples()[4].dBm, -57);
        QVERIFY(h.selectedSamples()[4].measured);
    }

    void neverSeenThenSeen() {
        WifiHistory h;
        h.select(kKeyA);
        h.record(snapshot({}, 1000));
        QVERIFY(h.selectedSamples().empty());
        h.record(snapshot({ap("wlan0", "A", kA, -40, 2412)}, 2000));
        QCOMPARE(presences(h), QList<int>{2});
        // A failed scan without access points adds ScanFailed to a started series.
        h.record(snapshot({}, 3000, {}, 4));
        QCOMPARE(presences(h), (QList<int>{2, 1}));
    }

    void duplicatesAndBackwardClock() {
        WifiHistory h;
        h.select(kKeyA);
        h.record(
            snapshot({ap("wlan0", "A", kA, -40, 2412), ap("wlan0", "A", kA, -45, 2412)}, 5000));
        h.record(snapshot({ap("wlan0", "A", kA, std::nullopt, 2412)}, 4000));
        QCOMPARE(h.selectedSamples().size(), size_t(2));
        QCOMPARE(h.selectedSamples()[0].dBm, -45);
        QCOMPARE(h.selectedTimes()[1], 5000);
        QCOMPARE(h.selectedSamples()[1].presence, int(WifiHistory::Seen));
        QVERIFY(!h.selectedSamples()[1].measured);
    }

    void adapterFailuresByPrefix() {
        WifiHistory h;
        const auto both = std::vector{adapter("wlan0", "A"), adapter("wlan0x", "B")};
        auto failed0 = std::vector{adapter("wlan0", "A", 4), adapter("wlan0x", "B")};
        auto failedx = std::vector{adapter("wlan0", "A"), adapter("wlan0x", "B", 4)};
        h.record(snapshot({ap("wlan0x", "X", kA, -40, 2412)}, 1000, both));
        h.record(snapshot({}, 2000, failed0));
        h.record(snapshot({}, 3000, failedx));
        h.select(QStringLiteral("wlan0x/aa:00:00:00:00:01"));
        // The failure of wlan0 is not one of wlan0x's.
        QCOMPARE(presences(h), (QList<int>{2, 0, 1}));
    }

    // Cached results are known by the backend's flag, in any language of its
    // message; a message that merely names the capability measures as usual.
    void cachedResultsHaveNoSignal_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("measured");
        QTest::newRow("flagged") << true << QString() << false;
        QTest::newRow("flagged, translated message")
            << true << QStringLiteral("Ohne CAP_NET_ADMIN: die letzten Netze des Systems") << false;
        QTest::newRow("flagged, English message")
            << true
            << QStringLiteral("Starting a scan needs the CAP_NET_ADMIN capability; showing the "
                              "networks the system saw last")
            << false;
        QTest::newRow("message alone") << false << QStringLiteral("CAP_NET_ADMIN is set") << true;
    }
    void cachedResultsHaveNoSignal() {
        QFETCH(bool, cached);
        QFETCH(QString, message);
        QFETCH(bool, measured);
        WifiHistory h;
        auto a = adapter("wlan0", "A");
        a.cachedResults = cached;
        a.message = message.toStdString();
        h.select(kKeyA);
        h.record(snapshot({ap("wlan0", "A", kA, -40, 2412)}, 1000, {a}));
        QCOMPARE(presences(h), QList<int>{2});
        QCOMPARE(h.selectedSamples()[0].measured, measured);
    }

    void boundedKeepsNewest() {
        WifiHistory h;
        h.select(kKeyA);
        const size_t total = WifiHistory::kMaxScans + 1000;
        for (size_t i = 0; i < total; ++i) {
            std::vector<corvane::net::WifiAccessPoint> aps;
            if (i % 2 == 0) aps.push_back(ap("wlan0", "A", kA, -40, 2412));
            h.record(snapshot(aps, qint64(i) * 5000, {}, i % 7 == 1 ? 4 : 0));
        }
        QVERIFY(h.scanTimes().size() <= WifiHistory::kMaxScans + 720);
        QCOMPARE(h.scanTimes().back(), qint64(total - 1) * 5000);
        const auto series = h.selectedSamples();
        const auto times = h.selectedTimes();
        QCOMPARE(series.size(), times.size());
        // Rebuilding after the drop gives the same series as the one grown scan by scan.
        h.select(QString());
        h.select(kKeyA);
        QCOMPARE(h.selectedTimes(), times);
        QCOMPARE(presences(h).size(), qsizetype(series.size()));
        for (size_t j = 0; j < series.size(); ++j) {
            const size_t scan = size_t(times[j] / 5000);
            const int expected = scan % 2 == 0 ? 2 : (scan % 7 == 1 ? 1 : 0);
            QCOMPARE(h.selectedSamples()[j].presence, expected);
            QCOMPARE(series[j].presence, expected);
        }
    }
};

QTEST_MAIN(WifiHistoryTest)
#include "wifi_history_test.moc"
