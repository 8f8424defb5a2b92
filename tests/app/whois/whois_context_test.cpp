// The Whois tab's view model without a network: targets classified as typed,
// the timeout's clamp, answers decoded for showing, server and block headers,
// failure texts, the blocks a session's events assemble (the first server's
// answer held back), and the shown text with its overlong lines broken.

#include "app/core/target_history.h"
#include "app/whois/whois_context.h"
#include "tests/support/signal_log.h"

#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <utility>

using corvane::app::WhoisContext;
using corvane::engine::WhoisAnswered;
using corvane::engine::WhoisAsked;
using corvane::engine::WhoisEvent;
using corvane::engine::WhoisFailed;
using corvane::engine::WhoisFinished;
using corvane::proto::IpAddress;
using corvane::proto::WhoisServer;
using corvane::test::SignalLog;

namespace {

const QString kNotAName = QStringLiteral(
    "Not a domain name, IP address or AS number, like example.com, 192.0.2.1 or AS64496.");
const QString kAsTooBig = QStringLiteral("AS numbers go up to 4294967295.");

const WhoisServer kFirst = WhoisContext::firstServer;
const WhoisServer kRegistry{"whois.registry.test", 43};

WhoisAnswered answered(const WhoisServer& server, const char* address, std::string text,
                       bool cut = false) {
    WhoisAnswered event;
    event.server = server;
    event.address = *IpAddress::parse(address);
    event.text = std::move(text);
    event.cut = cut;
    return event;
}

WhoisFailed failed(const WhoisServer& server, std::optional<IpAddress> address, int kind,
                   int resolveStatus = 0, std::string message = {}, std::string partial = {}) {
    WhoisFailed event;
    event.server = server;
    event.address = std::move(address);
    event.kind = kind;
    event.resolveStatus = resolveStatus;
    event.message = std::move(message);
    event.partialText = std::move(partial);
    return event;
}

} // namespace

class WhoisContextTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        corvane::app::TargetHistory::instance()->clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void defaults();
    void classification_data();
    void classification();
    void targetSignals();
    void timeoutClamp();
    void decoding_data();
    void decoding();
    void headers_data();
    void headers();
    void failureTexts_data();
    void failureTexts();
    void referralChain();
    void firstAnswerAlone();
    void failureAfterFirstAnswer();
    void firstServerMatchedExactly();
    void overlongLinesBrokenForShowing();
    void directionControlsWrittenOut();
    void germanTexts();
};

void WhoisContextTest::defaults() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    QCOMPARE(context.kind(), WhoisContext::Whois);
    QCOMPARE(context.title(), QStringLiteral("Whois"));
    QCOMPARE(context.timeoutMs(), 10000);
    QVERIFY(!context.canStart());
    QVERIFY(!context.running());
    QVERIFY(!context.isBusy());
    QCOMPARE(context.statusText(), QString());
    QCOMPARE(context.progress(), -1.0);
    QVERIFY(!context.hasResults());
    QCOMPARE(context.resultsText(), QString());
    QCOMPARE(context.resultsCsv(), QString());
    QCOMPARE(WhoisContext::firstServer.host, std::string(corvane::engine::defaultWhoisServerHost));
    QCOMPARE(WhoisContext::firstServer.port, 43);
    // An empty query is never started.
    context.start();
    QVERIFY(!context.running());
}

