// The Connections page's socket list across reads on a scripted socket table:
// with the list scrolled and a socket picked, a read that inserts, removes or
// changes other rows leaves the picked socket at the same place on screen,
// still picked; the pointer over a row shows that socket's details.
#include "app/connections/connections_context.h"
#include "app/core/shared_engine.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

using corvane::app::ConnectionsContext;
using corvane::net::SocketEntry;
using corvane::net::SocketTable;
using corvane::proto::IpAddress;
using State = SocketEntry::State;

namespace {

const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property ConnectionsContext connectionsContext
    width: 1100
    height: 600
    visible: true
    ConnectionsPage { anchors.fill: parent; context: connectionsContext }
}
)";

// Sorted by remote address (the default), the sockets to 203.0.113.<n>
// stand in the order of n; 198.51.100.<n> ones come before all of them.
SocketEntry tcp(const char* network, int host, State state = State::Established) {
    SocketEntry e;
    e.localAddress = *IpAddress::parse("10.0.0.1");
    e.localPort = quint16(40000 + host + (network[0] == '1' ? 1000 : 0));
    e.remoteAddress =
        *IpAddress::parse(QStringLiteral("%1.%2").arg(network).arg(host).toStdString());
    e.remotePort = 443;
    e.state = state;
    return e;
}

std::vector<SocketEntry> baseTable() {
    std::vector<SocketEntry> sockets;
    for (int host = 1; host <= 240; ++host)
        sockets.push_back(tcp("203.0.113", host));
    return sockets;
}

using Change = std::function<void(std::vector<SocketEntry>&)>;

// Removes the sockets to 203.0.113.<host> for each host given.
void removeHosts(std::vector<SocketEntry>& sockets, std::initializer_list<int> hosts) {
    for (int host : hosts)
        std::erase_if(sockets, [&](const SocketEntry& e) {
            return e.remoteAddress->bytes[0] == 203 && e.remoteAddress->bytes[3] == host;
        });
}

} // namespace

Q_DECLARE_METATYPE(Change)

class SocketListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickedRowStaysPut_data();
    void pickedRowStaysPut();
    void headingsAreNeverCut_data();
    void headingsAreNeverCut();
    void rowTipShowsItsSocket();
    void openRowsAreTinted();
    void rowsAreFewItems();
    void manyRowsAreMadeBetweenFrames();

private:
    void script(std::vector<SocketEntry> sockets) {
        fakes.socketTable->table.returns(SocketTable{std::move(sockets), {}});
    }
    QQuickItem* view() const {
        return window->findChild<QQuickItem*>(QStringLiteral("socketListView"));
    }
    QQuickItem* rowItem(int index) const {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(view(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(int, index));
        return found;
    }
    QQuickItem* rowOfKey(const QString& key) const { return rowItem(context->model().rowOf(key)); }
    QString pickedKey() const {
        return window->findChild<QObject*>(QStringLiteral("connectionsPage"))
            ->property("selectedKey")
            .toString();
    }
    // The picked row wears the selection in its own colour: a row of the
    // same phase that is not picked has another.
    static bool marked(QQuickItem* row) {
        const QVariantList plain =
            row->property("look").value<QObject*>()->property("rowColors").toList();
        const int phase = row->property("phase").toInt();
        return row->property("color").value<QColor>() != plain.value(phase).value<QColor>();
    }

    corvane::test::FakeBackends fakes;
    QQmlEngine engine;
    std::unique_ptr<ConnectionsContext> context;
    std::unique_ptr<QQuickWindow> window;
};

void SocketListTest::initTestCase() {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    corvane::test::installFakes(fakes);
}

void SocketListTest::init() {
    script(baseTable());
    context = std::make_unique<ConnectionsContext>(QStringLiteral("Connections"), nullptr);
    context->setReverseDns(false);
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("connectionsContext"), QVariant::fromValue(context.get())}});
    QVERIFY2(made, qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(made));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(context->model().count(), 240);
}

void SocketListTest::cleanup() {
    window.reset();
    context.reset();
}

