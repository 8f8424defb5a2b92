// Command-line parsing: argument lists to launch requests or messages, the
// built command table, and the real program answering help, version and errors.
#include "app/core/command_line.h"
#include "app/core/command_table.h"
#include "app/core/help_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane::app;

namespace {

using Kind = ToolContext::Kind;

QString usageError(const QString& text) {
    return QStringLiteral("corvane: ") + text + QStringLiteral("\nTry corvane --help\n");
}

const CommandDefinition& commandNamed(const QString& name) {
    for (const CommandDefinition& command : commandTable()) {
        if (command.names.first() == name) return command;
    }
    qFatal("no command %s", qPrintable(name));
}

const CommandOption& optionNamed(const CommandDefinition& command, const QString& flag) {
    for (const CommandOption& option : command.options) {
        if (option.flags.first() == flag) return option;
    }
    qFatal("no option %s", qPrintable(flag));
}

QStringList firstFlags(const CommandDefinition& command) {
    QStringList flags;
    for (const CommandOption& option : command.options)
        flags.append(option.flags.first());
    return flags;
}

// Equal maps whose values also have the same types (443 is an int, not "443").
bool sameSettings(const QVariantMap& actual, const QVariantMap& expected) {
    if (actual.keys() != expected.keys()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant value = actual.value(it.key());
        if (value.typeId() != it.value().typeId() || value != it.value()) return false;
    }
    return true;
}

QString describe(const QVariantMap& map) {
    QStringList parts;
    for (auto it = map.begin(); it != map.end(); ++it)
        parts.append(it.key() + QLatin1Char('=') + QString::fromLatin1(it.value().typeName()) +
                     QLatin1Char(':') + it.value().toStringList().join(QLatin1Char(',')) +
                     it.value().toString());
    return parts.join(QStringLiteral("; "));
}

QString corvaneProgram() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../../app/corvane"));
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.0.3")); }

    void launchRequests_data();
    void launchRequests();
    void usageErrors_data();
    void usageErrors();
    void helpRequests_data();
    void helpRequests();

    void builtTable();
    void negatedTwins();
    void conflicts_data();
    void conflicts();
    void argumentTexts();

    void programAnswersWithoutInstance_data();
    void programAnswersWithoutInstance();
    void programLinksNoWindowLibraries();
    void programWithoutInstanceLibrary();
};