void WhoisContextTest::classification_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("error");
    QTest::newRow("IPv4 with blanks") << " 192.0.2.1\t"
                                      << "192.0.2.1"
                                      << "";
    QTest::newRow("IPv6 canonical") << "2001:DB8:0:0::1"
                                    << "2001:db8::1"
                                    << "";
    QTest::newRow("IPv6 zone dropped") << "fe80::1%en0"
                                       << "fe80::1"
                                       << "";
    QTest::newRow("IPv4-mapped") << "::FFFF:192.0.2.1"
                                 << "::ffff:192.0.2.1"
                                 << "";
    QTest::newRow("AS lower case") << "as64496"
                                   << "AS64496"
                                   << "";
    QTest::newRow("AS upper case") << "AS64496"
                                   << "AS64496"
                                   << "";
    QTest::newRow("AS leading zeros") << "As0064496"
                                      << "AS64496"
                                      << "";
    QTest::newRow("AS largest") << "AS4294967295"
                                << "AS4294967295"
                                << "";
    QTest::newRow("AS zero") << "AS0"
                             << "AS0"
                             << "";
    QTest::newRow("AS too big") << "AS4294967296"
                                << "" << kAsTooBig;
    QTest::newRow("AS 25 digits") << "AS" + QString(25, QLatin1Char('9')) << "" << kAsTooBig;
    QTest::newRow("AS with blank") << "AS 64496"
                                   << "" << kNotAName;
    QTest::newRow("domain keeps case") << "Example.COM"
                                       << "Example.COM"
                                       << "";
    QTest::newRow("trailing dot") << "example.com."
                                  << "example.com"
                                  << "";
    QTest::newRow("IDN") << QStringLiteral("bücher.example") << "xn--bcher-kva.example"
                         << "";
    QTest::newRow("IDN to nothing") << QStringLiteral("\u00ad") << "" << kNotAName;
    QTest::newRow("IDN with blank") << QStringLiteral("ü b.example") << "" << kNotAName;
    QTest::newRow("blank inside") << "exa mple.com"
                                  << "" << kNotAName;
    QTest::newRow("label ends in dash") << "example-.com"
                                        << "" << kNotAName;
    QTest::newRow("all-digit last label") << "192.0.2"
                                          << "" << kNotAName;
    QTest::newRow("line break") << "example.com\nevil"
                                << "" << kNotAName;
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("blanks only") << "  \t "
                                 << ""
                                 << "";
}

void WhoisContextTest::classification() {
    QFETCH(QString, target);
    QFETCH(QString, query);
    QFETCH(QString, error);
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(target);
    QCOMPARE(context.target(), target); // untrimmed
    QCOMPARE(context.queryText(), query);
    QCOMPARE(context.property("query").toString(), query);
    QCOMPARE(context.targetError(), error);
    QCOMPARE(context.canStart(), !query.isEmpty());
}

void WhoisContextTest::targetSignals() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    SignalLog log(&context);
    context.setTarget(QStringLiteral("example.com"));
    QCOMPARE(log.take(), QStringList({"targetChanged", "canStartChanged"}));
    context.setTarget(QStringLiteral("example.com"));
    QCOMPARE(log.take(), QStringList());
    context.setTarget(QStringLiteral(" example.com")); // another text, still startable
    QCOMPARE(log.take(), QStringList({"targetChanged"}));
    context.setTarget(QStringLiteral("AS99999999999"));
    QCOMPARE(log.take(), QStringList({"targetChanged", "canStartChanged"}));
    QCOMPARE(context.targetError(), kAsTooBig);
    context.setTarget(QStringLiteral("192.0.2.1"));
    QCOMPARE(log.take(), QStringList({"targetChanged", "canStartChanged"}));
    context.setTarget(QString());
    QCOMPARE(log.take(), QStringList({"targetChanged", "canStartChanged"}));
    QCOMPARE(context.queryText(), QString());
    QCOMPARE(context.targetError(), QString());
}

void WhoisContextTest::timeoutClamp() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    QSignalSpy changed(&context, &WhoisContext::timeoutMsChanged);
    const std::pair<int, int> cases[] = {
        {0, 100}, {100000, 60000}, {2500, 2500}, {-5, 100}, {60000, 60000}};
    for (const auto& [set, expected] : cases) {
        context.setTimeoutMs(set);
        QCOMPARE(context.timeoutMs(), expected);
    }
    QCOMPARE(changed.count(), 5);
    context.setTimeoutMs(60000);
    context.setTimeoutMs(70000);
    QCOMPARE(changed.count(), 5);
}

void WhoisContextTest::decoding_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF and trailing blank lines")
        << QByteArray("domain: EXAMPLE\r\nstatus: ok\r\n\r\n\r\n") << "domain: EXAMPLE\nstatus: ok";
    QTest::newRow("lone CR") << QByteArray("a\rb\r\r\nc") << "a\nb\n\nc";
    QTest::newRow("only white space") << QByteArray(" \r\n\t\n  ") << "";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("NUL, ESC and DEL; TAB stays")
        << QByteArray("a\0b\x1b[0m\x7f\tc", 10) << QStringLiteral("a\uFFFDb\uFFFD[0m\uFFFD\tc");
    QTest::newRow("leading blank lines, indentation kept")
        << QByteArray("\r\n  \n\n   % indented\nnext") << "   % indented\nnext";
    QTest::newRow("leading blanks on the first line") << QByteArray("  first") << "  first";
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "caf\xC3\xA9")
                                                << QStringLiteral("café");
    QTest::newRow("unfinished sequence at the end") << QByteArray("caf\xC3") << "caf";
    QTest::newRow("invalid UTF-8 read as Latin-1")
        << QByteArray("caf\xE9 \xFF") << QStringLiteral("café ÿ");
    QTest::newRow("trailing no-break space") << QByteArray("x\xC2\xA0\xE2\x80\x83\n") << "x";
}

