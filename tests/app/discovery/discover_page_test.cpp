// The Net Discovery page with machines in it, found through scripted engine
// backends: picking a machine in the graph and in the list, zooming with the
// wheel about the pointer, dragging the zoomed graph, and the right-click menu
// on a machine with its copies, wake-up and tool hand-offs.
//
// CORVANE_TEST_SHOTS=DIR saves the window with the machines as DIR/discover-page.png.

#include "app/core/shared_engine.h"
#include "app/core/tool_tab_model.h"
#include "app/discovery/discover_context.h"
#include "app/discovery/neighbor_graph.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/quick_items.h"
#include "tests/support/test_lan.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <map>
#include <memory>
#include <mutex>

using corvane::app::DiscoverContext;
using corvane::app::NeighborGraph;
using corvane::app::NeighborModel;
using corvane::app::ToolContext;
using corvane::test::entry;
using corvane::test::macOf;

namespace {

const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property DiscoverContext discoverContext
    width: 1100
    height: 760
    visible: true
    DiscoverPage { anchors.fill: parent; context: discoverContext }
}
)";

// eth0: 198.51.100.1/29, this computer; machines at .2 to .6, .6 the router.
std::vector<corvane::net::NetworkInterface> lab() {
    corvane::net::NetworkInterface eth0 = corvane::test::ethernet({entry("198.51.100.1", 29)});
    eth0.index = 2;
    eth0.name = "eth0";
    eth0.mac = macOf("02:00:00:00:00:01");
    return {eth0};
}

} // namespace

class DiscoverPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickInGraphAndList();
    void zoomAboutPointerAndDrag();
    void machineMenu();
    void namesAreShownWhole();
    void rowsLayOutOnlyWhatTheyShow();
    void rowsShownAgainAreMadeBetweenFrames();

private:
    template <typename T = QQuickItem> T* item(const char* name) const {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no item %s", name);
        return found;
    }
    NeighborGraph* graph() const { return item<NeighborGraph>("neighborGraph"); }
    QString selectedKey() const { return item("discoverPage")->property("selectedKey").toString(); }
    QPoint sceneOf(int row) const {
        return graph()->mapToScene(graph()->positionOf(row)).toPoint();
    }
    QQuickItem* listRow(int index) const {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(item("neighborListView"), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, index));
        return found;
    }
    // The tint over a list row shows while its machine is the picked one.
    bool rowTinted(int index) const {
        QQuickItem* row = listRow(index);
        if (!row) return false;
        // The picked row wears the selection in its own colour, neither of
        // the plain rows' two.
        auto* palette =
            item("neighborListView")->parentItem()->property("palette").value<QObject*>();
        const QColor color = row->property("color").value<QColor>();
        return palette && color != palette->property("base").value<QColor>() &&
               color != palette->property("alternateBase").value<QColor>();
    }
    void wheel(QPoint at, int delta) {
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window.get(), &event);
    }
    QObject* menu() const { return window->findChild<QObject*>(QStringLiteral("resultsMenu")); }
    void clickMenuItem(const char* name) {
        auto* entry = item(name);
        QVERIFY(QTest::qWaitFor([&] { return entry->isVisible() && entry->width() > 0; }));
        QVERIFY2(entry->isEnabled(), name);
        QTest::mouseClick(
            window.get(), Qt::LeftButton, {},
            entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
    }
    void rightClickMachine(int row) {
        QTest::mouseClick(window.get(), Qt::RightButton, {}, sceneOf(row));
        QVERIFY(QTest::qWaitFor([&] { return menu()->property("opened").toBool(); }));
    }
    void closeMenu() {
        QMetaObject::invokeMethod(menu(), "close");
        QVERIFY(QTest::qWaitFor([&] { return !menu()->property("visible").toBool(); }));
    }

    corvane::test::FakeBackends fakes;
    std::mutex mutex;
    std::map<std::string, corvane::net::NeighborResult> hosts;
    std::vector<corvane::net::WakeRequest> wakeRequests;
    QQmlEngine engine;
    std::unique_ptr<corvane::app::ToolTabModel> tabs;
    DiscoverContext* context = nullptr;
    std::unique_ptr<QQuickWindow> window;
};

void DiscoverPageTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    corvane::test::installFakes(fakes);
    fakes.interface->interfaceList.returns(lab());
    for (int n = 2; n <= 6; ++n) {
        corvane::net::NeighborResult found;
        found.status = corvane::net::NeighborResult::Status::Found;
        found.mac = macOf(
            QStringLiteral("00:1a:2b:00:00:%1").arg(n, 2, 10, QLatin1Char('0')).toStdString());
        found.flag = n == 6;
        found.elapsedMs = 1;
        hosts["198.51.100." + std::to_string(n)] = found;
    }
    fakes.neighbor->serveHosts(mutex, hosts);
    fakes.neighbor->wakes.setScript([this](const corvane::net::WakeRequest& request) {
        std::lock_guard lock(mutex);
        wakeRequests.push_back(request);
        corvane::net::WakeResult result;
        result.sent.push_back(corvane::test::addressOf("198.51.100.7"));
        return result;
    });
    fakes.probe->reverseNames.setScript(
        [](const corvane::proto::IpAddress&) { return std::string(); });
}

void DiscoverPageTest::init() {
    tabs = std::make_unique<corvane::app::ToolTabModel>();
    context =
        qobject_cast<DiscoverContext*>(tabs->contextAt(tabs->openTool(ToolContext::Discover)));
    QVERIFY(context);
    context->setRanges(QStringLiteral("198.51.100.0/29"));
    context->setIpv6(false);
    context->setWatch(false);
    context->setReverseDns(false);
    context->setLanNames(false);

    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("discoverContext"), QVariant::fromValue(context)}});
    QVERIFY2(made, qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(made));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    context->start();
    QVERIFY(QTest::qWaitFor([&] { return !context->running(); }, 10000));
    QCOMPARE(context->results()->count(), 5);
    QVERIFY(QTest::qWaitFor([&] { return item("neighborListView")->property("count") == 5; }));
    QVERIFY(graph()->centerVisible());
    QVERIFY(!item("nothingFoundLabel")->isVisible());
    QVERIFY(!item("startLink")->isVisible());
    // A grab renders a frame, so the page has laid out its lines after the run.
    const QImage shot = window->grabWindow();
    if (const QString dir = qEnvironmentVariable("CORVANE_TEST_SHOTS"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(QStringLiteral("discover-page.png")));
}

void DiscoverPageTest::cleanup() {
    window.reset();
    context = nullptr;
    tabs.reset();
    std::lock_guard lock(mutex);
    wakeRequests.clear();
}

void DiscoverPageTest::pickInGraphAndList() {
    NeighborModel* results = context->results();
    // A click on a machine in the graph picks it: the graph rings it, the list tints its row.
    const int row = 2;
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, sceneOf(row));
    QCOMPARE(selectedKey(), results->keyAt(row));
    QCOMPARE(graph()->selectedKey(), results->keyAt(row));
    QTRY_VERIFY(rowTinted(row));
    QVERIFY(!rowTinted(0));

    // A click on a row of the list picks that machine in the graph.
    QQuickItem* first = listRow(0);
    QVERIFY(first);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      first->mapToScene(QPointF(20, first->height() / 2)).toPoint());
    QCOMPARE(selectedKey(), results->keyAt(0));
    QCOMPARE(graph()->selectedKey(), results->keyAt(0));
    QTRY_VERIFY(rowTinted(0));
    QVERIFY(!rowTinted(row));

    // A click on nothing in the graph picks nothing.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      graph()->mapToScene(QPointF(6, 6)).toPoint());
    QCOMPARE(selectedKey(), QString());
    QTRY_VERIFY(!rowTinted(0));
}

void DiscoverPageTest::zoomAboutPointerAndDrag() {
    auto* bar = item("graphHorizontalBar");
    QCOMPARE(bar->property("size").toReal(), 1.0);
    QVERIFY(!bar->isVisible());
    // A drag before any zoom moves nothing.
    const QPoint at = sceneOf(1);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at + QPoint(40, 40));
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window.get(), at + QPoint(40 + 10 * i, 40));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at + QPoint(90, 40));
    QCOMPARE(sceneOf(1), at);

    // Two wheel steps zoom 1.25 times each about the pointer: the machine under it stays put.
    const double spread = QLineF(graph()->positionOf(1), graph()->positionOf(3)).length();
    wheel(at, 120);
    wheel(at, 120);
    QCOMPARE(bar->property("size").toReal(), 1 / 1.5625);
    QVERIFY(bar->isVisible());
    QVERIFY(item("graphVerticalBar")->isVisible());
    QVERIFY((sceneOf(1) - at).manhattanLength() <= 2);
    QVERIFY(std::abs(QLineF(graph()->positionOf(1), graph()->positionOf(3)).length() -
                     1.5625 * spread) < 0.01);

    // A drag moves the graph with the pointer, as far as the view reaches.
    const QRectF before = graph()->viewRect();
    const QPoint start = at + QPoint(30, 30);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(window.get(), start + QPoint(-10 * i, -5 * i));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(-60, -30));
    const QRectF after = graph()->viewRect();
    QVERIFY2(after.x() > before.x() && after.y() > before.y(),
             qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                            .arg(before.x())
                            .arg(before.y())
                            .arg(after.x())
                            .arg(after.y())));
    const QPoint moved = sceneOf(1) - at;
    QVERIFY2(moved.x() < 0 && moved.x() >= -61 && moved.y() < 0 && moved.y() >= -31,
             qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
    QCOMPARE(selectedKey(), QString());

    // Zooming out to the whole graph hides the bars; a double click resets a zoom.
    wheel(at, -240);
    QCOMPARE(bar->property("size").toReal(), 1.0);
    QVERIFY(!bar->isVisible());
    wheel(at, 120);
    QVERIFY(bar->property("size").toReal() < 1);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {},
                       graph()->mapToScene(QPointF(6, 6)).toPoint());
    QTRY_COMPARE(bar->property("size").toReal(), 1.0);
    QCOMPARE(graph()->viewRect(), QRectF(0, 0, 1, 1));
}