void CommandLineTest::launchRequests_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("newWindow");

    const QString host = QStringLiteral("host");
    QTest::newRow("nothing") << QStringList{} << int(Kind::NewTab) << QVariantMap{} << false
                             << false;
    QTest::newRow("new window only")
        << QStringList{"--new-window"} << int(Kind::NewTab) << QVariantMap{} << false << true;
    QTest::newRow("command lower-cased") << QStringList{"PING", "host"} << int(Kind::Ping)
                                         << QVariantMap{{"target", host}} << true << false;
    QTest::newRow("second name") << QStringList{"traceroute", "host"} << int(Kind::Trace)
                                 << QVariantMap{{"target", host}} << true << false;
    QTest::newRow("new window anywhere")
        << QStringList{"ping", "host", "--new-window"} << int(Kind::Ping)
        << QVariantMap{{"target", host}} << true << true;
    QTest::newRow("switch taken out of a value position")
        << QStringList{"ping", "--ttl", "--new-window", "5"} << int(Kind::Ping)
        << QVariantMap{{"ttl", 5}} << false << true;
    QTest::newRow("target kept with its blanks")
        << QStringList{"ping", " my host "} << int(Kind::Ping)
        << QVariantMap{{"target", " my host "}} << true << false;
    QTest::newRow("port selects tcp")
        << QStringList{"ping", "-p", "443", "host"} << int(Kind::Ping)
        << QVariantMap{{"port", 443}, {"protocol", "Tcp"}, {"target", host}} << true << false;
    QTest::newRow("inline values")
        << QStringList{"ping", "--port=80", "--interval=500", "host"} << int(Kind::Ping)
        << QVariantMap{{"port", 80}, {"protocol", "Tcp"}, {"intervalMs", 500}, {"target", host}}
        << true << false;
    QTest::newRow("ping flags") << QStringList{"ping", "-6",    "--allow-fragment",
                                               "-s",   "0",     "--ttl",
                                               "255",  "--icmp"}
                                << int(Kind::Ping)
                                << QVariantMap{{"family", "IPv6"},
                                               {"dontFragment", false},
                                               {"payloadSize", 0},
                                               {"ttl", 255},
                                               {"protocol", "Icmp"}}
                                << false << false;
    QTest::newRow("diagnose port is no ping port")
        << QStringList{"diag", "host", "-p", "80"} << int(Kind::Diagnose)
        << QVariantMap{{"outsideHost", host}, {"outsidePort", 80}} << true << false;
    QTest::newRow("round count turns the limit on")
        << QStringList{"trace", "--rounds", "5", "host"} << int(Kind::Trace)
        << QVariantMap{{"roundLimit", 5}, {"roundsLimited", true}, {"target", host}} << true
        << false;
    QTest::newRow("trace rdns twin short form")
        << QStringList{"trace", "-n", "-m", "64"} << int(Kind::Trace)
        << QVariantMap{{"reverseDns", false}, {"maxHops", 64}} << false << false;
    QTest::newRow("mtu") << QStringList{"path-mtu", "--tries", "5", "-4", "host"}
                         << int(Kind::PathMtu)
                         << QVariantMap{{"tries", 5}, {"family", "IPv4"}, {"target", host}} << true
                         << false;
    QTest::newRow("connections take no start")
        << QStringList{"con", "-n", "--filter", "tcp and port 22", "--no-paused"}
        << int(Kind::Connections)
        << QVariantMap{{"reverseDns", false}, {"filter", "tcp and port 22"}, {"paused", false}}
        << false << false;
    QTest::newRow("route target") << QStringList{"interfaces", "192.0.2.1"} << int(Kind::Interfaces)
                                  << QVariantMap{{"routeTarget", "192.0.2.1"}, {"view", "Routes"}}
                                  << true << false;
    QTest::newRow("all routes show routes")
        << QStringList{"if", "--all-routes"} << int(Kind::Interfaces)
        << QVariantMap{{"allRoutes", true}, {"view", "Routes"}} << false << false;
    QTest::newRow("no all routes keeps the view")
        << QStringList{"if", "--no-all-routes"} << int(Kind::Interfaces)
        << QVariantMap{{"allRoutes", false}} << false << false;
    QTest::newRow("interface view") << QStringList{"if", "--no-routes"} << int(Kind::Interfaces)
                                    << QVariantMap{{"view", "Interfaces"}} << false << false;
    QTest::newRow("dns type upper-cased")
        << QStringList{"dns", "--type", "aaaa", "host"} << int(Kind::Dns)
        << QVariantMap{{"typeFilter", "AAAA"}, {"name", host}} << true << false;
    QTest::newRow("dns value with leading blank as next argument")
        << QStringList{"dns",     "--server",   " 192.0.2.53", "--class=ch",
                       "--no-rd", "--udp-size", "512",         "--tcp"}
        << int(Kind::Dns)
        << QVariantMap{{"server", " 192.0.2.53"},
                       {"dnsClass", "ch"},
                       {"recursionDesired", false},
                       {"udpPayloadSize", 512},
                       {"transport", "Tcp"}}
        << false << false;
    QTest::newRow("probe names cleaned")
        << QStringList{"dns", "--probe-names", "WWW, mail"} << int(Kind::Dns)
        << QVariantMap{{"probeNames", QStringList{"www", "mail"}}} << false << false;
    QTest::newRow("whois") << QStringList{"whois", "--timeout", "60000", "AS64496"}
                           << int(Kind::Whois)
                           << QVariantMap{{"timeoutMs", 60000}, {"target", "AS64496"}} << true
                           << false;
    QTest::newRow("portscan opens prepared")
        << QStringList{"port-scan", "host", "-p", "22,80", "--workers", "500"}
        << int(Kind::PortScan)
        << QVariantMap{{"target", host}, {"ports", "22,80"}, {"workers", 500}} << false << false;
    QTest::newRow("discover opens prepared")
        << QStringList{"discover", "192.0.2.0/24", "--group", "Subnet", "--no-ipv6"}
        << int(Kind::Discover)
        << QVariantMap{{"ranges", "192.0.2.0/24"}, {"grouping", 1}, {"ipv6", false}} << false
        << false;
    QTest::newRow("wifi band and type")
        << QStringList{"wi-fi", "--band", "2.4", "--type", "MESH", "--interval", "5000"}
        << int(Kind::Wifi) << QVariantMap{{"bandIndex", 1}, {"typeIndex", 4}, {"intervalMs", 5000}}
        << false << false;
    QTest::newRow("wifi start is the start flag")
        << QStringList{"wifi", "--start"} << int(Kind::Wifi) << QVariantMap{} << true << false;
    QTest::newRow("wifi no start")
        << QStringList{"wifi", "--no-start", "--no-continuous"} << int(Kind::Wifi)
        << QVariantMap{{"continuous", false}} << false << false;
    QTest::newRow("wifi idle") << QStringList{"wifi"} << int(Kind::Wifi) << QVariantMap{} << false
                               << false;
}