void WhoisContextTest::decoding() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, shown);
    QCOMPARE(WhoisContext::decodeResponse(raw.toStdString()), shown);
}

void WhoisContextTest::headers_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("header");
    QTest::newRow("name") << "whois.a.test" << 43 << "198.51.100.2"
                          << "whois.a.test"
                          << "[whois.a.test (198.51.100.2)]";
    QTest::newRow("name and port") << "whois.a.test" << 4343 << "2001:db8::2"
                                   << "whois.a.test:4343"
                                   << "[whois.a.test:4343 (2001:db8::2)]";
    QTest::newRow("unresolved") << "whois.a.test" << 43 << ""
                                << "whois.a.test"
                                << "[whois.a.test]";
    QTest::newRow("IPv4 literal") << "198.51.100.9" << 4321 << "198.51.100.9"
                                  << "198.51.100.9:4321"
                                  << "[198.51.100.9:4321]";
    QTest::newRow("IPv6 literal") << "2001:db8:1::2" << 4344 << "2001:db8:1::2"
                                  << "[2001:db8:1::2]:4344"
                                  << "[[2001:db8:1::2]:4344]";
    QTest::newRow("IPv6 literal on 43") << "2001:db8:1::2" << 43 << "2001:db8:1::2"
                                        << "2001:db8:1::2"
                                        << "[2001:db8:1::2]";
}

void WhoisContextTest::headers() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, address);
    QFETCH(QString, server);
    QFETCH(QString, header);
    const WhoisServer whois{host.toStdString(), static_cast<uint16_t>(port)};
    std::optional<IpAddress> at;
    if (!address.isEmpty()) at = IpAddress::parse(address.toStdString());
    QCOMPARE(corvane::app::serverText(whois), server);
    QCOMPARE(corvane::app::blockHeader(whois, at), header);
}

void WhoisContextTest::failureTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("resolveStatus");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("partial");
    QTest::addColumn<QString>("text");
    const QByteArray none;
    QTest::newRow("timeout") << "en_US" << 10000 << 43 << 1 << 0 << none << none
                             << "whois.a.test didn't answer within 10 s.";
    QTest::newRow("timeout after part")
        << "en_US" << 2500 << 43 << 1 << 0 << none << QByteArray("dom")
        << "whois.a.test didn't finish its answer within 2.5 s.";
    QTest::newRow("timeout, German") << "de_DE" << 2500 << 43 << 1 << 0 << none << none
                                     << "whois.a.test didn't answer within 2,5 s.";
    QTest::newRow("refused") << "en_US" << 10000 << 4343 << 2 << 0 << none << none
                             << "whois.a.test:4343 refused the connection: nothing listens on "
                                "port 4343.";
    QTest::newRow("other") << "en_US" << 10000 << 43 << 3 << 0
                           << QByteArray("Connection reset by peer") << none
                           << "Couldn't get an answer from whois.a.test: Connection reset by peer";
    QTest::newRow("unknown kind") << "en_US" << 10000 << 43 << 7 << 0 << QByteArray("odd") << none
                                  << "Couldn't get an answer from whois.a.test: odd";
    QTest::newRow("no such host") << "en_US" << 10000 << 43 << 0 << 1
                                  << QByteArray("Name or service not known") << none
                                  << "whois.a.test doesn't resolve: there's no such host.";
    QTest::newRow("no address") << "en_US" << 10000 << 43 << 0 << 2 << none << none
                                << "whois.a.test has no address.";
    QTest::newRow("try again") << "en_US" << 10000 << 43 << 0 << 3
                               << QByteArray("Temporary failure in name resolution") << none
                               << "Couldn't resolve whois.a.test right now: Temporary failure "
                                  "in name resolution";
    QTest::newRow("other resolution")
        << "en_US" << 10000 << 43 << 0 << 4 << QByteArray("System error") << none
        << "Couldn't resolve whois.a.test: System error";
}

void WhoisContextTest::failureTexts() {
    QFETCH(QString, locale);
    QFETCH(int, timeoutMs);
    QFETCH(int, port);
    QFETCH(int, kind);
    QFETCH(int, resolveStatus);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, partial);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTimeoutMs(timeoutMs);
    const WhoisServer server{"whois.a.test", static_cast<uint16_t>(port)};
    QCOMPARE(context.failureMessage(failed(server, std::nullopt, kind, resolveStatus,
                                           message.toStdString(), partial.toStdString())),
             text);
}