void DiscoverPageTest::machineMenu() {
    NeighborModel* results = context->results();
    const int router = 0; // routers come first
    QVERIFY(results->index(router).data(NeighborModel::RouterRole).toBool());
    const int host = 3;
    const QString target = results->targetAt(host);
    QVERIFY(target.startsWith(QStringLiteral("198.51.100.")));

    rightClickMachine(host);
    QCOMPARE(menu()->property("addressText").toString(), results->addressText(host));
    QCOMPARE(menu()->property("rowText").toString(), results->rowText(host));
    QCOMPARE(menu()->property("cellText").toString(), QString());
    QVERIFY(!item("copyCellMenuItem")->isEnabled());
    QVERIFY(item("exportImageMenuItem")->isEnabled());
    clickMenuItem("copyAddressMenuItem");
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), results->addressText(host));
    QTRY_VERIFY(!menu()->property("visible").toBool());

    rightClickMachine(host);
    clickMenuItem("copyRowMenuItem");
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), results->rowText(host));

    // The actions name the machine's address and hand it to the tool in a new tab.
    rightClickMachine(host);
    auto* actions = window->findChild<QObject*>(QStringLiteral("actionsMenu"));
    QVERIFY(actions->property("enabled").toBool());
    QCOMPARE(item("pingMenuItem")->property("text").toString(),
             context->toolActionText(ToolContext::Ping, target));
    QVERIFY(item("pingMenuItem")->property("text").toString().contains(target));
    QVERIFY(item("portScanMenuItem")->isEnabled());
    QVERIFY(item("pathMtuMenuItem")->isEnabled());
    QMetaObject::invokeMethod(actions, "open");
    clickMenuItem("pingMenuItem");
    QTRY_COMPARE(tabs->count(), 2);
    ToolContext* ping = tabs->contextAt(1);
    QCOMPARE(ping->kind(), ToolContext::Ping);
    QCOMPARE(ping->property("target").toString(), target);
    QMetaObject::invokeMethod(ping, "stop");
    QTRY_VERIFY(!menu()->property("visible").toBool());

    // Wake on LAN goes to the machine's MAC address; the outcome shows under the options.
    rightClickMachine(router);
    QMetaObject::invokeMethod(actions, "open");
    clickMenuItem("wakeMenuItem");
    QTRY_VERIFY(
        item("wakeLabel")->property("text").toString().contains(QStringLiteral("198.51.100.7")));
    QVERIFY(item("wakeLabel")->isVisible());
    window->grabWindow(); // lays the page out again with the new line
    {
        std::lock_guard lock(mutex);
        QCOMPARE(wakeRequests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(wakeRequests[0].mac.toString()),
                 QStringLiteral("00:1a:2b:00:00:06"));
    }
    QVERIFY(!context->wakeFailed());

    // Off the machines the menu keeps the result-wide entries only.
    QTest::mouseClick(window.get(), Qt::RightButton, {},
                      graph()->mapToScene(QPointF(6, 6)).toPoint());
    QVERIFY(QTest::qWaitFor([&] { return menu()->property("opened").toBool(); }));
    QCOMPARE(menu()->property("addressText").toString(), QString());
    QVERIFY(!item("copyAddressMenuItem")->isEnabled());
    QVERIFY(!actions->property("enabled").toBool());
    QVERIFY(item("copyTextMenuItem")->isEnabled());
    QVERIFY(item("exportImageMenuItem")->isEnabled());
    closeMenu();

    // A right click on a list row fills the cell of the column under it too.
    QQuickItem* row = listRow(host);
    QVERIFY(row);
    QTest::mouseClick(window.get(), Qt::RightButton, {},
                      row->mapToScene(QPointF(20, row->height() / 2)).toPoint());
    QVERIFY(QTest::qWaitFor([&] { return menu()->property("opened").toBool(); }));
    QCOMPARE(menu()->property("addressText").toString(), results->addressText(host));
    QCOMPARE(menu()->property("cellText").toString(), results->cellText(host, 0));
    QCOMPARE(menu()->property("columnText").toString(), results->columnText(0));
    closeMenu();
}

