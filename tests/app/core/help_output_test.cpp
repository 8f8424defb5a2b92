// The help as text and as JSON: golden files, the documented sample lines, the
// block structure, and the JSON document read back.
#include "app/core/command_table.h"
#include "app/core/help_output.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace corvane::app;

namespace {

const QString kUsage = QStringLiteral(
    "corvane [--new-window] COMMAND [TARGET] [OPTIONS]\n"
    "corvane [COMMAND] --help [--json] | corvane --version\n"
    "Open a GUI tab. Targets are optional and start checks unless marked otherwise.\n"
    "Times are in milliseconds. --port selects TCP for ping. -f means Don't Fragment.\n");

QString readData(const char* name) {
    const QString path = QFINDTESTDATA(QStringLiteral("core/data/") + QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

const CommandDefinition& commandNamed(const QString& name) {
    for (const CommandDefinition& command : commandTable()) {
        if (command.names.first() == name) return command;
    }
    qFatal("no command %s", qPrintable(name));
}

QJsonObject optionObject(const QJsonObject& command, const QString& flag) {
    for (const QJsonValue& option : command.value(QStringLiteral("options")).toArray()) {
        if (option.toObject().value(QStringLiteral("flags")).toArray().first().toString() == flag)
            return option.toObject();
    }
    return {};
}

QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& entry : value.toArray())
        list.append(entry.toString());
    return list;
}

} // namespace

class HelpOutputTest : public QObject {
    Q_OBJECT

private slots:
    void goldenFiles_data();
    void goldenFiles();
    void documentedLines_data();
    void documentedLines();
    void blocks();
    void jsonReadBack();
    void jsonOptions_data();
    void jsonOptions();
    void typeNames();
};

void HelpOutputTest::goldenFiles_data() {
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("file");
    QTest::newRow("text") << false << "help.txt";
    QTest::newRow("json") << true << "help.json";
}

void HelpOutputTest::goldenFiles() {
    QFETCH(bool, json);
    QFETCH(QString, file);
    const QString expected = readData(file.toLatin1().constData());
    QVERIFY(!expected.isEmpty());
    QCOMPARE(printCommandHelp(nullptr, json), expected);
}

void HelpOutputTest::documentedLines_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("lines");

    QTest::newRow("diagnose")
        << "diagnose"
        << "\ndiagnose, diag [outsideHost]  Check local connectivity and optionally a host\n"
           "  --port, -p 1..65535  [integer, default: 443]\n";
    QTest::newRow("ping")
        << "ping"
        << "\nping [target]  Ping a host (ICMP or TCP)\n"
           "  --ipv4, -4  [enum, sets family=IPv4, default: IPv4, conflicts: --ipv6]\n"
           "  --ipv6, -6  [enum, sets family=IPv6, default: IPv4, conflicts: --ipv4]\n"
           "  --timeout 100..60000  [integer, ms, default: 2000]\n"
           "  --interval 200..60000  [integer, ms, default: 1000]\n"
           "  --size, -s 0..65500  [integer, bytes, default: 56, conflicts: --tcp, --port]\n"
           "  --ttl 1..255  [integer, hops, default: 64, conflicts: --tcp, --port]\n"
           "  --dont-fragment, --df, --nf, -f  [boolean, sets dontFragment=true, default: false, "
           "conflicts: --no-dont-fragment, --tcp, --port]\n"
           "  --no-dont-fragment, --allow-fragment  [boolean, sets dontFragment=false, default: "
           "false, conflicts: --dont-fragment]\n"
           "  --icmp  [enum, sets protocol=Icmp, default: Icmp, conflicts: --tcp, --port]\n"
           "  --tcp  [enum, sets protocol=Tcp, default: Icmp, conflicts: --icmp, --ttl, --size, "
           "--dont-fragment]\n"
           "  --port, -p 1..65535  [integer, default: 443, conflicts: --icmp, --ttl, --size, "
           "--dont-fragment]\n";
    QTest::newRow("rounds")
        << "trace"
        << "  --rounds 1..1000  [integer, rounds, default: 3, conflicts: --no-rounds-limited]\n"
           "    Enables the round limit. Without a limit, tracing continues until stopped.\n";
    QTest::newRow("probe names")
        << "dns"
        << "  --probe-names TEXT  [string, default: saved list, conflicts: --no-probes]\n"
           "    Comma-separated names for this tab only (up to 100).\n";
    QTest::newRow("empty default") << "dns"
                                   << "  --server TEXT  [string, default: empty]\n";
    QTest::newRow("band") << "wifi"
                          << "  --band TEXT  [enum, GHz, default: all, choices: all|2.4|5|6]\n";
    QTest::newRow("adapter") << "wifi"
                             << "  --adapter TEXT  [string, default: empty]\n"
                                "    Filter results by exact adapter name or native ID.\n";
    QTest::newRow("no target, no brackets") << "connections"
                                            << "\nconnections, con  Show local sockets\n";
    QTest::newRow("no routes")
        << "interfaces"
        << "  --no-routes  [enum, sets view=Interfaces, default: Interfaces, conflicts: --routes, "
           "--all-routes]\n"
           "    Cannot be combined with a route target.\n";
    QTest::newRow("boolean twin")
        << "trace"
        << "  --rdns  [boolean, sets reverseDns=true, default: true, conflicts: --no-rdns]\n"
           "  --no-rdns, -n  [boolean, sets reverseDns=false, default: true, conflicts: --rdns]\n";
}

