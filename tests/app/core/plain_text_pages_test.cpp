// Every tool's page in the program's own window, its results full of hostile
// names from fake backends (markup and Unicode's direction controls): each
// text item that can show them (Text, Label, TextEdit, TextArea, the shared
// tool tip, menus, dialogs) reads plain text, and no text item, role of a
// model or copy holds a direction control that is not written out.
// Only the two styled texts may read markup, and they escape what they embed.
#include "app/connections/connections_context.h"
#include "app/core/shared_engine.h"
#include "app/core/target_history.h"
#include "app/core/tool_tab_model.h"
#include "app/core/window_manager.h"
#include "app/diagnosis/diagnose_context.h"
#include "app/discovery/discover_context.h"
#include "app/dns/dns_context.h"
#include "app/whois/whois_context.h"

#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace corvane;
using namespace corvane::app;

namespace {

constexpr const char* kBold = "<b>bold</b>";
constexpr const char* kImage = "<img src='file:///nonexistent/pixel.png' width='200' height='40'>";

// Each of Unicode's direction controls: the override turns "gpj.exe" into
// "exe.jpg", and each one reorders what follows it.
constexpr const char* kTurn = "\u202Egpj.exe\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069"
                              "\u200E\u200F\u061C";

std::string markup(const char* what) {
    return std::string(kBold) + what + kTurn + kImage;
}

bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// Any text a role may give: a string, or lists and maps of them.
bool holdsDirectionControl(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return std::any_of(value.toString().cbegin(), value.toString().cend(), isDirectionControl);
    if (value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString) {
        const QVariantList list = value.toList();
        if (!list.isEmpty() || value.typeId() == QMetaType::QVariantList ||
            value.typeId() == QMetaType::QStringList)
            return std::any_of(list.cbegin(), list.cend(), holdsDirectionControl);
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        return std::any_of(map.cbegin(), map.cend(), holdsDirectionControl);
    }
    return false;
}

// The models a context offers, as properties of its own or of the objects it offers.
void collectModels(QObject* object, int depth, QSet<QObject*>& seen,
                   QList<QAbstractItemModel*>& models) {
    if (!object || seen.contains(object) || depth > 2) return;
    seen.insert(object);
    if (auto* model = qobject_cast<QAbstractItemModel*>(object)) models.append(model);
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!(property.metaType().flags() & QMetaType::PointerToQObject)) continue;
        collectModels(property.read(object).value<QObject*>(), depth + 1, seen, models);
    }
}

// Text, Label, TextEdit and TextArea have a textFormat; TextInput and
// TextField are always plain.
bool hasTextFormat(const QObject* object) {
    const QMetaObject* meta = object->metaObject();
    return meta->indexOfProperty("textFormat") >= 0 && meta->indexOfProperty("text") >= 0;
}

// The text items below `object`: visual children, object children (menus,
// their entries, dialogs and other popups, open or closed) and each popup's
// frame.
void collect(QObject* object, QSet<QObject*>& seen, QList<QObject*>& texts) {
    if (!object || seen.contains(object)) return;
    seen.insert(object);
    if (hasTextFormat(object)) texts.append(object);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems())
            collect(child, seen, texts);
    }
    for (QObject* child : object->children()) {
        // An item outside the tree that is no popup's frame is one that a
        // style's own replaced (a base control's header): never shown.
        auto* item = qobject_cast<QQuickItem*>(child);
        if (item && !item->parentItem() && !item->inherits("QQuickPopupItem")) continue;
        collect(child, seen, texts);
    }
    if (object->inherits("QQuickPopup")) {
        for (const char* part : {"contentItem", "background", "header", "footer"}) {
            auto* item = object->property(part).value<QQuickItem*>();
            collect(item, seen, texts);
            if (item) collect(item->parentItem(), seen, texts);
        }
    }
}

QString describe(QObject* object) {
    QStringList chain;
    for (QObject* at = object; at; at = at->parent()) {
        if (!at->objectName().isEmpty()) chain.prepend(at->objectName());
        if (chain.size() == 3) break;
    }
    return QStringLiteral("%1 %2 (format %3): \"%4\"")
        .arg(QString::fromLatin1(object->metaObject()->className()), chain.join('/'))
        .arg(object->property("textFormat").toInt())
        .arg(object->property("text").toString().left(80));
}

net::NetworkInterface markupInterface() {
    net::NetworkInterface interface;
    interface.index = 2;
    interface.name = markup("eth");
    interface.displayName = markup("Ethernet");
    interface.type = net::NetworkInterface::Type::Ethernet;
    interface.up = true;
    interface.mtu = 1500;
    net::InterfaceAddress own;
    own.address = *proto::IpAddress::parse("192.0.2.7");
    own.prefixLength = 24;
    interface.addresses = {own};
    interface.dnsServers = {*proto::IpAddress::parse("192.0.2.53")};
    interface.dnsSuffix = markup("suffix");
    interface.dnsSearchList = {markup("search")};
    return interface;
}

} // namespace

class PlainTextPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTextItemIsPlain_data();
    void everyTextItemIsPlain();
    void directionControlsAreWrittenOut_data() { everyTextItemIsPlain_data(); }
    void directionControlsAreWrittenOut();

private:
    void feed();
    // Opens the row's tool on its fed results, lays the page out with its
    // suggestions open and the shared tool tip shown; null on failure.
    ToolContext* openFed(int kind, const QString& target, int& tab);
    // The window's text items and the shared tool tip's.
    QList<QObject*> textItems();

    test::FakeBackends m_fakes;
    QQmlEngine* m_engine = nullptr;
    WindowManager* m_manager = nullptr;
    QQuickWindow* m_window = nullptr;
    ToolTabModel* m_tabs = nullptr;
    QObject* m_sharedTip = nullptr;
};

void PlainTextPagesTest::initTestCase() {
    feed();
    corvane::test::installFakes(m_fakes);
    TargetHistory::instance()->add(QString::fromStdString(markup("history")));

    m_engine = new QQmlEngine;
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_manager = new WindowManager(m_engine);
    m_window = m_manager->openWindow();
    QVERIFY(m_window);
    m_window->setGeometry(0, 0, 1100, 760);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_tabs = WindowManager::tabModelOf(m_window);
    QVERIFY(m_tabs);
}

void PlainTextPagesTest::cleanupTestCase() {
    delete m_manager;
    delete m_engine;
}

// Every backend answers with markup wherever a name or a text comes from outside.
void PlainTextPagesTest::feed() {
    const auto address = *proto::IpAddress::parse("192.0.2.1");
    m_fakes.probe->resolves.returns({address, net::ResolveResult::Status::Ok, {}});
    m_fakes.probe->reverseNames.returns(markup("reverse"));
    net::ProbeResult reply;
    reply.kind = net::ProbeResult::Kind::Reply;
    reply.responder = address;
    reply.roundTripMs = 1.5;
    m_fakes.probe->echoes.answerAll(reply);
    net::ConnectResult open;
    open.kind = net::ConnectResult::Kind::Open;
    m_fakes.connect->connects.answerAll(open);

    net::SocketEntry socket;
    socket.localAddress = *proto::IpAddress::parse("192.0.2.7");
    socket.localPort = 40000;
    socket.remoteAddress = address;
    socket.remotePort = 443;
    socket.state = net::SocketEntry::State::Established;
    socket.pid = 77;
    socket.processName = markup("process");
    socket.processPath = markup("/usr/bin/");
    m_fakes.socketTable->table.returns(net::SocketTable{{socket}, {}});

    m_fakes.interface->interfaceList.returns({markupInterface()});
    m_fakes.interface->host.returns({markup("host"), markup("domain")});
    m_fakes.interface->routeTable.returns({});

    net::WifiAdapter adapter;
    adapter.id = "wlan0";
    adapter.name = markup("adapter");
    adapter.powerOn = true;
    m_fakes.wifi->adapterList.returns({0, {adapter}, {}, 0});
    net::WifiSnapshot snapshot;
    snapshot.status = net::WifiSnapshot::Status::Ok;
    snapshot.adapters = {adapter};
    net::WifiAccessPoint point;
    point.adapterId = adapter.id;
    const std::string ssid = markup("ssid");
    point.ssid.assign(ssid.begin(), ssid.end());
    point.bssid = proto::MacAddress{{0x02, 0, 0, 0, 0, 1}};
    point.rssi = -50;
    point.frequency = 2412;
    point.channel = 1;
    point.security = markup("security");
    point.phy = markup("phy");
    snapshot.accessPoints = {point};
    m_fakes.wifi->scans.returns(snapshot);

    net::Neighbor neighbor;
    neighbor.address = *proto::IpAddress::parse("192.0.2.9");
    neighbor.mac = proto::MacAddress{{0x02, 0, 0, 0, 0, 9}};
    neighbor.interfaceIndex = 2;
    m_fakes.neighbor->neighborTable.returns({neighbor});

    net::WhoisResult whois;
    whois.status = net::WhoisResult::Status::Ok;
    whois.text = markup("whois") + "\r\n";
    m_fakes.whois->queries.answerAll(whois);
}

