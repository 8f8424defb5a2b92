// The Wi-Fi Scan page end to end on a fake Wi-Fi backend: a scan started by the
// button fills the list and the chart, a head click sorts, a row click selects,
// a right click fills the menu without selecting, the compact layout swaps list
// and chart; the channel chart's pixels. WIFI_SHOTS=<folder> saves screenshots.
#include "app/core/image_snapshot.h"
#include "app/core/shared_engine.h"
#include "app/wifi/wifi_context.h"
#include "app/wifi/wifi_plot.h"
#include "engine/wifi_types.h"
#include "tests/app/wifi/wifi_data.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using corvane::app::WifiContext;
using corvane::app::WifiPlot;
using namespace wifitest;

namespace {

const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property WifiContext wifiContext
    width: 1000
    height: 640
    visible: true
    WifiPage { anchors.fill: parent; context: wifiContext }
}
)";

corvane::net::WifiSnapshot scan(long long ms) {
    auto office = ap("wlan0", "Office", "aa:00:00:00:00:01", -48, 5180, 36);
    office.connected = true;
    office.width = 80;
    office.security = "WPA2-Personal";
    office.phy = "802.11ax";
    auto cafe = ap("wlan0", "Cafe <b>Corner</b>", "aa:00:00:00:00:02", -71, 2437, 6);
    cafe.security = "Open";
    cafe.width = 20;
    auto six = ap("wlan0", "Lab 6E", "aa:00:00:00:00:03", -62, 6115, 37);
    six.security = "WPA3-Personal";
    six.width = 160;
    auto hidden = ap("wlan0", "", nullptr, -80, 2462, 11);
    auto mesh = ap("wlan0", "Home mesh", "aa:00:00:00:00:04", -57, 5500, 100);
    mesh.bssType = corvane::proto::WifiBssType::Mesh;
    mesh.security = "WPA2-Personal / WPA3-Personal";
    return snapshot({office, cafe, six, hidden, mesh}, ms, {adapter("wlan0", "Intel AX200")});
}

} // namespace

class WifiPageTest : public QObject {
    Q_OBJECT

    corvane::test::FakeBackends fakes;
    QQmlEngine engine;
    std::unique_ptr<WifiContext> context;
    std::unique_ptr<QQuickWindow> window;

