// The DNS Lookup page end to end over real lookups at named in a test host:
// records in type sections with unbroken stripes, right clicks on a record,
// the heading, a section heading and below the rows filling the results
// menu, Copy Value, the type box, the response block and the text view;
// records written as markup, whose images are neither fetched nor opened.
#include "app/dns/dns_context.h"
#include "tests/support/dns_server.h"
#include "tests/support/testnet.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <memory>

using corvane::app::DnsContext;
using corvane::app::DnsRecordModel;
namespace test = corvane::test;

namespace {

constexpr const char* kServer = "198.51.100.53";

const char* kZoneHead = R"($TTL 300
@          SOA   ns1 hostmaster 1 7200 900 1209600 300
@          NS    ns1
@          MX    10 mail
@          MX    20 mail2
@          MX    30 mail3
@          A     198.51.100.80
@          TXT   "v=spf1 -all"
ns1        A     198.51.100.53
www        A     203.0.113.10
www        AAAA  2001:db8::10
mail       A     203.0.113.25
)";

// Records that a text item reading markup would act on: an image from a
// listener of the test, one from a FIFO (whose open() would never return),
// a link and bold type, and a tag in a CAA record.
std::string markupRecords(quint16 port, const QString& fifo) {
    const std::string http = "http://127.0.0.1:" + std::to_string(port);
    const std::string file = QUrl::fromLocalFile(fifo).toString().toStdString();
    return "markup TXT \"<img src='" + http +
           "/pixel.png?from=txt' width='200' height='40'>\"\n"
           "markup TXT \"<img src='" +
           file +
           "'> a long enough text to be cut short at the "
           "end of the data column of the window, with a tool tip to read it whole\"\n"
           "markup TXT \"<b>bold</b> <a href='" +
           http +
           "/link'>link</a>\"\n"
           "markup CAA 0 issue \"<i>ca.example</i>\"\n";
}

const char* kWindow = R"(
import QtQuick
import corvane.style
import corvane

ApplicationWindow {
    required property DnsContext dnsContext
    width: 1016
    height: 720
    visible: true
    DnsPage { anchors.fill: parent; context: dnsContext }
}
)";

} // namespace

class DnsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void recordsInSections();
    void rightClicks();
    void typeBoxAndTextView();
    void markupIsNeitherFetchedNorOpened();
    void largeRecordShownCut();

private:
    template <typename T = QQuickItem> T* item(const char* name) const {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no item %s", name);
        return found;
    }
    QQuickItem* view() const { return item("recordListView"); }
    // A lookup's end is seen before the list has laid out its new rows, so
    // the row may come a turn or two later.
    QQuickItem* row(int index) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] {
            QMetaObject::invokeMethod(view(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found),
                                      Q_ARG(int, index));
            return found != nullptr;
        });
        return found;
    }
    // A right click at a point of the record list; the menu is open after it.
    void rightClick(QPointF at) {
        const QPoint scene = item("recordList")->mapToScene(at).toPoint();
        QTest::mouseClick(window.get(), Qt::RightButton, {}, scene);
        QVERIFY(QTest::qWaitFor([&] { return menu()->property("opened").toBool(); }));
    }
    QObject* menu() const { return window->findChild<QObject*>(QStringLiteral("resultsMenu")); }
    QString menuText(const char* name) const { return menu()->property(name).toString(); }
    void closeMenu() {
        QMetaObject::invokeMethod(menu(), "close");
        QVERIFY(QTest::qWaitFor([&] { return !menu()->property("visible").toBool(); }));
    }
    void lookUp(const QString& name) {
        context->setServer(QString::fromLatin1(kServer));
        context->setName(name);
        context->setProbeCommonNames(false);
        // Enter in the name field is the page tests' business; here the page
        // only has to show what a lookup brings.
        QVERIFY(QMetaObject::invokeMethod(context.get(), "start"));
        QVERIFY(context->running());
        QVERIFY(QTest::qWaitFor([&] { return !context->running(); }, 20000));
        QVERIFY2(context->sessionError().isEmpty(), qPrintable(context->sessionError()));
    }

    QTcpServer listener;
    QTemporaryDir folder;
    QString fifo;
    std::unique_ptr<test::TestNetwork> net;
    std::unique_ptr<test::NamedServer> named;
    QQmlEngine engine;
    std::unique_ptr<DnsContext> context;
    std::unique_ptr<QQuickWindow> window;
};