void CommandLineTest::launchRequests() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QVariantMap, settings);
    QFETCH(bool, start);
    QFETCH(bool, newWindow);

    const CommandLineResult result = parseCommandLine(arguments);
    QCOMPARE(result.message, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(int(result.kind), kind);
    QVERIFY2(sameSettings(result.settings, settings), qPrintable(describe(result.settings)));
    QCOMPARE(result.start, start);
    QCOMPARE(result.newWindow, newWindow);
}

void CommandLineTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QStringList tooManyNames{"dns", "--probe-names"};
    QStringList names;
    for (int i = 0; i < 101; ++i)
        names.append(QStringLiteral("n%1").arg(i));
    tooManyNames.append(names.join(QLatin1Char(',')));
    const QString probeError =
        QStringLiteral("--probe-names expects up to 100 valid, distinct DNS names");
    const QString repeated = QStringLiteral("Unknown, conflicting or repeated option: ");

    QTest::newRow("json without help") << QStringList{"--json"} << "--json requires --help";
    QTest::newRow("json with a command")
        << QStringList{"ping", "--json"} << "--json requires --help";
    QTest::newRow("version with more")
        << QStringList{"--version", "--new-window"} << "Unknown command: --version";
    QTest::newRow("unknown command") << QStringList{"Frob"} << "Unknown command: frob";
    QTest::newRow("help of unknown command")
        << QStringList{"--help", "bogus"} << "Unknown command: bogus";
    QTest::newRow("option first") << QStringList{"-x", "ping"} << "Unknown command: -x";
    QTest::newRow("option names keep case")
        << QStringList{"ping", "--TTL", "5"} << repeated + "--TTL";
    QTest::newRow("option of another command")
        << QStringList{"ping", "--rdns"} << repeated + "--rdns";
    QTest::newRow("unknown with inline value")
        << QStringList{"ping", "--bogus=1"} << repeated + "--bogus";
    QTest::newRow("same property") << QStringList{"ping", "--icmp", "--tcp"} << repeated + "--tcp";
    QTest::newRow("repeated") << QStringList{"ping", "--ttl", "5", "--ttl", "6"}
                              << repeated + "--ttl";
    QTest::newRow("another flag of one option")
        << QStringList{"ping", "--df", "-f"} << repeated + "-f";
    QTest::newRow("option and its twin")
        << QStringList{"ping", "-f", "--allow-fragment"} << repeated + "--allow-fragment";
    QTest::newRow("rdns and -n") << QStringList{"trace", "--rdns", "-n"} << repeated + "-n";
    QTest::newRow("family twice") << QStringList{"portscan", "-4", "-6"} << repeated + "-6";
    QTest::newRow("port after icmp")
        << QStringList{"ping", "--icmp", "-p", "80"} << "-p conflicts with --icmp";
    QTest::newRow("icmp after port")
        << QStringList{"ping", "-p", "80", "--icmp"} << "--icmp conflicts with --port";
    QTest::newRow("ttl after tcp")
        << QStringList{"ping", "--tcp", "--ttl=9"} << "--ttl conflicts with --tcp";
    QTest::newRow("rounds and unlimited")
        << QStringList{"trace", "--rounds", "5", "--no-rounds-limited"}
        << "--no-rounds-limited conflicts with --rounds";
    QTest::newRow("udp size without edns") << QStringList{"dns", "--udp-size", "600", "--no-edns"}
                                           << "--no-edns conflicts with --udp-size";
    QTest::newRow("names without probes")
        << QStringList{"dns", "--no-probes", "--probe-names", "www"}
        << "--probe-names conflicts with --no-probes";
    QTest::newRow("neither family") << QStringList{"discover", "--no-ipv4", "--no-ipv6"}
                                    << "--no-ipv6 conflicts with --no-ipv4";
    QTest::newRow("all routes with interface view")
        << QStringList{"if", "--no-routes", "--all-routes"}
        << "--all-routes conflicts with --no-routes";
    QTest::newRow("value missing at the end")
        << QStringList{"ping", "--ttl"} << "Missing value for --ttl";
    QTest::newRow("value looks like an option")
        << QStringList{"ping", "--ttl", "-5"} << "Missing value for --ttl";
    QTest::newRow("empty inline value") << QStringList{"ping", "--ttl="} << "Empty value for --ttl";
    QTest::newRow("blank inline value")
        << QStringList{"dns", "--server= "} << "Empty value for --server";
    QTest::newRow("blank next value")
        << QStringList{"dns", "--server", "  "} << "Empty value for --server";
    QTest::newRow("ttl 0") << QStringList{"ping", "--ttl", "0"} << "--ttl expects 1..255";
    QTest::newRow("ttl 256") << QStringList{"ping", "--ttl=256"} << "--ttl expects 1..255";
    QTest::newRow("ttl not a number") << QStringList{"ping", "--ttl=64x"} << "--ttl expects 1..255";
    QTest::newRow("negative inline") << QStringList{"ping", "--ttl=-5"} << "--ttl expects 1..255";
    QTest::newRow("beyond int") << QStringList{"ping", "-s", "4294967352"} << "-s expects 0..65500";
    QTest::newRow("timeout below range")
        << QStringList{"whois", "--timeout", "99"} << "--timeout expects 100..60000";
    QTest::newRow("wifi interval minimum")
        << QStringList{"wifi", "--interval", "4999"} << "--interval expects 5000..60000";
    QTest::newRow("choice") << QStringList{"wifi", "--band", "7"} << "--band expects all|2.4|5|6";
    QTest::newRow("choice untrimmed") << QStringList{"discover", "--group", " kind"}
                                      << "--group expects network|subnet|kind|maker";
    QTest::newRow("probe names repeated")
        << QStringList{"dns", "--probe-names", "www,mail,WWW"} << probeError;
    QTest::newRow("probe names none") << QStringList{"dns", "--probe-names", ",,"} << probeError;
    QTest::newRow("probe name invalid")
        << QStringList{"dns", "--probe-names", "www a..b"} << probeError;
    QTest::newRow("probe names over 100") << tooManyNames << probeError;
    QTest::newRow("flag with value")
        << QStringList{"ping", "--icmp=yes"} << "Unexpected value for --icmp";
    QTest::newRow("flag with empty value")
        << QStringList{"wifi", "--start="} << "Unexpected value for --start";
    QTest::newRow("second target") << QStringList{"ping", "a", "b"} << "Unexpected argument: b";
    QTest::newRow("blank target") << QStringList{"ping", " "} << "Unexpected argument:  ";
    QTest::newRow("no target for wifi")
        << QStringList{"wifi", "host"} << "Unexpected argument: host";
    QTest::newRow("no target for connections")
        << QStringList{"connections", "x"} << "Unexpected argument: x";
    QTest::newRow("no routes before target")
        << QStringList{"interfaces", "--no-routes", "192.0.2.1"}
        << "--no-routes conflicts with a route target";
    QTest::newRow("no routes after target") << QStringList{"if", "192.0.2.1", "--no-routes"}
                                            << "--no-routes conflicts with a route target";
    // Echoed arguments can neither start a line of their own nor send a
    // terminal sequence (a window title here), nor reorder the line.
    QTest::newRow("command with control characters")
        << QStringList{"x\nFAKE\x1b]0;TITLE\a"} << "Unknown command: x\\x0afake\\x1b]0;title\\x07";
    QTest::newRow("target with a carriage return and a C1 control")
        << QStringList{"ping", "a", "b\r\u009b2J"} << "Unexpected argument: b\\x0d\\x9b2J";
    QTest::newRow("option with a direction override")
        << QStringList{"ping", "--ab\u202Egpj.exe"} << repeated + "--ab\\u202egpj.exe";
    QTest::newRow("tab and delete")
        << QStringList{"ping", "a", "\t\x7f"} << "Unexpected argument: \\x09\\x7f";
    // Qt's own options are the program's arguments like any other.
    QTest::newRow("qt platform option")
        << QStringList{"ping", "-platform", "offscreen"} << repeated + "-platform";
    QTest::newRow("qt option before the command")
        << QStringList{"-platformtheme", "wifi"} << "Unknown command: -platformtheme";
    QTest::newRow("qt title option")
        << QStringList{"whois", "-title", "--timeout", "500"} << repeated + "-title";
}

