// The tool-context base: titles, tool names, export file names, the export
// writer with its local-file check, copies, and the hop of engine events.
#include "app/core/export_file.h"
#include "app/core/tool_context.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <atomic>
#include <thread>

using namespace corvane::app;

namespace {

// A catalogue from a table, without a .qm file.
class TableTranslator : public QTranslator {
public:
    TableTranslator(QString context, QHash<QString, QString> table)
        : m_context(std::move(context)), m_table(std::move(table)) {}
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QString::fromUtf8(context) != m_context) return {};
        return m_table.value(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }

private:
    QString m_context;
    QHash<QString, QString> m_table;
};

// A context with fixed exports and an open door to the event hop.
class ProbeContext : public ToolContext {
public:
    ProbeContext(Kind kind, QString subject = {}, QString csv = {}, QString text = {})
        : ToolContext(kind, QStringLiteral("Probe"), nullptr), m_subject(std::move(subject)),
          m_csv(std::move(csv)), m_text(std::move(text)) {}
    QString exportSubject() const override { return m_subject; }
    QString resultsCsv() const override { return m_csv; }
    QString resultsText() const override { return m_text; }

    std::function<void(const int&)> callback() {
        return guiCallback<int>([this](const int& event) {
            applied.append(event);
            threads.append(QThread::currentThread());
        });
    }
    void bump() { bumpGeneration(); }

    QList<int> applied;
    QList<QThread*> threads;

private:
    QString m_subject, m_csv, m_text;
};

QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

class ToolContextTest : public QObject {
    Q_OBJECT

private slots:
    void setTitleSignalsOnlyChanges();
    void toolNames();
    void suggestedExportName_data();
    void suggestedExportName();
    void suggestedExportNameFollowsLanguage();
    void saveTextWritesUtf8AsIs();
    void saveTextReportsUnwritablePaths();
    void saveTextRefusesNonLocalUrls_data();
    void saveTextRefusesNonLocalUrls();
    void exportsAndCopies();
    void eventsHopToGuiThreadAndOldSessionsDrop();
};

void ToolContextTest::setTitleSignalsOnlyChanges() {
    ToolContext context(ToolContext::Ping, QStringLiteral("Ping"), nullptr);
    QSignalSpy spy(&context, &ToolContext::titleChanged);
    context.setTitle(QStringLiteral("Ping"));
    QCOMPARE(spy.count(), 0);
    context.setTitle(QStringLiteral("Ping 2"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(context.title(), QStringLiteral("Ping 2"));
    QCOMPARE(context.exportTitle(), QStringLiteral("Ping 2"));
    QCOMPARE(context.property("kind").toInt(), int(ToolContext::Ping));
    QVERIFY(!context.isBusy());
    QCOMPARE(context.progress(), -1.0);
}

void ToolContextTest::toolNames() {
    const QStringList expected{"Ping",       "Traceroute",        "Connections",   "Interfaces",
                               "DNS Lookup", "Port Scan",         "Net Discovery", "Whois",
                               "Path MTU",   "Quick Diagnostics", "Wi-Fi Scan",    "New Tab"};
    for (int kind = 0; kind < expected.size(); ++kind)
        QCOMPARE(ToolContext::toolName(ToolContext::Kind(kind)), expected[kind]);
}

void ToolContextTest::suggestedExportName_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("extension"); // empty: the default argument
    QTest::addColumn<QString>("pattern");
    const QString stamp = QStringLiteral("-\\d{8}-\\d{6}");
    QTest::newRow("no subject, default csv") << int(ToolContext::PathMtu) << ""
                                             << ""
                                             << "path_mtu" + stamp + "\\.csv";
    QTest::newRow("address subject") << int(ToolContext::Ping) << "2001:db8::1"
                                     << "txt"
                                     << "ping-2001_db8__1" + stamp + "\\.txt";
    QTest::newRow("hyphen kept") << int(ToolContext::Wifi) << ""
                                 << "png"
                                 << "wi-fi_scan" + stamp + "\\.png";
    QTest::newRow("subject case kept, one _ per char")
        << int(ToolContext::Dns) << "Ex ample/\u00e4.org"
        << "csv"
        << "dns_lookup-Ex_ample__.org" + stamp + "\\.csv";
    QTest::newRow("extension unfiltered") << int(ToolContext::Whois) << ""
                                          << "t x/t"
                                          << "whois" + stamp + "\\.t x/t";
}

void ToolContextTest::suggestedExportName() {
    QFETCH(int, kind);
    QFETCH(QString, subject);
    QFETCH(QString, extension);
    QFETCH(QString, pattern);
    ProbeContext context(ToolContext::Kind(kind), subject);
    const QString name = extension.isEmpty() ? context.suggestedExportName()
                                             : context.suggestedExportName(extension);
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(name).hasMatch(),
        qPrintable(name));
}