void DnsPageTest::initTestCase() {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (const std::string why = test::networkIsolationMissing(); !why.empty()) QSKIP(why.c_str());
    if (const std::string why = test::NamedServer::unavailable(); !why.empty()) QSKIP(why.c_str());
    // The listener and the FIFO stand where the records' images point.
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    QVERIFY(folder.isValid());
    fifo = folder.filePath(QStringLiteral("pixel.fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::string big = "big TXT";
    for (int i = 0; i < 200; ++i)
        big += " \"" + std::string(255, char('a' + i % 26)) + "\"";
    const std::string zone = kZoneHead + markupRecords(listener.serverPort(), fifo) + big + "\n";
    net = std::make_unique<test::TestNetwork>();
    named = test::namedOnOwnHost(*net, test::NamedConfig{kServer, {{"example", zone}}, "ns1"});
    QVERIFY(named);
}

void DnsPageTest::cleanupTestCase() {
    named.reset();
    net.reset();
}

void DnsPageTest::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    context = std::make_unique<DnsContext>(QStringLiteral("DNS Lookup"), nullptr);
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("dnsContext"), QVariant::fromValue(context.get())}});
    QVERIFY2(made, qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(made));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Enter reaches the name field only once the window is active and the
    // page has put the focus there; on a busy machine that takes a while.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(QTest::qWaitFor([&] { return window->activeFocusItem() != nullptr; }));
}

void DnsPageTest::cleanup() {
    window.reset();
    context.reset();
    QLocale::setDefault(QLocale::c());
}

void DnsPageTest::recordsInSections() {
    lookUp(QStringLiteral("example"));
    QVERIFY(item("response")->isVisible());
    QCOMPARE(item("responseCode")->property("text").toString(), context->responseCode());
    QVERIFY(context->responseOk());
    // No query in focus while all types show: no flags line.
    QCOMPARE(item("flagsLabel")->isVisible(), !context->flagsText().isEmpty());
    QVERIFY(context->records()->count() >= 7);
    QCOMPARE(item("recordList")->property("placeholderText").toString(),
             QStringLiteral("No records"));
    QVERIFY(!item("placeholder")->isVisible());

    // Stripes follow the model index across section headings.
    QColor even, odd;
    for (int i = 0; i < context->records()->count(); ++i) {
        QQuickItem* r = row(i);
        QVERIFY(r);
        const QColor colour = r->property("color").value<QColor>();
        if (i == 0) even = colour;
        if (i == 1) odd = colour;
        QCOMPARE(colour, i % 2 ? odd : even);
    }
    QVERIFY(even != odd);
}

void DnsPageTest::rightClicks() {
    lookUp(QStringLiteral("example"));
    auto* records = context->records();
    QQuickItem* list = item("recordList");
    QQuickItem* first = row(0);
    QVERIFY(first);
    const QPointF onFirst = list->mapFromItem(first, QPointF(8, first->height() / 2));
    rightClick(onFirst);
    QCOMPARE(menuText("rowText"), records->rowText(0));
    QCOMPARE(menuText("cellText"), records->cellText(0, 0));
    QCOMPARE(menuText("columnText"), records->columnText(0));
    QCOMPARE(menuText("addressText"), records->addressText(0));
    QCOMPARE(menuText("valueText"), records->dataText(0));
    QVERIFY(!menuText("valueText").isEmpty());
    // The menu opens at the click, not at the cursor.
    const QPointF opened =
        list->mapToItem(menu()->property("parent").value<QQuickItem*>(), onFirst);
    QCOMPARE(menu()->property("x").toReal(), opened.x());
    QObject* copyValue = window->findChild<QObject*>(QStringLiteral("copyValueMenuItem"));
    QVERIFY(copyValue->property("enabled").toBool());
    QMetaObject::invokeMethod(copyValue, "triggered");
    QCOMPARE(QGuiApplication::clipboard()->text(), records->dataText(0));
    closeMenu();

    // The Data column of the second row.
    QQuickItem* second = row(1);
    QVERIFY(second);
    rightClick(list->mapFromItem(second, QPointF(list->width() - 20, 12)));
    QCOMPARE(menuText("cellText"), records->cellText(1, 4));
    closeMenu();

    // The first section heading sits above the first row.
    rightClick(list->mapFromItem(first, QPointF(20, -12)));
    QCOMPARE(menuText("rowText"), QString());
    QCOMPARE(menuText("columnText"), QString());
    closeMenu();

    // The column heading: no row, the column under the pointer.
    rightClick(QPointF(list->property("columnEnds").toList().at(1).toReal() + 2, 13));
    QCOMPARE(menuText("rowText"), QString());
    QCOMPARE(menuText("valueText"), QString());
    QCOMPARE(menuText("columnText"), records->columnText(2));
    QVERIFY(!copyValue->property("enabled").toBool());
    closeMenu();

    // Below the last row.
    rightClick(QPointF(40, list->height() - 5));
    for (const char* name : {"addressText", "cellText", "rowText", "columnText", "valueText"})
        QCOMPARE(menuText(name), QString());
    closeMenu();
}

