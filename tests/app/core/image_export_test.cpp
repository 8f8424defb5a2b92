// Every image export of the program, as a user makes it: a right click on the
// plot or graph, the results menu's image entry, Save in Qt's own file dialog;
// the file on disk is a PNG of the size of the item's snapshot. The script
// engine collects its garbage while the dialog is open, as it may at any time.
#include "app/core/image_snapshot.h"
#include "app/core/shared_engine.h"
#include "app/core/tool_tab_model.h"
#include "app/discovery/discover_context.h"
#include "app/wifi/wifi_context.h"
#include "engine/wifi_types.h"
#include "tests/app/wifi/wifi_data.h"
#include "tests/support/fake_backends.h"
#include "tests/support/test_lan.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <map>
#include <memory>
#include <mutex>

using corvane::app::ToolContext;

namespace {

// The page of the tab's tool, as the tab host shows it.
const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property ToolContext toolContext
    required property Component page
    width: 1100
    height: 760
    visible: true
    Loader {
        anchors.fill: parent
        sourceComponent: page
    }
}
)";

const char* kPages = R"(
import QtQuick
import corvane

QtObject {
    required property ToolContext toolContext
    property Component ping: Component { PingPage { context: toolContext } }
    property Component trace: Component { TracePage { context: toolContext } }
    property Component wifi: Component { WifiPage { context: toolContext } }
    property Component discover: Component { DiscoverPage { context: toolContext } }
}
)";

corvane::net::WifiSnapshot wifiScan(long long ms, int rssi) {
    using namespace wifitest;
    auto office = ap("wlan0", "Office", "aa:00:00:00:00:01", rssi, 5180, 36);
    auto cafe = ap("wlan0", "Cafe", "aa:00:00:00:00:02", rssi - 20, 2437, 6);
    return snapshot({office, cafe}, ms, {adapter("wlan0", "Intel AX200")});
}

} // namespace

class ImageExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void savedThroughMenuAndDialog_data();
    void savedThroughMenuAndDialog();

private:
    template <class T = QQuickItem> T* item(const char* name) const {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no item %s", name);
        return found;
    }
    // The shown button of Qt's own file dialog that saves; the dialog is
    // a popup in the window's overlay.
    static QQuickItem* saveButton(QQuickItem* under) {
        if (!under->isVisible()) return nullptr;
        if (under->inherits("QQuickAbstractButton") &&
            under->property("text").toString() == QStringLiteral("Save"))
            return under;
        for (QQuickItem* child : under->childItems())
            if (QQuickItem* found = saveButton(child)) return found;
        return nullptr;
    }
    void openPage(ToolContext::Kind kind, const char* page);

    corvane::test::FakeBackends fakes;
    std::mutex mutex;
    std::map<std::string, corvane::net::NeighborResult> hosts;
    QQmlEngine engine;
    std::unique_ptr<corvane::app::ToolTabModel> tabs;
    std::unique_ptr<QObject> pages;
    std::unique_ptr<QQuickWindow> window;
};

void ImageExportTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    corvane::app::setEngineBackends(fakes.probe, fakes.dns, fakes.connect, fakes.neighbor,
                                    fakes.socketTable, fakes.whois, fakes.interface, fakes.wifi);
    // A traceroute reaches its target at the second hop.
    fakes.probe->echoes.setScript([](const corvane::net::ProbeRequest& request, size_t) {
        if (request.ttl == 1) {
            auto expired = corvane::test::FakeProbeBackend::replyFrom(
                corvane::test::addressOf("198.51.100.1"));
            expired.kind = corvane::net::ProbeResult::Kind::TtlExpired;
            return corvane::test::FakeAnswer<corvane::net::ProbeResult>{expired};
        }
        return corvane::test::FakeAnswer<corvane::net::ProbeResult>{
            corvane::test::FakeProbeBackend::replyFrom(request.target, 2.5)};
    });
    corvane::net::WifiAdapterList adapters;
    adapters.adapters = {wifitest::adapter("wlan0", "Intel AX200")};
    fakes.wifi->adapterList.returns(adapters);
    fakes.wifi->scans.returns(wifiScan(1700000000000LL, -50));
    // eth0 198.51.100.1/29 with machines at .2 to .6.
    corvane::net::NetworkInterface eth0 =
        corvane::test::ethernet({corvane::test::entry("198.51.100.1", 29)});
    eth0.index = 2;
    eth0.name = "eth0";
    eth0.mac = corvane::test::macOf("02:00:00:00:00:01");
    fakes.interface->interfaceList.returns({eth0});
    for (int n = 2; n <= 6; ++n) {
        corvane::net::NeighborResult found;
        found.status = corvane::net::NeighborResult::Status::Found;
        found.mac = corvane::test::macOf("00:1a:2b:00:00:0" + std::to_string(n));
        found.elapsedMs = 1;
        hosts["198.51.100." + std::to_string(n)] = found;
    }
    fakes.neighbor->serveHosts(mutex, hosts);
    fakes.probe->reverseNames.setScript(
        [](const corvane::proto::IpAddress&) { return std::string(); });
}

void ImageExportTest::cleanup() {
    window.reset();
    pages.reset();
    tabs.reset();
}