void PlainTextPagesTest::everyTextItemIsPlain_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");

    const QString host = QStringLiteral("host.example");
    QTest::newRow("start page") << int(ToolContext::NewTab) << QString();
    QTest::newRow("ping") << int(ToolContext::Ping) << host;
    QTest::newRow("ping, markup typed") << int(ToolContext::Ping) << QString(kBold);
    QTest::newRow("traceroute") << int(ToolContext::Trace) << host;
    QTest::newRow("path mtu") << int(ToolContext::PathMtu) << host;
    QTest::newRow("port scan") << int(ToolContext::PortScan) << host;
    QTest::newRow("dns") << int(ToolContext::Dns) << host;
    QTest::newRow("whois") << int(ToolContext::Whois) << host;
    QTest::newRow("whois, markup typed") << int(ToolContext::Whois) << QString(kImage);
    QTest::newRow("diagnosis") << int(ToolContext::Diagnose) << host;
    QTest::newRow("discovery") << int(ToolContext::Discover) << QString();
    QTest::newRow("interfaces") << int(ToolContext::Interfaces) << host;
    QTest::newRow("connections") << int(ToolContext::Connections) << QString();
    QTest::newRow("wi-fi") << int(ToolContext::Wifi) << QString();
}

ToolContext* PlainTextPagesTest::openFed(int kind, const QString& target, int& tab) {
    QVariantMap settings;
    if (!target.isEmpty()) {
        for (const char* key : {"target", "name", "outsideHost", "routeTarget"})
            settings.insert(QString::fromLatin1(key), target);
    }
    tab = kind == ToolContext::NewTab
              ? m_tabs->openTool(ToolContext::NewTab)
              : m_tabs->openToolWith(ToolContext::Kind(kind), settings, true);
    if (tab < 0) return nullptr;
    ToolContext* context = m_tabs->contextAt(tab);
    if (!context) return nullptr;

    // The records of a lookup come in through the model: a real lookup
    // needs a server (the page test runs one).
    if (auto* dns = qobject_cast<DnsContext*>(context)) {
        DnsRecordModel::Record record;
        record.type = proto::DnsType::TXT;
        record.name = QString::fromStdString(markup("owner"));
        record.dnsClass = QStringLiteral("IN");
        record.typeName = QStringLiteral("TXT");
        record.value = QString::fromStdString(markup("data"));
        DnsRecordModel::Record malformed = record;
        malformed.malformed = true;
        malformed.zone = QString::fromStdString(markup("zone"));
        dns->records()->setRecords({record, malformed});
    }
    if (auto* discovery = qobject_cast<DiscoverContext*>(context)) {
        NeighborModel* machines = discovery->results();
        machines->setInterfaces({markupInterface()});
        engine::NeighborSighting sighting;
        sighting.address = *proto::IpAddress::parse("192.0.2.9");
        sighting.mac = proto::MacAddress{{0x02, 0, 0, 0, 0, 9}};
        sighting.interfaceIndex = 2;
        machines->addSightings({sighting});
        machines->setName(sighting.address, QString::fromStdString(markup("reverse")));
        machines->setLanName(sighting.address, engine::LanNameProtocol::Mdns,
                             QString::fromStdString(markup("mdns")),
                             QString::fromStdString(markup("group")));
        machines->setServices(sighting.address, {{markup("_svc") + "._tcp", markup("Inst")}});
    }
    if (auto* whois = qobject_cast<WhoisContext*>(context)) {
        if (!QTest::qWaitFor([whois] {
                return !whois->responseText().isEmpty() || !whois->targetError().isEmpty();
            }))
            return nullptr;
    }

    // Let the answers arrive and the page lay them out.
    QTest::qWait(400);
    if (!QTest::qWaitForWindowExposed(m_window)) return nullptr;
    // The target field's suggestions are made only while the list is open:
    // open it on the page in view, so the history's entries are walked too.
    m_tabs->setCurrentIndex(tab);
    const std::function<void(QQuickItem*)> suggest = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->objectName() == QLatin1String("targetField"))
            QMetaObject::invokeMethod(item, "suggest", Q_ARG(bool, true));
        for (QQuickItem* child : item->childItems())
            suggest(child);
    };
    suggest(m_window->contentItem());
    QTest::qWait(100);

    // The shared tool tip of ToolTip.text, shown once on this page.
    QQmlComponent probe(m_engine);
    probe.setData("import QtQuick\nimport QtQuick.Controls\n"
                  "Item { property var tip: ToolTip.toolTip }",
                  QUrl());
    std::unique_ptr<QObject> holder(probe.create(qmlContext(m_window)));
    if (!holder) return nullptr;
    m_sharedTip = holder->property("tip").value<QObject*>();
    if (!m_sharedTip) return nullptr;
    QMetaObject::invokeMethod(m_sharedTip, "show", Q_ARG(QString, QString::fromLatin1(kBold)),
                              Q_ARG(int, -1));
    // Rows beyond the view are made between frames; on a busy machine some
    // are still half made here, their bindings (the text format among them)
    // not yet set. Walk them once they are whole.
    if (!QTest::qWaitFor(
            [&] { return m_engine->incubationController()->incubatingObjectCount() == 0; }, 10000))
        return nullptr;
    return context;
}