void SocketListTest::pickedRowStaysPut_data() {
    QTest::addColumn<Change>("change");
    // The list is scrolled so that 203.0.113.120 is picked in the middle of
    // the view; about 110 to 130 are in view.
    QTest::newRow("inserts above the view and in it") << Change([](auto& sockets) {
        for (int host = 1; host <= 30; ++host)
            sockets.push_back(tcp("198.51.100", host));
        sockets.push_back(tcp("203.0.113", 250));
        // 203.0.113.115 and .118 have twins now: new rows in view above.
        sockets.push_back(tcp("203.0.113", 115));
        sockets.push_back(tcp("203.0.113", 118, State::TimeWait));
    });
    QTest::newRow("removals above, in view and below") << Change([](auto& sockets) {
        removeHosts(sockets, {1, 2, 3, 50, 51, 110, 111, 112, 116, 119, 121, 125, 200, 240});
    });
    QTest::newRow("in-place changes") << Change([](auto& sockets) {
        for (SocketEntry& e : sockets) {
            const int host = e.remoteAddress->bytes[3];
            if (host % 3 == 0) e.state = State::CloseWait;
            if (host % 5 == 0) e.pid = 4242;
        }
    });
    QTest::newRow("all at once") << Change([](auto& sockets) {
        removeHosts(sockets, {4, 5, 117, 119, 122, 239});
        for (SocketEntry& e : sockets)
            if (e.remoteAddress->bytes[3] % 2 == 0) e.state = State::FinWait1;
        for (int host = 1; host <= 12; ++host)
            sockets.push_back(tcp("198.51.100", host, State::SynSent));
        sockets.push_back(tcp("203.0.113", 113));
    });
}

void SocketListTest::pickedRowStaysPut() {
    QFETCH(Change, change);
    const QString key = QStringLiteral("tcp|10.0.0.1|40120|203.0.113.120|443");
    const int picked = context->model().rowOf(key);
    QCOMPARE(picked, 119);
    QMetaObject::invokeMethod(view(), "positionViewAtIndex", Q_ARG(int, picked),
                              Q_ARG(int, 1 /* ListView.Center */));
    QVERIFY(QTest::qWaitFor([&] { return rowItem(picked) != nullptr; }));
    QQuickItem* row = rowItem(picked);
    const QPointF centre = row->mapToScene(QPointF(40, row->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(pickedKey(), key);
    QVERIFY(marked(row));
    const qreal before = row->mapToScene(QPointF()).y();

    // A resume reads at once: the next read brings the changed table.
    context->setPaused(true);
    std::vector<SocketEntry> sockets = baseTable();
    change(sockets);
    script(sockets);
    const QDateTime last = context->readTime();
    context->setPaused(false);
    QTRY_VERIFY(context->readTime() > last);
    QCOMPARE(context->model().count(), int(sockets.size()));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50); // a frame, for the list's layout to settle

    row = rowOfKey(key);
    QVERIFY(row);
    QCOMPARE(row->mapToScene(QPointF()).y(), before);
    QCOMPARE(pickedKey(), key);
    QVERIFY(marked(row));
}

void SocketListTest::headingsAreNeverCut_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QString();
    // German headings are longer than the values below them.
    QTest::newRow("German") << QStringLiteral("de");
}

// However narrow the window, each heading is shown whole: the list scrolls.
void SocketListTest::headingsAreNeverCut() {
    QFETCH(QString, language);
    QTranslator translator;
    if (!language.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/corvane_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
        engine.retranslate();
    }
    window->setWidth(560);
    QObject* columns = window->findChild<QObject*>(QStringLiteral("socketColumnSizes"));
    QVERIFY(columns);
    QTRY_VERIFY(columns->property("availableWidth").toDouble() < 700);
    const QStringList heads = {"protocolHead",  "processHead",       "localAddressHead",
                               "localPortHead", "remoteAddressHead", "remotePortHead",
                               "stateHead",     "sinceHead"};
    for (const QString& name : heads) {
        auto* head = window->findChild<QQuickItem*>(name);
        QVERIFY2(head, qPrintable(name));
        QTRY_VERIFY2(!head->property("truncated").toBool(),
                     qPrintable(name + ": " + head->property("text").toString()));
    }
    QCoreApplication::removeTranslator(&translator);
}

// The tip that the rows share, made by the engine on first use.
QObject* sharedToolTip(QQmlEngine& engine) {
    for (QObject* object : engine.findChildren<QObject*>())
        if (object->inherits("QQuickToolTip")) return object;
    return nullptr;
}