void ImageExportTest::openPage(ToolContext::Kind kind, const char* page) {
    tabs = std::make_unique<corvane::app::ToolTabModel>();
    ToolContext* context = tabs->contextAt(tabs->openTool(kind));
    QQmlComponent pageComponents(&engine);
    pageComponents.setData(kPages, QUrl());
    pages.reset(pageComponents.createWithInitialProperties(
        {{QStringLiteral("toolContext"), QVariant::fromValue(context)}}));
    QVERIFY2(pages, qPrintable(pageComponents.errorString()));
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("toolContext"), QVariant::fromValue(context)},
         {QStringLiteral("page"), pages->property(page)}});
    QVERIFY2(made, qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(made));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void ImageExportTest::savedThroughMenuAndDialog_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("plot");
    QTest::newRow("ping plot") << int(ToolContext::Ping) << "ping"
                               << "rttPlot";
    QTest::newRow("traceroute plot") << int(ToolContext::Trace) << "trace"
                                     << "hopPlot";
    QTest::newRow("Wi-Fi channel chart") << int(ToolContext::Wifi) << "wifi"
                                         << "wifiPlot";
    QTest::newRow("Wi-Fi signal history") << int(ToolContext::Wifi) << "wifi"
                                          << "signalPlot";
    QTest::newRow("neighbour graph") << int(ToolContext::Discover) << "discover"
                                     << "neighborGraph";
}

void ImageExportTest::savedThroughMenuAndDialog() {
    QFETCH(int, kind);
    QFETCH(QString, page);
    QFETCH(QString, plot);
    openPage(ToolContext::Kind(kind), page.toLatin1().constData());
    if (QTest::currentTestFailed()) return;
    ToolContext* context = tabs->contextAt(0);

    // Results to draw.
    QString title = context->exportTitle();
    switch (ToolContext::Kind(kind)) {
    case ToolContext::Ping:
    case ToolContext::Trace:
        context->setProperty("target", QStringLiteral("192.0.2.1"));
        QMetaObject::invokeMethod(context, "start");
        QVERIFY(QTest::qWaitFor(
            [&] {
                const char* rows = kind == ToolContext::Ping ? "results" : "hops";
                return context->property(rows).value<QObject*>()->property("count").toInt() >= 2;
            },
            10000));
        QMetaObject::invokeMethod(context, "stop");
        title = context->exportTitle();
        break;
    case ToolContext::Wifi: {
        auto* wifi = qobject_cast<corvane::app::WifiContext*>(context);
        wifi->setContinuous(false);
        wifi->start();
        QVERIFY(QTest::qWaitFor([&] { return !wifi->running() && wifi->hasResults(); }, 10000));
        // A second scan gives the signal history a span of time.
        wifi->handleEvent(corvane::engine::WifiWatchEvent(
            corvane::engine::WifiScanFinished{wifiScan(1700000010000LL, -58)}));
        if (plot == QStringLiteral("signalPlot")) {
            QTest::mouseClick(window.get(), Qt::LeftButton, {},
                              item("historyButton")->mapToScene(QPointF(10, 10)).toPoint());
            QTRY_VERIFY(item("signalPlot")->isVisible());
            title = wifi->exportTitle() + QStringLiteral(" \u00b7 ") + wifi->selectedText();
        } else {
            title = wifi->exportTitle() + QStringLiteral(" \u00b7 Channels");
        }
        break;
    }
    case ToolContext::Discover: {
        auto* discover = qobject_cast<corvane::app::DiscoverContext*>(context);
        discover->setRanges(QStringLiteral("198.51.100.0/29"));
        discover->setIpv6(false);
        discover->setWatch(false);
        discover->setReverseDns(false);
        discover->setLanNames(false);
        discover->start();
        QVERIFY(QTest::qWaitFor([&] { return !discover->running(); }, 10000));
        QCOMPARE(discover->results()->count(), 5);
        title = discover->exportTitle();
        break;
    }
    default:
        QFAIL("no such page");
    }
    QQuickItem* plotItem = item(plot.toLatin1().constData());
    window->grabWindow(); // lays the page out with its results

    // The image entry of the menu that a right click on the plot opens.
    QTest::mouseClick(
        window.get(), Qt::RightButton, {},
        plotItem->mapToScene(QPointF(plotItem->width() / 2, plotItem->height() / 2)).toPoint());
    auto* menu = window->findChild<QObject*>(QStringLiteral("resultsMenu"));
    QTRY_VERIFY(menu->property("opened").toBool());
    QQuickItem* entry = item("exportImageMenuItem");
    QTRY_VERIFY(entry->isVisible() && entry->width() > 0);
    QTRY_VERIFY(entry->isEnabled());
    QTest::mouseClick(
        window.get(), Qt::LeftButton, {},
        entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());

    QObject* dialog = item<QObject>("exportDialog");
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QString file = dialog->property("selectedFile").toUrl().toLocalFile();
    QVERIFY2(file.endsWith(QStringLiteral(".png")), qPrintable(file));
    QFile::remove(file);
    QQuickItem* save = nullptr;
    QTRY_VERIFY((save = saveButton(window->contentItem())) != nullptr && save->width() > 0);
    engine.collectGarbage();
    QCoreApplication::processEvents();
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint());
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QObject* failure = dialog->property("failureDialog").value<QObject*>();
    QVERIFY2(!failure->property("visible").toBool(),
             qPrintable(failure->property("errorText").toString()));

    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage saved = reader.read();
    QVERIFY2(!saved.isNull(), qPrintable(reader.errorString()));
    corvane::app::ImageSnapshot* expected = nullptr;
    QVERIFY(QMetaObject::invokeMethod(plotItem, "snapshot",
                                      Q_RETURN_ARG(corvane::app::ImageSnapshot*, expected),
                                      Q_ARG(QString, title)));
    std::unique_ptr<corvane::app::ImageSnapshot> owned(expected);
    QVERIFY(owned);
    QCOMPARE(saved.size(), owned->image().size());
    QFile::remove(file);
}

QTEST_MAIN(ImageExportTest)
#include "image_export_test.moc"