void WhoisContextTest::referralChain() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    SignalLog log(&context);
    context.handleEvent(WhoisAsked{kFirst});
    // progressChanged is chained to sessionChanged, so it shows up first.
    QCOMPARE(log.take(), QStringList({"progressChanged", "sessionChanged"}));
    context.handleEvent(answered(kFirst, "192.0.32.59", "refer: whois.registry.test\n"));
    QCOMPARE(log.take(), QStringList()); // held back
    QCOMPARE(context.responseText(), QString());
    context.handleEvent(WhoisAsked{kRegistry});
    log.take();
    context.handleEvent(answered(kRegistry, "198.51.100.2", "domain: EXAMPLE.TEST\r\n"));
    QCOMPARE(log.take(), QStringList({"responseAppended", "responseTextChanged"}));
    // The second answer puts the target into the history (the subject is
    // empty here, which the history ignores: it is tested with real runs).
    context.handleEvent(WhoisFinished{});
    QCOMPARE(context.responseText(),
             QStringLiteral("[whois.registry.test (198.51.100.2)]\ndomain: EXAMPLE.TEST"));
    QCOMPARE(context.shownText(), context.responseText());
}

void WhoisContextTest::firstAnswerAlone() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.handleEvent(WhoisAsked{kFirst});
    context.handleEvent(answered(kFirst, "192.0.32.59", "   \r\n", true));
    QCOMPARE(context.responseText(), QString());
    QSignalSpy appended(&context, &WhoisContext::responseAppended);
    context.handleEvent(WhoisFinished{});
    const QString block = QStringLiteral("[whois.iana.org (192.0.32.59)]\n[It sent nothing.]\n"
                                         "[Cut off here: the response goes on past 1 MiB.]");
    QCOMPARE(context.responseText(), block);
    QCOMPARE(appended.count(), 1);
    QCOMPARE(appended.at(0).at(0).toString(), block);
}

void WhoisContextTest::failureAfterFirstAnswer() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.handleEvent(WhoisAsked{kFirst});
    context.handleEvent(answered(kFirst, "192.0.32.59", "refer: whois.registry.test\n"));
    context.handleEvent(WhoisAsked{kRegistry});
    QSignalSpy appended(&context, &WhoisContext::responseAppended);
    SignalLog log(&context);
    context.handleEvent(failed(kRegistry, IpAddress::parse("198.51.100.2"), 1, 0, {},
                               "domain: EXAMPLE.TEST\r\nstat"));
    const QString error =
        QStringLiteral("whois.registry.test didn't finish its answer within 10 s.");
    QCOMPARE(context.sessionError(), error);
    QCOMPARE(context.statusText(), error);
    QCOMPARE(log.take(), QStringList({"responseAppended", "responseTextChanged", "responseAppended",
                                      "responseTextChanged", "progressChanged", "sessionChanged"}));
    QCOMPARE(appended.count(), 2);
    QCOMPARE(appended.at(1).at(0).toString().left(2), QStringLiteral("\n\n"));
    QCOMPARE(context.responseText(),
             QStringLiteral("[whois.iana.org (192.0.32.59)]\nrefer: whois.registry.test\n\n"
                            "[whois.registry.test (198.51.100.2)]\ndomain: EXAMPLE.TEST\nstat\n"
                            "[") +
                 error + QLatin1Char(']'));
    // A failure before any answer: the header without an address, no partial text.
    WhoisContext other(QStringLiteral("Whois"), nullptr);
    other.handleEvent(failed(kFirst, std::nullopt, 0, 1, "Name or service not known"));
    QCOMPARE(other.responseText(),
             QStringLiteral("[whois.iana.org]\n[whois.iana.org doesn't resolve: there's no such "
                            "host.]"));
}

void WhoisContextTest::firstServerMatchedExactly() {
    // Only the built-in server's own host name on port 43 is held back.
    const WhoisServer lookalikes[] = {
        {"WHOIS.IANA.ORG", 43}, {kFirst.host + ".", 43}, {kFirst.host, 4343}};
    for (const WhoisServer& server : lookalikes) {
        WhoisContext context(QStringLiteral("Whois"), nullptr);
        context.handleEvent(answered(server, "192.0.32.59", "x"));
        QVERIFY2(!context.responseText().isEmpty(), server.host.c_str());
    }
}

