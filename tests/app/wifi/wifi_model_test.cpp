// The Wi-Fi network list: keys and names, filters, the strict row order, rows
// kept in place across scans, texts for the menu, and the CSV byte for byte.
#include "app/wifi/wifi_model.h"
#include "tests/app/wifi/wifi_data.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using corvane::app::WifiModel;
using corvane::net::WifiAccessPoint;
using namespace wifitest;

class WifiModelTest : public QObject {
    Q_OBJECT

    static QStringList keys(const WifiModel& model) {
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row)
            list.append(model.keyAt(row));
        return list;
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
    }

    void names_data() {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("name");
        QTest::newRow("letters") << QByteArray("Office") << "Office";
        QTest::newRow("hidden") << QByteArray() << "Hidden or unavailable SSID";
        QTest::newRow("invalid utf-8") << QByteArray("\x41\xff") << "SSID bytes: 41 ff";
        QTest::newRow("tab") << QByteArray("a\tb") << "SSID bytes: 61 09 62";
        // Printable by code point: a character outside the BMP is a name, not bytes.
        QTest::newRow("emoji") << QByteArray("Caf\xc3\xa9 \xf0\x9f\x93\xb6")
                               << QString::fromUtf8("Café 📶");
    }
    void names() {
        QFETCH(QByteArray, ssid);
        QFETCH(QString, name);
        WifiAccessPoint a = ap("wlan0", ssid.toStdString(), nullptr, -50, 2437);
        QCOMPARE(WifiModel::nameOf(a), name);
    }

    void keysAndBands() {
        QCOMPARE(WifiModel::keyOf(ap("wlan0", "x", "AA:BB:CC:DD:EE:FF", -50, 2437)),
                 QStringLiteral("wlan0/aa:bb:cc:dd:ee:ff"));
        QCOMPARE(WifiModel::keyOf(ap("en0", "", nullptr, -50, 2437)),
                 QStringLiteral("en0/unavailable::2437"));
        QCOMPARE(WifiModel::keyOf(ap("en0", "AB", nullptr, -50, 5180)),
                 QStringLiteral("en0/unavailable:4142:5180"));
        const QList<QPair<int, int>> bands = {{2399, 0}, {2400, 1}, {2500, 1}, {2501, 0}, {4900, 2},
                                              {5924, 2}, {5925, 3}, {7125, 3}, {7126, 0}};
        for (const auto& [f, band] : bands)
            QCOMPARE(WifiModel::bandOf(f), band);
    }

    void duplicatesAndFilters() {
        WifiModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto a = ap("wlan0", "First", "aa:00:00:00:00:01", -40, 2412, 1);
        auto dup = ap("wlan0", "Second", "aa:00:00:00:00:01", -30, 2412, 1);
        auto h1 = ap("wlan0", "", nullptr, -70, 2437, 6);
        auto h2 = ap("wlan0", "", nullptr, -60, 2437, 6);
        auto five = ap("wlan1", "Five", "aa:00:00:00:00:02", -55, 5180, 36);
        auto mesh = ap("wlan1", "Mesh", "aa:00:00:00:00:03", -65, 5925, 1);
        mesh.bssType = corvane::proto::WifiBssType::Mesh;
        model.setSnapshot(snapshot({a, dup, h1, h2, five, mesh}, 1000));
        // One row per key, the first in scan order winning; Signal descending by default.
        QCOMPARE(model.count(), 4);
        QCOMPARE(keys(model), (QStringList{"wlan0/aa:00:00:00:00:01", "wlan1/aa:00:00:00:00:02",
                                           "wlan1/aa:00:00:00:00:03", "wlan0/unavailable::2437"}));
        QCOMPARE(model.data(model.index(0), WifiModel::NetworkNameRole).toString(), "First");
        QCOMPARE(model.data(model.index(3), WifiModel::RssiTextRole).toString(), "-70 dBm");

        QSignalSpy count(&model, &WifiModel::countChanged);
        model.setFilters(QStringLiteral("wlan1"), 0, 0);
        QCOMPARE(model.count(), 2);
        model.setFilters(QStringLiteral("wlan1"), 3, 0);
        QCOMPARE(keys(model), QStringList{"wlan1/aa:00:00:00:00:03"});
        model.setFilters(QString(), 0, 4);
        QCOMPARE(keys(model), QStringList{"wlan1/aa:00:00:00:00:03"});
        QSignalSpy any(&model, &QAbstractItemModel::dataChanged);
        const int before = count.count();
        model.setFilters(QString(), 0, 4);
        QCOMPARE(count.count(), before);
        QCOMPARE(any.count(), 0);
    }

    void rowsStayInPlace() {
        WifiModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto a = ap("wlan0", "A", "aa:00:00:00:00:01", -40, 2412);
        auto b = ap("wlan0", "B", "aa:00:00:00:00:02", -50, 2412);
        auto c = ap("wlan0", "C", "aa:00:00:00:00:03", -60, 2412);
        model.setSnapshot(snapshot({a, b, c}, 1000));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &WifiModel::countChanged);
        c.rssi = -30;
        model.setSnapshot(snapshot({a, b, c}, 2000));
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(count.count(), 0);
        QCOMPARE(keys(model).first(), QStringLiteral("wlan0/aa:00:00:00:00:03"));
        // One gone, one new: one remove and one insert, never a reset.
        auto d = ap("wlan0", "D", "aa:00:00:00:00:04", -45, 2412);
        model.setSnapshot(snapshot({a, c, d}, 3000));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(count.count(), 0);
    }

    void order_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // Rows: office/Office tie on name (bytes decide), a hidden one, one without RSSI,
        // channel 0, security "Unknown".
        QTest::newRow("signal ascending, missing last")
            << int(WifiModel::Signal) << int(Qt::AscendingOrder)
            << QStringList{"office", "Office", "Zed", "Hidden or unavailable SSID", "NoSignal"};
        QTest::newRow("network ascending, hidden last")
            << int(WifiModel::Network) << int(Qt::AscendingOrder)
            << QStringList{"NoSignal", "Office", "office", "Zed", "Hidden or unavailable SSID"};
        QTest::newRow("network descending, hidden still last")
            << int(WifiModel::Network) << int(Qt::DescendingOrder)
            << QStringList{"Zed", "office", "Office", "NoSignal", "Hidden or unavailable SSID"};
        QTest::newRow("channel, zero last")
            << int(WifiModel::Channel) << int(Qt::AscendingOrder)
            << QStringList{"Office", "office", "Hidden or unavailable SSID", "NoSignal", "Zed"};
        QTest::newRow("security, Unknown last")
            << int(WifiModel::Security) << int(Qt::AscendingOrder)
            << QStringList{"Zed", "office", "Office", "NoSignal", "Hidden or unavailable SSID"};
    }
    void order() {
        QFETCH(int, column);
        QFETCH(int, order);
        auto o1 = ap("wlan0", "Office", "aa:00:00:00:00:05", -60, 2412, 1);
        o1.security = "WPA2-Personal";
        auto o2 = ap("wlan0", "office", "aa:00:00:00:00:04", -60, 2437, 6);
        o2.security = "WPA2-Personal";
        auto hidden = ap("wlan0", "", "aa:00:00:00:00:03", -50, 2462, 11);
        hidden.security = "Unknown";
        auto none = ap("wlan0", "NoSignal", "aa:00:00:00:00:02", std::nullopt, 5180, 36);
        none.security = "WPA3-Personal";
        auto zed = ap("wlan0", "Zed", "aa:00:00:00:00:01", -55, 2484, 0);
        zed.security = "Open";
        WifiModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSnapshot(snapshot({o1, o2, hidden, none, zed}, 1000));
        model.sortBy(WifiModel::Column(column), Qt::SortOrder(order));
        QFETCH(QStringList, names);
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.data(model.index(row), WifiModel::NetworkNameRole).toString());
        QCOMPARE(shown, names);

        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.sortBy(WifiModel::Column(column), Qt::SortOrder(order));
        model.sortBy(WifiModel::Column(7), Qt::AscendingOrder);
        QCOMPARE(layout.count(), 0);
    }

    void persistentIndexFollowsSort() {
        WifiModel model;
        model.setSnapshot(snapshot({ap("wlan0", "A", "aa:00:00:00:00:01", -40, 2412),
                                    ap("wlan0", "B", "aa:00:00:00:00:02", -70, 2412)},
                                   1000));
        QPersistentModelIndex b(model.index(1));
        model.sortBy(WifiModel::Signal, Qt::AscendingOrder);
        QCOMPARE(b.row(), 0);
        QCOMPARE(b.data(WifiModel::NetworkNameRole).toString(), "B");
    }

    void texts() {
        WifiModel model;
        auto a = ap("wlan0", "Office", "aa:bb:cc:dd:ee:ff", -52, 5180, 36);
        a.connected = true;
        a.width = 80;
        a.security = "WPA2-Personal / Open";
        auto hidden = ap("wlan0", "", nullptr, std::nullopt, 2501, 0);
        model.setSnapshot(snapshot({a, hidden}, 1000, {adapter("wlan0", "Intel AX200")}));
        QCOMPARE(model.cellText(0, WifiModel::Network), "Office (connected) aa:bb:cc:dd:ee:ff");
        QCOMPARE(model.cellText(1, WifiModel::Network), "Hidden or unavailable SSID Unavailable");
        QCOMPARE(model.rowText(0), "Office (connected) aa:bb:cc:dd:ee:ff\tAccess point\t-52 dBm\t"
                                   "5 GHz\t36\t80 MHz\tWPA2-Personal / Open");
        QCOMPARE(model.columnText(WifiModel::Band), "5 GHz\nUnknown");
        QCOMPARE(model.addressText(0), "aa:bb:cc:dd:ee:ff");
        QCOMPARE(model.addressText(1), "");
        QCOMPARE(model.rowText(-1), "");
        QCOMPARE(model.columnText(7), "");
        QCOMPARE(model.cellText(0, 9), "");
        QCOMPARE(model.rowOf("wlan0/none"), -1);
        QCOMPARE(model.data(model.index(0), WifiModel::DetailsTextRole).toString(),
                 QString::fromUtf8("Intel AX200 · 5180 MHz · Unknown · Noise: Unknown"));
        QCOMPARE(model.data(model.index(1), WifiModel::ChannelTextRole).toString(), "Unknown");
    }

    void csv() {
        WifiModel model;
        auto a = ap("wlan0", "Office", "aa:bb:cc:dd:ee:ff", -52, 5180, 36);
        a.width = 80;
        a.noise = -95;
        a.security = "WPA2-Personal";
        a.phy = "802.11ax";
        a.connected = true;
        auto hidden = ap("wlan0", "", nullptr, std::nullopt, 2501, 0);
        hidden.security = "WPA2, Enterprise";
        hidden.bssType = corvane::proto::WifiBssType::AdHoc;
        model.setSnapshot(snapshot({a, hidden}, 1700000000123LL, {adapter("wlan0", "Intel")}));
        QCOMPARE(model.toCsv(),
                 QStringLiteral(
                     "Scanned at,Adapter,SSID,SSID hex,BSSID,Type,Band,Channel,Frequency MHz,"
                     "Width MHz,Signal dBm,Noise dBm,Security,PHY,Connected\r\n"
                     "2023-11-14T22:13:20.123,Intel,Office,4f6666696365,aa:bb:cc:dd:ee:ff,"
                     "access_point,5 GHz,36,5180,80,-52,-95,WPA2-Personal,802.11ax,true\r\n"
                     "2023-11-14T22:13:20.123,Intel,Hidden or unavailable SSID,,,ad_hoc,,,2501,"
                     ",,,\"WPA2, Enterprise\",,false\r\n"));
        WifiModel empty;
        QVERIFY(empty.toCsv().endsWith("Connected\r\n"));
    }
};

QTEST_MAIN(WifiModelTest)
#include "wifi_model_test.moc"