    template <class T = QQuickItem> T* item(const char* name) const {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no item %s", name);
        return found;
    }
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton,
               QPointF at = QPointF(-1, -1)) {
        if (at.x() < 0) at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(window.get(), button, {}, target->mapToScene(at).toPoint());
    }
    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("WIFI_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(100);
        window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        corvane::net::WifiAdapterList list;
        list.status = 0;
        list.adapters = {adapter("wlan0", "Intel AX200")};
        fakes.wifi->adapterList.returns(list);
        fakes.wifi->scans.returns(scan(1700000000000LL));
        corvane::test::installFakes(fakes);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        context = std::make_unique<WifiContext>(QStringLiteral("Wi-Fi"), nullptr);
        QQmlComponent component(&engine);
        component.setData(kWindow, QUrl());
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("wifiContext"), QVariant::fromValue(context.get())}});
        QVERIFY2(made, qPrintable(component.errorString()));
        window.reset(qobject_cast<QQuickWindow*>(made));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanupTestCase() {
        window.reset();
        context.reset();
    }

    void beforeAScan() {
        QVERIFY(QTest::qWaitFor([&] { return !context->loadingAdapters(); }, 5000));
        QCOMPARE(item("emptyLabel")->property("text").toString(),
                 QStringLiteral("Start a scan to see nearby Wi-Fi access points."));
        QVERIFY(item("emptyLabel")->isVisible());
        QVERIFY(item("channelsButton")->property("checked").toBool());
        QVERIFY(!item("chartToggle")->isVisible());
        QCOMPARE(item("startButton")->property("text").toString(), QStringLiteral("Scan"));
        shoot(QStringLiteral("wifi-empty"));
    }

    void scanFillsListAndChart() {
        item<QQuickItem>("continuousBox");
        context->setContinuous(false);
        click(item("startButton"));
        QVERIFY(QTest::qWaitFor([&] { return context->results()->count() == 5; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !context->running(); }, 5000));
        auto* list = item("wifiListView");
        QTRY_COMPARE(list->property("count").toInt(), 5);
        QTRY_VERIFY(!item("emptyLabel")->isVisible());
        QCOMPARE(item("summaryLabel")->property("text").toString(),
                 QStringLiteral("5 of 5 networks shown"));
        // The strongest comes first and is chosen for the history.
        QCOMPARE(context->selectedKey(), QStringLiteral("wlan0/aa:00:00:00:00:01"));
        shoot(QStringLiteral("wifi-channels"));
    }

    void headSortsAndRowSelects() {
        click(item("wifiNetworkHead"), Qt::LeftButton, QPointF(20, 13));
        QCOMPARE(context->sortColumn(), corvane::app::WifiModel::Network);
        QCOMPARE(context->results()->keyAt(0), QStringLiteral("wlan0/aa:00:00:00:00:02"));
        QTest::qWait(50);
        auto* list = item("wifiListView");
        // The second row, under the 26 px header.
        const QPointF second(200, 26 + 48 + 24);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, list->mapToScene(second).toPoint());
        QCOMPARE(context->selectedKey(), context->results()->keyAt(1));
        // A right click on the first row fills the menu but does not select.
        const QString chosen = context->selectedKey();
        const QPointF first(200, 26 + 24);
        QTest::mouseClick(window.get(), Qt::RightButton, {}, list->mapToScene(first).toPoint());
        auto* menu = window->findChild<QObject*>(QStringLiteral("resultsMenu"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(context->selectedKey(), chosen);
        QCOMPARE(menu->property("addressText").toString(), QStringLiteral("aa:00:00:00:00:02"));
        QVERIFY(
            menu->property("rowText").toString().startsWith(QStringLiteral("Cafe <b>Corner</b>")));
        QVERIFY(window->findChild<QObject*>(QStringLiteral("exportHistoryMenuItem"))
                    ->property("enabled")
                    .toBool());
        shoot(QStringLiteral("wifi-menu"));
        QMetaObject::invokeMethod(menu, "close");
    }

    void historyView() {
        click(item("historyButton"));
        QVERIFY(item("signalPlot")->isVisible());
        QVERIFY(!item("wifiPlot")->isVisible());
        QVERIFY(item("plotCaption")
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Signal history: ")));
        // Two more scans, handed in as the engine would post them.
        for (long long t : {1700000010000LL, 1700000020000LL}) {
            auto s = scan(t);
            for (auto& a : s.accessPoints)
                if (a.rssi) *a.rssi -= int(t / 10000 % 7);
            context->handleEvent(
                corvane::engine::WifiWatchEvent(corvane::engine::WifiScanFinished{s}));
        }
        shoot(QStringLiteral("wifi-history"));
        click(item("channelsButton"));
    }

    void compactSwapsListAndChart() {
        window->resize(1000, 429);
        QTRY_VERIFY(item("chartToggle")->isVisible());
        QVERIFY(!item("wifiPlot")->isVisible());
        QVERIFY(item("wifiListView")->isVisible());
        click(item("chartToggle"));
        QTRY_VERIFY(item("wifiPlot")->isVisible());
        QVERIFY(!item("wifiListView")->isVisible());
        QCOMPARE(item("chartToggle")->property("text").toString(), QStringLiteral("Show list"));
        shoot(QStringLiteral("wifi-compact-chart"));
        click(item("chartToggle"));
        window->resize(1000, 640);
    }

    void chartPixels() {
        auto* plot = item<WifiPlot>("wifiPlot");
        std::unique_ptr<corvane::app::ImageSnapshot> shot(plot->snapshot(QStringLiteral("t")));
        QVERIFY(!shot->image().isNull());
        // The chart alone, drawn into an image of its own size.
        WifiPlot chart;
        chart.setSize(QSizeF(600, 232));
        chart.setFillColor(Qt::black);
        chart.setContext(context.get());
        context->setSelectedKey(QStringLiteral("wlan0/aa:00:00:00:00:03"));
        QImage image(600, 232, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        chart.paint(&painter);
        painter.end();
        // Plot area 540 x 180 from (50, 24); the 6 GHz panel is the third, 180 wide.
        const double pw = 540, ph = 180, b = 24 + ph;
        const int lo = -127, hi = 0;
        const auto y = [&](double v) { return b - (v - lo) / double(hi - lo) * ph; };
        const double x0 = 50 + 2 * pw / 3 + 5, iw = pw / 3 - 10;
        const auto& sixAp = context->results()->accessPointAt(
            context->results()->rowOf(QStringLiteral("wlan0/aa:00:00:00:00:03")));
        const double x = x0 + (6115 - 5925) / 1200.0 * iw;
        // The stem of the selected network in the line colour, halfway up.
        const QColor stem =
            image.pixelColor(int(std::lround(x)), int(std::lround((b + y(*sixAp.rssi)) / 2)));
        QVERIFY2(stem.blue() > 200 && stem.red() > 120, qPrintable(stem.name()));
        // Nothing drawn at a free spot of the 2.4 GHz panel's sky.
        QCOMPARE(image.pixelColor(70, 40), QColor(Qt::black));
        // A band filter of 2 leaves one panel, 5 GHz, from x 55.
        context->setBandIndex(2);
        image.fill(Qt::black);
        QPainter again(&image);
        chart.paint(&again);
        again.end();
        const double x5 = 55 + (5500 - 4900) / 1025.0 * (pw - 10);
        const QColor mesh = image.pixelColor(int(std::lround(x5)), int(std::lround(b - 10)));
        QVERIFY2(mesh.red() > 40, qPrintable(mesh.name()));
        context->setBandIndex(0);
    }
};

QTEST_MAIN(WifiPageTest)
#include "wifi_page_test.moc"
