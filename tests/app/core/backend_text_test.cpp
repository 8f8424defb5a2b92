// Display text of engine messages: whole messages, causes joined by "; " and
// the system text behind a "head: " looked up on their own.
#include "app/core/backend_text.h"
#include "net/dns_flush.h"
#include "net/error_text.h"
#include "net/icmp_raw.h"
#include "net/route_table.h"
#include "net/wifi_shared_scan.h"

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
    void engineSentencesInGerman_data();
    void engineSentencesInGerman();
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

// What the engine and the backends hand the window, with and without values,
// through the German catalogue as a German window shows it.
void BackendTextTest::engineSentencesInGerman_data() {
    using corvane::net::errorText;
    const QString advice =
        QStringLiteral("Erlauben Sie Ping-Sockets (sudo sysctl -w net.ipv4.ping_group_range=\"0 "
                       "2147483647\") oder geben Sie dem Programm die F\u00e4higkeit f\u00fcr "
                       "Raw-Sockets (sudo setcap cap_net_raw+ep %1).")
            .arg(QCoreApplication::applicationFilePath());
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const std::string& message, const QString& expected) {
        QTest::newRow(name) << QString::fromStdString(message) << expected;
    };
    row("no ICMP socket, refused",
        "Couldn't open an ICMP socket: " + corvane::net::icmpRefusedText(EACCES),
        QStringLiteral("Ein ICMP-Socket lie\u00df sich nicht \u00f6ffnen: Keine Berechtigung. ") +
            advice);
    row("no ICMP socket", "Couldn't open an ICMP socket: " + errorText(EMFILE),
        QStringLiteral(
            "Ein ICMP-Socket lie\u00df sich nicht \u00f6ffnen: Zu viele offene Dateien"));
    row("refused, with advice", corvane::net::icmpRefusedText(EPERM),
        QStringLiteral("Die Operation ist nicht erlaubt. ") + advice);
    row("TTL", "Couldn't set the TTL: " + errorText(EINVAL),
        QStringLiteral("Die TTL lie\u00df sich nicht setzen: Ung\u00fcltiges Argument"));
    row("hop limit", "Couldn't set the hop limit: " + errorText(EINVAL),
        QStringLiteral("Das Hop-Limit lie\u00df sich nicht setzen: Ung\u00fcltiges Argument"));
    row("don't fragment", "Don't Fragment isn't available: " + errorText(ENOPROTOOPT),
        QStringLiteral("\u201eNicht fragmentieren\u201c ist nicht verf\u00fcgbar: Das Protokoll "
                       "ist nicht verf\u00fcgbar"));
    row("no thread", "thread constructor failed: " + errorText(EAGAIN),
        QStringLiteral("Ein Thread lie\u00df sich nicht starten: Die Ressource ist "
                       "zurzeit nicht verf\u00fcgbar"));
    row("unknown error number", "error 4242", QStringLiteral("Fehler 4242"));
    row("flush command failed", "resolvectl failed with exit status 1",
        QStringLiteral("resolvectl ist mit dem Exit-Status 1 fehlgeschlagen"));
    row("no DNS cache", corvane::net::kNoDnsCacheText,
        QStringLiteral("Dieses System hat keinen DNS-Cache, der sich leeren lie\u00dfe"));
    row("other ID", "The response carries ID 4660, not the query's ID 17.",
        QStringLiteral("Die Antwort tr\u00e4gt die ID 4660, nicht die ID 17 der Anfrage."));
    row("two questions", "The response holds 2 questions, not the query's one.",
        QStringLiteral("Die Antwort enth\u00e4lt 2 Fragen statt der einen der Anfrage."));
    row("other question", "The response is about example.com. A IN, not example.org. AAAA IN.",
        QStringLiteral("Die Antwort betrifft example.com. A IN, nicht example.org. AAAA IN."));
    row("no response", "The message that came back is no response: its QR bit is clear.",
        QStringLiteral(
            "Die zur\u00fcckgekommene Nachricht ist keine Antwort: Ihr QR-Bit ist nicht gesetzt."));
    row("no route", corvane::net::kNoRouteText,
        QStringLiteral("Es gibt keine Route zu dieser Adresse"));
    row("Wi-Fi still pending", corvane::net::SharedWifiScan::kStillPendingText,
        QStringLiteral(
            "Der WLAN-Scan des Systems l\u00e4uft noch; es wurde kein neuer Scan gestartet"));
    row("Wi-Fi family missing", "Object not found", QStringLiteral("Objekt nicht gefunden"));
    row("cached scans of two adapters",
        "wlan0: Starting a scan needs the CAP_NET_ADMIN capability; showing the networks the "
        "system saw last; wlan1: The Wi-Fi radio is turned off",
        QStringLiteral(
            "wlan0: Ein Scan braucht die Capability CAP_NET_ADMIN; gezeigt werden die Netze, "
            "die das System zuletzt gesehen hat; wlan1: Der WLAN-Funk ist ausgeschaltet"));
}

void BackendTextTest::engineSentencesInGerman() {
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/i18n/corvane_de.qm")));
    QCoreApplication::installTranslator(&german);
    const QString text = backendText(message.toStdString());
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(BackendTextTest)
#include "backend_text_test.moc"