// A name with room to spare is shown whole: the row's layouts give whole
// pixels, and the name's width is a fraction more than its glyphs.
void DiscoverPageTest::namesAreShownWhole() {
    fakes.probe->reverseNames.setScript([](const corvane::proto::IpAddress& address) {
        return "host" + std::to_string(address.bytes[3]) + ".lab.test";
    });
    context->setReverseDns(true);
    context->start();
    QVERIFY(QTest::qWaitFor([&] { return !context->running(); }, 10000));
    NeighborModel* results = context->results();
    QVERIFY(QTest::qWaitFor([&] {
        for (int row = 0; row < results->count(); ++row)
            if (results->data(results->index(row), NeighborModel::NameRole).toString().isEmpty())
                return false;
        return true;
    }));
    for (int row = 0; row < results->count(); ++row) {
        const QString name = results->data(results->index(row), NeighborModel::NameRole).toString();
        QQuickItem* label = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            const auto items = listRow(row)->findChildren<QQuickItem*>();
            for (QQuickItem* each : items)
                if (each->property("text").toString() == name) label = each;
            return label != nullptr;
        }));
        QTRY_VERIFY2(label->width() > 0 && !label->property("truncated").toBool(),
                     qPrintable(name));
    }
    fakes.probe->reverseNames.setScript(
        [](const corvane::proto::IpAddress&) { return std::string(); });
}

// The first rows of a big sweep come at once: a row is its texts, the
// column of addresses and what holds its cells (made between frames when many
// rows come at once), with no item of its own for the selection, and a
// mark it does not show (router, changed hands, private, no address) holds
// no text to lay out.
void DiscoverPageTest::rowsLayOutOnlyWhatTheyShow() {
    for (int index = 0; index < context->results()->count(); ++index) {
        QQuickItem* row = listRow(index);
        QVERIFY(row);
        const QList<QQuickItem*> items = row->findChildren<QQuickItem*>();
        int laidOut = 0;
        for (QQuickItem* each : items) {
            if (!each->inherits("QQuickText")) {
                QVERIFY2(each->inherits("QQuickColumn") || each->inherits("QQuickRepeater") ||
                             each->inherits("QQuickLoader") ||
                             each->metaObject() == &QQuickItem::staticMetaObject,
                         each->metaObject()->className());
                continue;
            }
            const bool hasText = !each->property("text").toString().isEmpty();
            laidOut += hasText;
            QVERIFY2(each->isVisible() || !hasText, qPrintable(each->property("text").toString()));
        }
        QVERIFY(laidOut > 0);
    }
}

// Rows that come at once, as the page is shown again, get their cells as the
// engine incubates, between frames, not in the frame that made the rows.
void DiscoverPageTest::rowsShownAgainAreMadeBetweenFrames() {
    const int made = corvane::test::textItemsIn(listRow(0));
    QVERIFY(made > 0);
    QQuickItem* page = item("discoverPage");
    page->setVisible(false);
    QTRY_COMPARE(item("neighborListView")->property("count").toInt(), 0);

    QQmlIncubationController betweenFrames;
    engine.setIncubationController(&betweenFrames);
    const auto restore = qScopeGuard([&] { engine.setIncubationController(nullptr); });
    page->setVisible(true);
    QTRY_COMPARE(item("neighborListView")->property("count").toInt(), 5);
    QMetaObject::invokeMethod(item("neighborListView"), "forceLayout");
    for (int index = 0; index < 5; ++index) {
        QVERIFY(listRow(index));
        QCOMPARE(corvane::test::textItemsIn(listRow(index)), 0);
    }
    QTRY_VERIFY((betweenFrames.incubateFor(1), betweenFrames.incubatingObjectCount() == 0));
    QCOMPARE(corvane::test::textItemsIn(listRow(0)), made);
}

QTEST_MAIN(DiscoverPageTest)
#include "discover_page_test.moc"