void CommandLineTest::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const CommandLineResult result = parseCommandLine(arguments);
    QCOMPARE(result.message, usageError(error));
    QCOMPARE(result.exitCode, 2);
    // The default request: nothing gathered before the error survives.
    QCOMPARE(int(result.kind), int(Kind::NewTab));
    QVERIFY(result.settings.isEmpty());
    QCOMPARE(result.start, false);
    QCOMPARE(result.newWindow, false);
}

void CommandLineTest::helpRequests_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const CommandDefinition* ping = &commandNamed(QStringLiteral("ping"));
    const CommandDefinition* dns = &commandNamed(QStringLiteral("dns"));
    QTest::newRow("version") << QStringList{"--version"} << "corvane 1.0.3\n";
    QTest::newRow("general") << QStringList{"--help"} << printCommandHelp(nullptr, false);
    QTest::newRow("general short json")
        << QStringList{"--json", "-h"} << printCommandHelp(nullptr, true);
    QTest::newRow("new window and help")
        << QStringList{"--new-window", "--help"} << printCommandHelp(nullptr, false);
    QTest::newRow("rest unread") << QStringList{"ping", "-h", "--bogus"}
                                 << printCommandHelp(ping, false);
    QTest::newRow("targets unread")
        << QStringList{"PING", "a", "b", "--help"} << printCommandHelp(ping, false);
    QTest::newRow("command json") << QStringList{"dns", "--json", "--help"}
                                  << printCommandHelp(dns, true);
}