QList<QObject*> PlainTextPagesTest::textItems() {
    QSet<QObject*> seen;
    QList<QObject*> texts;
    collect(m_window->contentItem(), seen, texts);
    collect(m_window, seen, texts);
    collect(m_sharedTip, seen, texts);
    return texts;
}

void PlainTextPagesTest::everyTextItemIsPlain() {
    QFETCH(int, kind);
    QFETCH(QString, target);
    int tab = -1;
    QVERIFY(openFed(kind, target, tab));
    const QList<QObject*> texts = textItems();
    QVERIFY(texts.size() > 10);

    int showingMarkup = 0;
    for (QObject* text : texts)
        showingMarkup += text->property("text").toString().contains(QLatin1String(kBold));
    // Besides the tool tip, the page itself shows some of what was fed in.
    if (kind != ToolContext::NewTab) QVERIFY2(showingMarkup > 1, "no markup reached the page");

    QStringList styled;
    for (QObject* text : texts) {
        const int format = text->property("textFormat").toInt();
        if (format == Qt::PlainText) continue;
        // The About notice and the Wi-Fi error escape what they embed; their own tests show it.
        const QString name = text->objectName();
        if (name == QLatin1String("qtNotice") || name == QLatin1String("errorLabel")) continue;
        styled.append(describe(text));
    }
    for (const QString& line : styled)
        qWarning("not plain: %s", qPrintable(line));
    QVERIFY2(styled.isEmpty(),
             qPrintable(QStringLiteral("%1 text items read markup").arg(styled.size())));
    m_tabs->closeTab(tab);
}

// What the window shows, each role of each model (tips and captions among
// them) and what a copy puts on the clipboard: the direction controls of the
// fed names written out. The exports keep them as they came.
void PlainTextPagesTest::directionControlsAreWrittenOut() {
    QFETCH(int, kind);
    QFETCH(QString, target);
    int tab = -1;
    ToolContext* context = openFed(kind, target, tab);
    QVERIFY(context);
    QStringList turned;
    for (QObject* text : textItems()) {
        if (holdsDirectionControl(text->property("text"))) turned.append(describe(text));
    }

    QSet<QObject*> seen;
    QList<QAbstractItemModel*> models;
    collectModels(context, 0, seen, models);
    int rows = 0;
    for (QAbstractItemModel* model : std::as_const(models)) {
        const QHash<int, QByteArray> roles = model->roleNames();
        for (int row = 0; row < model->rowCount(); ++row, ++rows) {
            for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
                const QVariant value = model->data(model->index(row, 0), role.key());
                if (holdsDirectionControl(value))
                    turned.append(
                        QStringLiteral("%1 row %2 role %3: \"%4\"")
                            .arg(QString::fromLatin1(model->metaObject()->className()))
                            .arg(row)
                            .arg(QString::fromLatin1(role.value()), value.toString().left(80)));
            }
        }
    }
    // The whois answer is one text, and a typed markup target is no host.
    if (kind != ToolContext::NewTab && kind != ToolContext::Whois && !target.startsWith('<'))
        QVERIFY2(rows > 0, "no model rows to walk");

    // Every copy of a page goes through the context's copy.
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const char* copy : {"copyResultsAsText", "copyResultsAsCsv"}) {
        clipboard->clear();
        QMetaObject::invokeMethod(context, copy);
        if (holdsDirectionControl(clipboard->text()))
            turned.append(QStringLiteral("%1: \"%2\"")
                              .arg(QString::fromLatin1(copy), clipboard->text().left(80)));
    }
    for (const QString& line : std::as_const(turned))
        qWarning("direction control shown: %s", qPrintable(line));
    QVERIFY2(turned.isEmpty(),
             qPrintable(QStringLiteral("%1 places show direction controls").arg(turned.size())));

    // The export keeps the names as they came.
    if (kind == ToolContext::Connections || kind == ToolContext::Trace) {
        const QString exported = context->resultsText();
        QVERIFY2(exported.contains(QStringLiteral("\u202Egpj.exe")),
                 qPrintable(exported.left(400)));
    }
    m_tabs->closeTab(tab);
}

QTEST_MAIN(PlainTextPagesTest)
#include "plain_text_pages_test.moc"