void WhoisContextTest::overlongLinesBrokenForShowing() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    const int limit = WhoisContext::kShownLineLimit;
    // A line of 2.5 limits with a surrogate pair across the first cut, then a
    // line of exactly one limit, which stays whole.
    QString line = QString(limit - 1, QLatin1Char('a')) + QStringLiteral("😀") +
                   QString(limit + limit / 2 - 1, QLatin1Char('b'));
    const QString exact(limit, QLatin1Char('c'));
    QSignalSpy appended(&context, &WhoisContext::responseAppended);
    context.handleEvent(answered(kRegistry, "198.51.100.2", (line + "\n" + exact).toStdString()));
    const QString header = QStringLiteral("[whois.registry.test (198.51.100.2)]\n");
    QCOMPARE(context.responseText(), header + line + "\n" + exact);
    const QString shown = header + line.left(limit - 1) + "\n" + line.mid(limit - 1, limit) + "\n" +
                          line.mid(2 * limit - 1) + "\n" + exact;
    QCOMPARE(context.shownText(), shown);
    QCOMPARE(appended.at(0).at(0).toString(), shown);

    // A second block is broken the same way, after the separator.
    const QString more(limit + 1, QLatin1Char('d'));
    context.handleEvent(answered(kRegistry, "198.51.100.2", more.toStdString()));
    QCOMPARE(appended.at(1).at(0).toString(),
             "\n\n" + header + more.left(limit) + "\n" + more.right(1));
    const QString all = context.responseText();
    QCOMPARE(all, header + line + "\n" + exact + "\n\n" + header + more);
    QCOMPARE(context.shownText().size(), all.size() + 3);

    // Shown positions map back onto the complete text.
    const int second = static_cast<int>(header.size()) + limit - 1; // the first added break
    QCOMPARE(context.responseTextBetween(0, context.shownText().size()), all);
    QCOMPARE(context.responseTextBetween(second - 2, second + 3),
             line.mid(limit - 3, 4)); // across the break: "aa😀"
    QCOMPARE(context.responseTextBetween(second, second + 1), QString()); // the break alone
    QCOMPARE(context.responseTextBetween(second + 3, second - 2), line.mid(limit - 3, 4));
    QCOMPARE(context.responseTextBetween(-10, 5), all.left(5));
    const int end = static_cast<int>(context.shownText().size());
    QCOMPARE(context.responseTextBetween(end - 1, end + 50), all.right(1));
}

// An answer's "abc<U+202E>gpj.exe" reads "abcexe.jpg" unless written out; the
// window and a copy of it show the escapes, the response text keeps the answer,
// and a written-out control next to an added break maps back to the same text.
void WhoisContextTest::directionControlsWrittenOut() {
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    const int limit = WhoisContext::kShownLineLimit;
    const QString name = QStringLiteral("abc\u202Egpj.exe \u2066x\u2069");
    const QString seen =
        QStringLiteral("abc\\226\\128\\174gpj.exe \\226\\129\\166x\\226\\129\\169");
    const QString longLine = QString(limit - 2, QLatin1Char('a')) + QStringLiteral("\u202A") + "b";
    context.handleEvent(
        answered(kRegistry, "198.51.100.2", (name + "\n" + longLine).toStdString()));
    const QString header = QStringLiteral("[whois.registry.test (198.51.100.2)]\n");
    QCOMPARE(context.responseText(), header + name + "\n" + longLine);
    const QString longSeen = QString(limit - 2, QLatin1Char('a')) + "\\226\\128\\170b";
    QCOMPARE(context.shownText(),
             header + seen + "\n" + longSeen.left(limit) + "\n" + longSeen.mid(limit));
    const int start = static_cast<int>(header.size());
    QCOMPARE(context.responseTextBetween(start, start + static_cast<int>(seen.size())), seen);
    QCOMPARE(context.responseTextBetween(0, static_cast<int>(context.shownText().size())),
             header + seen + "\n" + longSeen);
}

void WhoisContextTest::germanTexts() {
    // The catalogue's entries are found under the class's own context.
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/i18n/corvane_de.qm")));
    QCoreApplication::installTranslator(&german);
    WhoisContext context(QStringLiteral("Whois"), nullptr);
    context.setTarget(QStringLiteral("AS99999999999"));
    const QString error = context.targetError();
    context.handleEvent(answered(kRegistry, "198.51.100.2", {}));
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(error, QStringLiteral("AS-Nummern reichen bis 4294967295."));
    QCOMPARE(context.responseText(),
             QStringLiteral("[whois.registry.test (198.51.100.2)]\n[Es kam nichts zurück.]"));
}

QTEST_GUILESS_MAIN(WhoisContextTest)

#include "whois_context_test.moc"