void CommandLineTest::helpRequests() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const CommandLineResult result = parseCommandLine(arguments);
    QCOMPARE(result.message, message);
    QCOMPARE(result.exitCode, 0);
}

void CommandLineTest::builtTable() {
    QStringList mainNames;
    for (const CommandDefinition& command : commandTable())
        mainNames.append(command.names.first());
    QCOMPARE(mainNames,
             (QStringList{"diagnose", "ping", "trace", "mtu", "connections", "interfaces", "dns",
                          "whois", "portscan", "discover", "wifi"}));
    QCOMPARE(commandNamed(QStringLiteral("mtu")).names, (QStringList{"mtu", "path-mtu"}));
    QCOMPARE(firstFlags(commandNamed(QStringLiteral("ping"))),
             (QStringList{"--ipv4", "--ipv6", "--timeout", "--interval", "--size", "--ttl",
                          "--dont-fragment", "--no-dont-fragment", "--icmp", "--tcp", "--port"}));
    QCOMPARE(&commandTable(), &commandTable());
}

void CommandLineTest::negatedTwins() {
    const CommandOption& twin =
        optionNamed(commandNamed(QStringLiteral("ping")), QStringLiteral("--no-dont-fragment"));
    QCOMPARE(twin.flags, (QStringList{"--no-dont-fragment", "--allow-fragment"}));
    QCOMPARE(twin.value, QVariant(false));
    QCOMPARE(twin.defaultValue, QVariant(false));
    for (const char* name : {"trace", "connections", "discover"}) {
        const CommandOption& rdns =
            optionNamed(commandNamed(QString::fromLatin1(name)), QStringLiteral("--no-rdns"));
        QCOMPARE(rdns.flags, (QStringList{"--no-rdns", "-n"}));
        QCOMPARE(rdns.property, QStringLiteral("reverseDns"));
    }
    // Flags with a text value have no twin; "--no-routes" is an option of its own.
    const CommandDefinition& interfaces = commandNamed(QStringLiteral("interfaces"));
    QCOMPARE(firstFlags(interfaces),
             (QStringList{"--routes", "--no-routes", "--all-routes", "--no-all-routes"}));
    QCOMPARE(optionNamed(interfaces, QStringLiteral("--no-routes")).value,
             QVariant(QStringLiteral("Interfaces")));
}