void HelpOutputTest::documentedLines() {
    QFETCH(QString, command);
    QFETCH(QString, lines);
    const QString text = printCommandHelp(&commandNamed(command), false);
    QVERIFY2(text.contains(lines), qPrintable(text));
    QVERIFY(printCommandHelp(nullptr, false).contains(lines));
}

// The general help is the usage and one block per command; a command's help is
// the usage and its block alone.
void HelpOutputTest::blocks() {
    const QString general = printCommandHelp(nullptr, false);
    QVERIFY(general.startsWith(kUsage));
    QString joined = kUsage;
    QStringList heads;
    for (const CommandDefinition& command : commandTable()) {
        const QString own = printCommandHelp(&command, false);
        QVERIFY(
            own.startsWith(kUsage + QLatin1Char('\n') + command.names.join(QStringLiteral(", "))));
        QCOMPARE(own.count(QStringLiteral("\n\n")), 1);
        joined += own.mid(kUsage.size());
        heads.append(command.names.first());
    }
    QCOMPARE(general, joined);
    QCOMPARE(general.count(QStringLiteral("\n\n")), 11);
    QCOMPARE(heads, (QStringList{"diagnose", "ping", "trace", "mtu", "connections", "interfaces",
                                 "dns", "whois", "portscan", "discover", "wifi"}));
}

void HelpOutputTest::jsonReadBack() {
    const QString text = printCommandHelp(nullptr, true);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Indented with four blanks, keys sorted, a line feed at the end.
    QCOMPARE(QString::fromUtf8(document.toJson(QJsonDocument::Indented)), text);
    QVERIFY(text.startsWith(QStringLiteral("{\n    \"commands\": [\n        {\n")));

    const QJsonObject root = document.object();
    QCOMPARE(root.keys(), (QStringList{"commands", "usage"}));
    QCOMPARE(root.value(QStringLiteral("usage")).toString(), kUsage);
    const QJsonArray commands = root.value(QStringLiteral("commands")).toArray();
    QCOMPARE(commands.size(), commandTable().size());
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const QJsonObject command = commands.at(i).toObject();
        const CommandDefinition& definition = commandTable().at(i);
        QCOMPARE(command.keys(),
                 (QStringList{"description", "names", "options", "startsWithTarget", "target"}));
        QCOMPARE(strings(command.value(QStringLiteral("names"))), definition.names);
        QCOMPARE(command.value(QStringLiteral("target")).toString(), definition.target);
        QCOMPARE(command.value(QStringLiteral("options")).toArray().size(),
                 definition.options.size());
    }
    QStringList starting;
    for (const QJsonValue& command : commands) {
        if (command.toObject().value(QStringLiteral("startsWithTarget")).toBool())
            starting.append(strings(command.toObject().value(QStringLiteral("names"))).first());
    }
    QCOMPARE(starting,
             (QStringList{"diagnose", "ping", "trace", "mtu", "interfaces", "dns", "whois"}));

    const QJsonObject dns =
        QJsonDocument::fromJson(
            printCommandHelp(&commandNamed(QStringLiteral("dns")), true).toUtf8())
            .object();
    QCOMPARE(dns.value(QStringLiteral("commands")).toArray().size(), 1);
    QCOMPARE(strings(dns.value(QStringLiteral("commands"))
                         .toArray()
                         .first()
                         .toObject()
                         .value(QStringLiteral("names"))),
             QStringList{"dns"});
}