// Resting on a row, the pointer brings up the details of that row's socket
// over the row; on the next row, that one's.
void SocketListTest::rowTipShowsItsSocket() {
    for (const int index : {3, 4}) {
        QQuickItem* row = rowItem(index);
        QVERIFY(row);
        const QPoint point = row->mapToScene(QPointF(200, row->height() / 2)).toPoint();
        QTest::mouseMove(window.get(), point);
        QObject* tip = nullptr;
        QTRY_VERIFY((tip = sharedToolTip(engine)) && tip->property("opened").toBool());
        QTRY_COMPARE(tip->property("text").toString(), row->property("details").toString());
        QVERIFY(!tip->property("text").toString().isEmpty());
        // Just above the row, as a row's own tip stands.
        auto* tipParent = tip->property("parent").value<QQuickItem*>();
        QVERIFY(tipParent);
        QCOMPARE(tipParent->mapToScene(QPointF()).y(), row->mapToScene(QPointF()).y());
    }
}

// An open socket's row is the list's base tinted toward green; a tint that
// failed to reach the rows would leave them in the rectangle's plain white.
void SocketListTest::openRowsAreTinted() {
    QQuickItem* frame = view()->parentItem();
    QVERIFY(frame);
    auto* palette = frame->property("palette").value<QObject*>();
    QVERIFY(palette);
    const QColor base = palette->property("base").value<QColor>();
    for (const int index : {0, 5}) {
        QQuickItem* row = rowItem(index);
        QVERIFY(row);
        const QColor color = row->property("color").value<QColor>();
        QCOMPARE(color.alpha(), 255);
        const int green = color.green() - base.green();
        QVERIFY2(green > 0 && green > color.red() - base.red() &&
                     green > color.blue() - base.blue(),
                 qPrintable(color.name() + QStringLiteral(" over ") + base.name()));
    }
}

// A row is made for every socket that comes into view, the first fill of
// a big table makes a screenful at once: a row holds its separator, its
// texts and what makes them, nothing per row that could be shared.
void SocketListTest::rowsAreFewItems() {
    QQuickItem* row = rowItem(0);
    QVERIFY(row);
    const QList<QQuickItem*> items = row->findChildren<QQuickItem*>();
    const int texts = corvane::test::textItemsIn(row);
    QCOMPARE(texts, 12);
    QCOMPARE(items.size(), texts + 3);
    QVERIFY(!marked(row));
}

// The rows that come at once (here a screenful as the page is shown again)
// get their cells only as the engine incubates, between frames, also when
// the list was hidden again before they had them; a row that scrolls into
// view afterwards has them at once.
void SocketListTest::manyRowsAreMadeBetweenFrames() {
    QQuickItem* page = window->findChild<QQuickItem*>(QStringLiteral("connectionsPage"));
    QVERIFY(page);
    page->setVisible(false);
    QTRY_COMPARE(view()->property("count").toInt(), 0);

    QQmlIncubationController betweenFrames;
    engine.setIncubationController(&betweenFrames);
    const auto restore = qScopeGuard([&] { engine.setIncubationController(nullptr); });
    int shown = 0;
    for (int showing = 0; showing < 2; ++showing) {
        if (showing > 0) {
            page->setVisible(false);
            QTRY_COMPARE(view()->property("count").toInt(), 0);
        }
        page->setVisible(true);
        QTRY_VERIFY(rowItem(0) != nullptr);
        shown = 0;
        while (QQuickItem* row = rowItem(shown)) {
            if (row->y() >= view()->property("contentY").toReal() + view()->height()) break;
            QCOMPARE(corvane::test::textItemsIn(row), 0);
            ++shown;
        }
        QVERIFY(shown > 10);
    }
    int turns = 0;
    while (betweenFrames.incubatingObjectCount() > 0 && turns < 10000) {
        betweenFrames.incubateFor(1);
        ++turns;
    }
    QVERIFY(turns > 1);
    for (int index = 0; index < shown; ++index)
        QCOMPARE(corvane::test::textItemsIn(rowItem(index)), 12);

    QMetaObject::invokeMethod(view(), "positionViewAtIndex", Q_ARG(int, 200),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    QQuickItem* later = rowItem(200);
    QVERIFY(later);
    QCOMPARE(corvane::test::textItemsIn(later), 12);
}

QTEST_MAIN(SocketListTest)
#include "socket_list_test.moc"