void DnsPageTest::typeBoxAndTextView() {
    lookUp(QStringLiteral("www.example"));
    QQuickItem* box = item("typeFilterBox");
    const QStringList types = context->filterTypes();
    QVERIFY(types.size() >= 3);
    QCOMPARE(types.first(), QString());
    QCOMPARE(box->property("currentIndex").toInt(), 0);
    const int aaaa = types.indexOf(QStringLiteral("AAAA"));
    QVERIFY(aaaa > 0);
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, aaaa));
    QCOMPARE(context->typeFilter(), QStringLiteral("AAAA"));
    QCOMPARE(box->property("currentIndex").toInt(), aaaa);
    QCOMPARE(context->records()->count(), 1);
    QCOMPARE(item("recordList")->property("count").toInt(), 1);
    // The picked type's query is in focus: its flags, then its EDNS data.
    QVERIFY(!context->flagsText().isEmpty());
    QVERIFY(!context->ednsText().isEmpty());
    QVERIFY(item("flagsLabel")->isVisible());
    QCOMPARE(item("flagsLabel")->property("text").toString(),
             context->flagsText() + QStringLiteral(" · ") + context->ednsText());

    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      item("textViewButton")
                          ->mapToScene(QPointF(item("textViewButton")->width() / 2, 8))
                          .toPoint());
    QVERIFY(context->textView());
    QVERIFY(!item("recordList")->isVisible());
    QVERIFY(item("textView")->isVisible());
    QCOMPARE(item("digText")->property("text").toString(), context->digText());
    QVERIFY(context->digText().contains(QStringLiteral("2001:db8::10")));
}

void DnsPageTest::markupIsNeitherFetchedNorOpened() {
    // A writer that does not wait finds a reader only while the window opens
    // the FIFO; it then closes at once, so a faulty window reads an empty
    // image instead of blocking for good.
    std::atomic<bool> stop = false;
    std::atomic<bool> opened = false;
    std::thread watcher([&] {
        const QByteArray path = QFile::encodeName(fifo);
        while (!stop) {
            const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                opened = true;
                ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    struct Join {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Join() {
            stop = true;
            thread.join();
        }
    } join{stop, watcher};

    lookUp(QStringLiteral("markup.example"));
    auto* records = context->records();
    QStringList data;
    for (int i = 0; i < records->count(); ++i)
        data.append(records->dataText(i));
    QCOMPARE(data.filter(QStringLiteral("<img src=")).size(), 2);
    QCOMPARE(data.filter(QStringLiteral("issue \"<i>ca.example</i>\"")).size(), 1);
    for (int i = 0; i < records->count(); ++i) {
        QQuickItem* r = row(i);
        QVERIFY(r);
        auto* label = r->findChild<QQuickItem*>(QStringLiteral("dataLabel"));
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), records->dataText(i));
        // The pointer over the data brings up its tool tip where it is cut short.
        QTest::mouseMove(window.get(), label->mapToScene(QPointF(label->width() - 4, 8)).toPoint());
        QTest::qWait(700);
    }
    QVERIFY(!window->grabWindow().isNull());
    QTest::qWait(200);

    QVERIFY2(!listener.hasPendingConnections(), "an image or link was fetched");
    QVERIFY2(!opened, "the FIFO was opened");
}

// A 51 KB TXT record: the list and its tool tip show its start, cut, as the
// text view shows it whole in lines short enough to lay out quickly; Copy
// Value and the text export keep every byte.
void DnsPageTest::largeRecordShownCut() {
    lookUp(QStringLiteral("big.example"));
    auto* records = context->records();
    int txt = -1;
    for (int i = 0; i < records->count(); ++i) {
        if (records->cellText(i, 3) == QLatin1String("TXT")) txt = i;
    }
    QVERIFY(txt >= 0);
    const QString value = records->dataText(txt);
    QCOMPARE(value.size(), 200 * 258 - 1);
    QQuickItem* txtRow = row(txt);
    QVERIFY(txtRow);
    auto* label = txtRow->findChild<QQuickItem*>(QStringLiteral("dataLabel"));
    QVERIFY(label);
    const QString shown = label->property("text").toString();
    QCOMPARE(shown.size(), DnsRecordModel::kShownValueLimit + 1);
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(value.startsWith(shown.chopped(1)));
    QVERIFY(context->resultsText().contains(value));

    context->setTextView(true);
    QString text = item("digText")->property("text").toString();
    QVERIFY(text.size() > value.size());
    for (const QString& line : text.split(QLatin1Char('\n')))
        QVERIFY(line.size() <= DnsContext::kShownLineLimit);
    QCOMPARE(text.remove(QLatin1Char('\n')), context->digText().remove(QLatin1Char('\n')));
}

QTEST_MAIN(DnsPageTest)
#include "dns_page_test.moc"