void HelpOutputTest::jsonOptions_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QJsonObject>("expected");

    const auto array = [](const QStringList& list) { return QJsonArray::fromStringList(list); };
    QTest::newRow("ping port") << "ping"
                               << "--port"
                               << QJsonObject{{"flags", array({"--port", "-p"})},
                                              {"argument", "1..65535"},
                                              {"property", "port"},
                                              {"type", "integer"},
                                              {"unit", ""},
                                              {"default", 443},
                                              {"conflicts", array({"--icmp", "--ttl", "--size",
                                                                   "--dont-fragment"})},
                                              {"implies", "--tcp"},
                                              {"minimum", 1},
                                              {"maximum", 65535}};
    QTest::newRow("diagnose port implies nothing")
        << "diagnose"
        << "--port"
        << QJsonObject{{"flags", array({"--port", "-p"})},
                       {"argument", "1..65535"},
                       {"property", "outsidePort"},
                       {"type", "integer"},
                       {"unit", ""},
                       {"default", 443},
                       {"conflicts", QJsonArray()},
                       {"minimum", 1},
                       {"maximum", 65535}};
    QTest::newRow("probe names") << "dns"
                                 << "--probe-names"
                                 << QJsonObject{{"flags", array({"--probe-names"})},
                                                {"argument", "TEXT"},
                                                {"property", "probeNames"},
                                                {"type", "string"},
                                                {"unit", ""},
                                                {"default", QJsonValue::Null},
                                                {"conflicts", array({"--no-probes"})},
                                                {"defaultSource", "saved list"},
                                                {"maxItems", 100},
                                                {"separator", ","}};
    QTest::newRow("empty text default") << "dns"
                                        << "--server"
                                        << QJsonObject{{"flags", array({"--server"})},
                                                       {"argument", "TEXT"},
                                                       {"property", "server"},
                                                       {"type", "string"},
                                                       {"unit", ""},
                                                       {"default", ""},
                                                       {"conflicts", QJsonArray()}};
    QTest::newRow("enum flag") << "ping"
                               << "--icmp"
                               << QJsonObject{{"flags", array({"--icmp"})},
                                              {"argument", ""},
                                              {"property", "protocol"},
                                              {"type", "enum"},
                                              {"unit", ""},
                                              {"default", "Icmp"},
                                              {"conflicts", array({"--tcp", "--port"})},
                                              {"value", "Icmp"}};
    QTest::newRow("boolean twin") << "connections"
                                  << "--no-rdns"
                                  << QJsonObject{{"flags", array({"--no-rdns", "-n"})},
                                                 {"argument", ""},
                                                 {"property", "reverseDns"},
                                                 {"type", "boolean"},
                                                 {"unit", ""},
                                                 {"default", true},
                                                 {"conflicts", array({"--rdns"})},
                                                 {"value", false}};
    QTest::newRow("round limit") << "trace"
                                 << "--rounds"
                                 << QJsonObject{{"flags", array({"--rounds"})},
                                                {"argument", "1..1000"},
                                                {"property", "roundLimit"},
                                                {"type", "integer"},
                                                {"unit", "rounds"},
                                                {"default", 3},
                                                {"conflicts", array({"--no-rounds-limited"})},
                                                {"implies", "--rounds-limited"},
                                                {"minimum", 1},
                                                {"maximum", 1000}};
    QTest::newRow("all routes") << "interfaces"
                                << "--all-routes"
                                << QJsonObject{
                                       {"flags", array({"--all-routes"})},
                                       {"argument", ""},
                                       {"property", "allRoutes"},
                                       {"type", "boolean"},
                                       {"unit", ""},
                                       {"default", false},
                                       {"conflicts", array({"--no-all-routes", "--no-routes"})},
                                       {"value", true},
                                       {"implies", "--routes"}};
    QTest::newRow("no routes") << "interfaces"
                               << "--no-routes"
                               << QJsonObject{{"flags", array({"--no-routes"})},
                                              {"argument", ""},
                                              {"property", "view"},
                                              {"type", "enum"},
                                              {"unit", ""},
                                              {"default", "Interfaces"},
                                              {"conflicts", array({"--routes", "--all-routes"})},
                                              {"value", "Interfaces"},
                                              {"conflictsWithTarget", true}};
    QTest::newRow("choice with unit") << "wifi"
                                      << "--band"
                                      << QJsonObject{{"flags", array({"--band"})},
                                                     {"argument", "TEXT"},
                                                     {"property", "bandIndex"},
                                                     {"type", "enum"},
                                                     {"unit", "GHz"},
                                                     {"default", "all"},
                                                     {"conflicts", QJsonArray()},
                                                     {"choices", array({"all", "2.4", "5", "6"})}};
}

void HelpOutputTest::jsonOptions() {
    QFETCH(QString, command);
    QFETCH(QString, flag);
    QFETCH(QJsonObject, expected);
    const QJsonObject document =
        QJsonDocument::fromJson(printCommandHelp(&commandNamed(command), true).toUtf8()).object();
    const QJsonObject option =
        optionObject(document.value(QStringLiteral("commands")).toArray().first().toObject(), flag);
    QCOMPARE(option, expected);
}

void HelpOutputTest::typeNames() {
    const CommandDefinition& ping = commandNamed(QStringLiteral("ping"));
    const CommandDefinition& wifi = commandNamed(QStringLiteral("wifi"));
    QCOMPARE(typeName(ping.options.at(0)), QStringLiteral("enum"));    // --ipv4
    QCOMPARE(typeName(ping.options.at(2)), QStringLiteral("integer")); // --timeout
    QCOMPARE(typeName(ping.options.at(6)), QStringLiteral("boolean")); // --dont-fragment
    QCOMPARE(typeName(wifi.options.at(5)), QStringLiteral("string"));  // --adapter
    QCOMPARE(typeName(wifi.options.at(6)), QStringLiteral("enum"));    // --band
}

QTEST_GUILESS_MAIN(HelpOutputTest)
#include "help_output_test.moc"