void CommandLineTest::conflicts_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("conflicts");

    QTest::newRow("ping port") << "ping"
                               << "--port"
                               << QStringList{"--icmp", "--ttl", "--size", "--dont-fragment"};
    QTest::newRow("ping tcp") << "ping"
                              << "--tcp"
                              << QStringList{"--icmp", "--ttl", "--size", "--dont-fragment"};
    QTest::newRow("ping df") << "ping"
                             << "--dont-fragment"
                             << QStringList{"--no-dont-fragment", "--tcp", "--port"};
    QTest::newRow("ping df twin") << "ping"
                                  << "--no-dont-fragment" << QStringList{"--dont-fragment"};
    QTest::newRow("ping ipv4") << "ping"
                               << "--ipv4" << QStringList{"--ipv6"};
    QTest::newRow("dns no edns") << "dns"
                                 << "--no-edns"
                                 << QStringList{"--edns", "--udp-size", "--dnssec", "--nsid"};
    QTest::newRow("dns udp size") << "dns"
                                  << "--udp-size" << QStringList{"--no-edns"};
    QTest::newRow("dns transport") << "dns"
                                   << "--udp-then-tcp" << QStringList{"--udp", "--tcp"};
    QTest::newRow("no routes") << "interfaces"
                               << "--no-routes" << QStringList{"--routes", "--all-routes"};
    QTest::newRow("all routes") << "interfaces"
                                << "--all-routes" << QStringList{"--no-all-routes", "--no-routes"};
    QTest::newRow("discover no ipv4") << "discover"
                                      << "--no-ipv4" << QStringList{"--ipv4", "--no-ipv6"};
    QTest::newRow("diagnose port") << "diagnose"
                                   << "--port" << QStringList{};
}

void CommandLineTest::conflicts() {
    QFETCH(QString, command);
    QFETCH(QString, option);
    QFETCH(QStringList, conflicts);

    const CommandDefinition& definition = commandNamed(command);
    QCOMPARE(conflictsOf(definition, optionNamed(definition, option)), conflicts);
}

void CommandLineTest::argumentTexts() {
    const CommandDefinition& ping = commandNamed(QStringLiteral("ping"));
    QCOMPARE(argumentText(optionNamed(ping, QStringLiteral("--size"))), QStringLiteral("0..65500"));
    QCOMPARE(argumentText(optionNamed(ping, QStringLiteral("--timeout"))),
             QStringLiteral("100..60000"));
    QCOMPARE(argumentText(optionNamed(ping, QStringLiteral("--icmp"))), QString());
    QCOMPARE(
        argumentText(optionNamed(commandNamed(QStringLiteral("dns")), QStringLiteral("--server"))),
        QStringLiteral("TEXT"));
    QCOMPARE(
        argumentText(optionNamed(commandNamed(QStringLiteral("wifi")), QStringLiteral("--band"))),
        QStringLiteral("TEXT"));
    QCOMPARE(
        argumentText(optionNamed(commandNamed(QStringLiteral("trace")), QStringLiteral("--rdns"))),
        QString());
}

