// Display text of engine messages: whole messages, causes joined by "; " and
// the system text behind a "head: " looked up on their own.
#include "app/core/backend_text.h"
#include "net/icmp_raw.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <cerrno>

using namespace corvane::app;

namespace {

class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> table) : m_table(std::move(table)) {}
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "corvane::app::BackendText") != 0) return {};
        return m_table.value(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> m_table;
};

} // namespace

class BackendTextTest : public QObject {
    Q_OBJECT

private slots:
    void lookUps_data();
    void lookUps();
    void englishWithoutCatalogue();
    void icmpAdviceInTheCatalogue();
};

void BackendTextTest::lookUps_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("unknown stays English") << "Something odd"
                                           << "Something odd";
    QTest::newRow("whole message") << "Network is unreachable"
                                   << "Netzwerk ist nicht erreichbar";
    QTest::newRow("tail after head") << "connect to 192.0.2.1: Connection refused"
                                     << "connect to 192.0.2.1: Verbindung abgelehnt";
    QTest::newRow("whole wins over parts") << "Timed out; Connection refused"
                                           << "Ganz";
    QTest::newRow("cause by cause")
        << "Connection refused; odd; x: Network is unreachable"
        << "Verbindung abgelehnt; odd; x: Netzwerk ist nicht erreichbar";
    QTest::newRow("empty parts kept") << "; Connection refused; "
                                      << "; Verbindung abgelehnt; ";
    QTest::newRow("leading colon not split") << ": Connection refused"
                                             << ": Connection refused";
    QTest::newRow("only the first colon splits") << "a: b: Connection refused"
                                                 << "a: b: Connection refused";
    QTest::newRow("UTF-8 source") << "Z\u00fcrich: Connection refused"
                                  << "Z\u00fcrich: Verbindung abgelehnt";
    QTest::newRow("system text and advice with a path")
        << "Operation not permitted. Run it (sudo setcap cap_net_raw+ep /opt/x y/corvane)."
        << "Vorgang nicht zul\u00e4ssig. F\u00fchren Sie es aus (sudo setcap cap_net_raw+ep "
           "/opt/x y/corvane).";
    QTest::newRow("advice known, system text not")
        << "Odd error. Run it (sudo setcap cap_net_raw+ep /usr/bin/corvane)."
        << "Odd error. F\u00fchren Sie es aus (sudo setcap cap_net_raw+ep /usr/bin/corvane).";
    QTest::newRow("path of an unknown text") << "Open /etc/hosts"
                                             << "Open /etc/hosts";
}

void BackendTextTest::lookUps() {
    QFETCH(QString, message);
    QFETCH(QString, expected);
    TableTranslator german({{"Network is unreachable", "Netzwerk ist nicht erreichbar"},
                            {"Connection refused", "Verbindung abgelehnt"},
                            {"Timed out; Connection refused", "Ganz"},
                            {"Operation not permitted", "Vorgang nicht zul\u00e4ssig"},
                            {"Run it (sudo setcap cap_net_raw+ep %1).",
                             "F\u00fchren Sie es aus (sudo setcap cap_net_raw+ep %1)."}});
    QCoreApplication::installTranslator(&german);
    const QString text = backendText(message.toStdString());
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(text, expected);
}

void BackendTextTest::englishWithoutCatalogue() {
    const std::string message = "connect to 192.0.2.1: Connection refused; a; ; b";
    QCOMPARE(backendText(message), QString::fromStdString(message));
}

// The advice names the program's own path; the catalogue has it whole.
void BackendTextTest::icmpAdviceInTheCatalogue() {
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/i18n/corvane_de.qm")));
    QCoreApplication::installTranslator(&german);
    const QString text = backendText(corvane::net::icmpRefusedText(EPERM));
    QCoreApplication::removeTranslator(&german);
    QVERIFY2(text.startsWith(QStringLiteral("Die Operation ist nicht erlaubt. Erlauben Sie")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("+ep %1).").arg(QCoreApplication::applicationFilePath())),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(BackendTextTest)
#include "backend_text_test.moc"