void ToolContextTest::suggestedExportNameFollowsLanguage() {
    TableTranslator german(
        QStringLiteral("corvane::app::ToolContext"),
        {{QStringLiteral("Quick Diagnostics"), QStringLiteral("Schnelle Pr\u00fcfung")}});
    QVERIFY(QCoreApplication::installTranslator(&german));
    ProbeContext context(ToolContext::Diagnose);
    const QString name = context.suggestedExportName(QStringLiteral("txt"));
    QCoreApplication::removeTranslator(&german);
    QVERIFY2(name.startsWith(QStringLiteral("schnelle_pr_fung-")), qPrintable(name));
    QCOMPARE(ToolContext::toolName(ToolContext::Diagnose), QStringLiteral("Quick Diagnostics"));
}

void ToolContextTest::saveTextWritesUtf8AsIs() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const QString text = QStringLiteral("a\r\nb\n\u00e4\u2013");
    QCOMPARE(ToolContext::saveText(QUrl::fromLocalFile(path), text), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text.toUtf8()); // no BOM, line ends untouched
    file.close();
    // Overwriting replaces the whole file.
    QCOMPARE(ToolContext::saveText(QUrl::fromLocalFile(path), QStringLiteral("x")), QString());
    QCOMPARE(readAll(path), QStringLiteral("x"));
}

void ToolContextTest::saveTextReportsUnwritablePaths() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.csv"));
    const QString error = ToolContext::saveText(QUrl::fromLocalFile(missing), QStringLiteral("x"));
    QVERIFY2(error.startsWith(QStringLiteral("Couldn't save ") + QDir::toNativeSeparators(missing) +
                              QStringLiteral(": ")),
             qPrintable(error));
    QVERIFY(error.size() > QStringLiteral("Couldn't save : ").size() + missing.size());
    QVERIFY(!QFile::exists(missing));

    // A folder in place of the file: refused, and the folder stays.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!ToolContext::saveText(QUrl::fromLocalFile(folder), QStringLiteral("x")).isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
}

void ToolContextTest::saveTextRefusesNonLocalUrls_data() {
    QTest::addColumn<QUrl>("url");
    QTest::newRow("relative") << QUrl(QStringLiteral("results.csv"));
    QTest::newRow("file: with a relative path") << QUrl(QStringLiteral("file:results.csv"));
    QTest::newRow("http") << QUrl(QStringLiteral("http://example.invalid/results.csv"));
    QTest::newRow("qrc") << QUrl(QStringLiteral("qrc:/results.csv"));
    QTest::newRow("empty") << QUrl();
}

void ToolContextTest::saveTextRefusesNonLocalUrls() {
    QFETCH(QUrl, url);
    // Run in an empty folder, so a relative write would show.
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString error = ToolContext::saveText(url, QStringLiteral("x"));
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QDir::setCurrent(before);
    QVERIFY2(error.startsWith(QStringLiteral("Couldn't save ")), qPrintable(error));
    QVERIFY(left.isEmpty());
    QString reason;
    QCOMPARE(exportFilePath(url, &reason), QString());
    QCOMPARE(reason, error);
    QCOMPARE(exportFilePath(QUrl::fromLocalFile(QStringLiteral("/tmp/a b.csv")), nullptr),
             QStringLiteral("/tmp/a b.csv"));
}

void ToolContextTest::exportsAndCopies() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    ProbeContext empty(ToolContext::Ping);
    QCOMPARE(empty.exportResultsAsCsv(QUrl::fromLocalFile(path)), QString());
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);

    ProbeContext full(ToolContext::Ping, {}, QStringLiteral("a,b\n"), QStringLiteral("T\nx\n"));
    QCOMPARE(full.exportResultsAsText(QUrl::fromLocalFile(path)), QString());
    QCOMPARE(readAll(path), QStringLiteral("T\nx\n"));

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    empty.copyResultsAsCsv();
    empty.copyResultsAsText();
    empty.copyResultText(QString());
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    full.copyResultsAsCsv();
    QCOMPARE(clipboard->text(), QStringLiteral("a,b\n"));
    full.copyResultsAsText();
    QCOMPARE(clipboard->text(), QStringLiteral("T\nx\n"));
    full.copyResultText(QStringLiteral("cell"));
    QCOMPARE(clipboard->text(), QStringLiteral("cell"));
}

void ToolContextTest::eventsHopToGuiThreadAndOldSessionsDrop() {
    auto* context = new ProbeContext(ToolContext::Ping);
    context->bump();
    auto first = context->callback();
    std::thread([&] { first(1); }).join();
    QVERIFY(context->applied.isEmpty()); // queued, not run on the calling thread
    QTRY_COMPARE(context->applied, QList<int>{1});
    QCOMPARE(context->threads, QList<QThread*>{QThread::currentThread()});

    // Events of the session before, queued before or after the new start, drop.
    std::thread([&] { first(2); }).join();
    context->bump();
    auto second = context->callback();
    std::thread([&] {
        first(3);
        second(4);
    }).join();
    QTRY_COMPARE(context->applied, (QList<int>{1, 4}));

    // Events queued for a context deleted meanwhile drop.
    std::thread([&] { second(5); }).join();
    delete context;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

QTEST_MAIN(ToolContextTest)
#include "tool_context_test.moc"