void CommandLineTest::programAnswersWithoutInstance_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("version") << QStringList{"--version"} << 0 << "corvane 1.0.3\n"
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << printCommandHelp(nullptr, false) << "";
    QTest::newRow("json help") << QStringList{"--help", "--json"} << 0
                               << printCommandHelp(nullptr, true) << "";
    // The program reads the table from a copy made at build time: every
    // command's help, which shows each option with all it holds, matches.
    for (const CommandDefinition& command : commandTable()) {
        const QString name = command.names.first();
        QTest::addRow("help of %s", qPrintable(name))
            << QStringList{name, "--help"} << 0 << printCommandHelp(&command, false) << "";
        QTest::addRow("json help of %s", qPrintable(name))
            << QStringList{name, "--help", "--json"} << 0 << printCommandHelp(&command, true) << "";
    }
    QTest::newRow("json help of one command")
        << QStringList{"wifi", "-h", "--json"} << 0
        << printCommandHelp(&commandNamed(QStringLiteral("wifi")), true) << "";
    QTest::newRow("name list checked")
        << QStringList{"dns", "--probe-names", "a..b"} << 2 << ""
        << usageError(QStringLiteral("--probe-names expects up to 100 valid, distinct DNS names"));
    QTest::newRow("usage error") << QStringList{"ping", "--ttl", "0"} << 2 << ""
                                 << usageError(QStringLiteral("--ttl expects 1..255"));
    QTest::newRow("unknown command")
        << QStringList{"frob"} << 2 << "" << usageError(QStringLiteral("Unknown command: frob"));
    QTest::newRow("qt option is ours")
        << QStringList{"ping", "-platform", "bogus"} << 2 << ""
        << usageError(QStringLiteral("Unknown, conflicting or repeated option: -platform"));
    QTest::newRow("hostile command")
        << QStringList{"x\nFAKE\x1b]0;TITLE\a"} << 2 << ""
        << usageError(QStringLiteral("Unknown command: x\\x0afake\\x1b]0;title\\x07"));
}

// The real program answers text requests by itself, in a terminal without a
// display (Qt would abort there), and never takes the single-instance lock.
void CommandLineTest::programAnswersWithoutInstance() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const QString program = corvaneProgram();
    if (!QFileInfo(program).isExecutable()) QSKIP("the corvane program is not built");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) QSKIP("no private runtime folder to watch for lock files");
    const QStringList before = QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), out);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// A launch handed to a running instance loads Qt Core and no window or
// network library: those come with the instance's library, which the
// process loads only once it has become the instance.
void CommandLineTest::programLinksNoWindowLibraries() {
    const QString program = corvaneProgram();
    if (!QFileInfo(program).isExecutable()) QSKIP("the corvane program is not built");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The dynamic loader lists what the program loads as it starts, and ends.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(20000));
    const QString loaded = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(loaded.contains(QStringLiteral("libQt6Core.so")), qPrintable(loaded));
    for (const char* library : {"libQt6Gui", "libQt6Network", "libQt6Qml", "libQt6Quick",
                                "libQt6Svg", "libEGL", "libGL", "libxcb", "libcorvane"})
        QVERIFY2(!loaded.contains(QLatin1String(library)), qPrintable(loaded));
}

// The instance's library missing (a broken install): one line, exit code 1,
// and the lock taken on the way is given back.
void CommandLineTest::programWithoutInstanceLibrary() {
    const QString program = corvaneProgram();
    if (!QFileInfo(program).isExecutable()) QSKIP("the corvane program is not built");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) QSKIP("no private runtime folder to watch for lock files");
    QTemporaryDir tree;
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("bin")));
    const QString copy = tree.path() + QStringLiteral("/bin/corvane");
    QVERIFY(QFile::copy(program, copy));
    const QStringList before = QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess process;
    process.start(copy, {QStringLiteral("ping"), QStringLiteral("127.0.0.1")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("corvane: Cannot load the window library: ")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("libcorvane_instance.so")), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(err.endsWith(QLatin1Char('\n')));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
