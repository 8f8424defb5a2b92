// The table of tools: one row per tool, in the order of the app menu and the
// help. It is linked beside the QML modules into the program and into the
// library the tests load, and fills the table as they are loaded, before
// any window or test reads it. Adding a tool: its folder, its pages, its
// value in ToolContext::Kind and its row here. Integer bounds and defaults are
// the context's own constants, kept beside its clamp.
#include "app/connections/connections_context.h"
#include "app/core/common_name_list.h"
#include "app/core/tool_table.h"
#include "app/diagnosis/diagnose_context.h"
#include "app/discovery/discover_context.h"
#include "app/dns/dns_context.h"
#include "app/interfaces/interfaces_context.h"
#include "app/ping/ping_context.h"
#include "app/pmtu/path_mtu_context.h"
#include "app/portscan/port_scan_context.h"
#include "app/trace/trace_context.h"
#include "app/whois/whois_context.h"
#include "app/wifi/wifi_context.h"

#include <QtGlobal>

namespace corvane::app {

namespace {

using namespace commands;

// With `startAtOnce` the context starts its checks as it is made.
ToolContext* makeDiagnoseContext(const QString& title, QObject* parent, bool startAtOnce) {
    return new DiagnoseContext(title, parent, startAtOnce);
}

QList<ToolRow> toolRows() {
    QList<ToolRow> rows;

    ToolRow diagnose = toolRow<DiagnoseContext>(
        ToolContext::Diagnose, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Quick Diagnostics"),
        "DiagnosePage.qml", "diagnose.svg", {0, 0},
        command({"diagnose", "diag"}, "outsideHost",
                "Check local connectivity and optionally a host",
                {integer({"--port", "-p"}, "outsidePort", DiagnoseContext::kOutsidePortMin,
                         DiagnoseContext::kOutsidePortMax, DiagnoseContext::kDefaultPort)}),
        makeDiagnoseContext);
    diagnose.alwaysStarts = true;
    rows.append(diagnose);

    CommandOption dontFragment =
        boolFlag({"--dont-fragment", "--df", "--nf", "-f"}, "dontFragment", false);
    dontFragment.twinAliases = {QStringLiteral("--allow-fragment")};
    CommandOption pingPort = integer({"--port", "-p"}, "port", PingContext::kPortMin,
                                     PingContext::kPortMax, PingContext::kPortDefault);
    pingPort.implies = QStringLiteral("--tcp");
    rows.append(toolRow<PingContext>(
        ToolContext::Ping, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Ping"), "PingPage.qml",
        "ping.svg", {0, 1},
        command({"ping"}, "target", "Ping a host (ICMP or TCP)",
                {ipv4Option(), ipv6Option(), timeoutOption<PingContext>(),
                 intervalOption<PingContext>(), sizeOption<PingContext>(),
                 integer({"--ttl"}, "ttl", PingContext::kTtlMin, PingContext::kTtlMax,
                         PingContext::kTtlDefault, "hops"),
                 dontFragment, enumFlag({"--icmp"}, "protocol", "Icmp", "Icmp"),
                 enumFlag({"--tcp"}, "protocol", "Tcp", "Icmp"), pingPort},
                {{"--icmp", "--port"},
                 {"--tcp", "--ttl"},
                 {"--tcp", "--size"},
                 {"--tcp", "--dont-fragment"},
                 {"--port", "--ttl"},
                 {"--port", "--size"},
                 {"--port", "--dont-fragment"}})));

    CommandOption rounds =
        integer({"--rounds"}, "roundLimit", TraceContext::kRoundLimitMin,
                TraceContext::kRoundLimitMax, TraceContext::kRoundLimitDefault, "rounds");
    rounds.implies = QStringLiteral("--rounds-limited");
    rounds.note = QStringLiteral(
        "Enables the round limit. Without a limit, tracing continues until stopped.");
    rows.append(toolRow<TraceContext>(
        ToolContext::Trace, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Traceroute"),
        "TracePage.qml", "trace.svg", {0, 2},
        command({"trace", "traceroute"}, "target", "Trace the route to a host",
                {ipv4Option(), ipv6Option(), timeoutOption<TraceContext>(),
                 intervalOption<TraceContext>(), sizeOption<TraceContext>(), rdnsOption(),
                 integer({"--max-hops", "-m"}, "maxHops", TraceContext::kMaxHopsMin,
                         TraceContext::kMaxHopsMax, TraceContext::kMaxHopsDefault, "hops"),
                 rounds, boolFlag({"--rounds-limited"}, "roundsLimited", false)},
                {{"--rounds", "--no-rounds-limited"}})));

    rows.append(toolRow<PathMtuContext>(
        ToolContext::PathMtu, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Path MTU"),
        "PathMtuPage.qml", "path_mtu.svg", {0, 3},
        command({"mtu", "path-mtu"}, "target", "Measure path MTU",
                {ipv4Option(), ipv6Option(), timeoutOption<PathMtuContext>(),
                 intervalOption<PathMtuContext>(),
                 integer({"--tries"}, "tries", PathMtuContext::kTriesMin, PathMtuContext::kTriesMax,
                         PathMtuContext::kTriesDefault, "tries/size")})));

    rows.append(toolRow<ConnectionsContext>(
        ToolContext::Connections, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Connections"),
        "ConnectionsPage.qml", "connections.svg", {1, 1},
        command({"connections", "con"}, "", "Show local sockets",
                {intervalOption<ConnectionsContext>(), rdnsOption(),
                 text({"--filter"}, "filter", ""), boolFlag({"--listening"}, "listening", false),
                 boolFlag({"--paused"}, "paused", false)})));

    CommandOption interfacesView = enumFlag({"--no-routes"}, "view", "Interfaces", "Interfaces");
    interfacesView.targetConflict = QStringLiteral("conflicts with a route target");
    interfacesView.note = QStringLiteral("Cannot be combined with a route target.");
    CommandOption allRoutes = boolFlag({"--all-routes"}, "allRoutes", false);
    allRoutes.implies = QStringLiteral("--routes");
    ToolRow interfaces = toolRow<InterfacesContext>(
        ToolContext::Interfaces, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Interfaces"),
        "InterfacesPage.qml", "interfaces.svg", {1, 0},
        command({"interfaces", "if"}, "routeTarget", "Show interfaces or look up a route",
                {enumFlag({"--routes"}, "view", "Routes", "Interfaces"), interfacesView, allRoutes},
                {{"--no-routes", "--all-routes"}}));
    interfaces.command.targetImplies = QStringLiteral("--routes");
    // A started tab looks up its route target.
    interfaces.startMethod = [](ToolContext* context) {
        static_cast<InterfacesContext*>(context)->lookUpRoute();
    };
    rows.append(interfaces);

    CommandOption type = text({"--type"}, "typeFilter", "");
    type.upperCase = true;
    CommandOption probeNames = text({"--probe-names"}, "probeNames", QVariant());
    probeNames.nameList = true;
    probeNames.note = QStringLiteral("Comma-separated names for this tab only (up to %1).")
                          .arg(CommonNameList::maximumNames);
    rows.append(toolRow<DnsContext>(
        ToolContext::Dns, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "DNS Lookup"),
        "DnsPage.qml", "dns.svg", {2, 0},
        command(
            {"dns"}, "name", "Look up a name or address",
            {timeoutOption<DnsContext>(), text({"--server"}, "server", ""), type,
             text({"--more-types"}, "moreTypes", ""), text({"--class"}, "dnsClass", "IN"),
             integer({"--tries"}, "tries", DnsContext::kTriesMin, DnsContext::kTriesMax,
                     DnsContext::kTriesDefault, "tries/server"),
             enumFlag({"--udp"}, "transport", "Udp", "UdpThenTcp"),
             enumFlag({"--tcp"}, "transport", "Tcp", "UdpThenTcp"),
             enumFlag({"--udp-then-tcp"}, "transport", "UdpThenTcp", "UdpThenTcp"),
             boolFlag({"--rd"}, "recursionDesired", true),
             boolFlag({"--ad"}, "authenticData", true),
             boolFlag({"--cd"}, "checkingDisabled", false), boolFlag({"--edns"}, "edns", true),
             integer({"--udp-size"}, "udpPayloadSize", DnsContext::kUdpPayloadSizeMin,
                     DnsContext::kUdpPayloadSizeMax, DnsContext::kUdpPayloadSizeDefault, "bytes"),
             boolFlag({"--dnssec"}, "dnssecOk", false), boolFlag({"--nsid"}, "nsid", false),
             boolFlag({"--probes"}, "probeCommonNames", true), probeNames,
             boolFlag({"--text"}, "textView", false)},
            {{"--no-edns", "--udp-size"},
             {"--no-edns", "--dnssec"},
             {"--no-edns", "--nsid"},
             {"--no-probes", "--probe-names"}})));

    rows.append(toolRow<WhoisContext>(
        ToolContext::Whois, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Whois"),
        "WhoisPage.qml", "whois.svg", {2, 1},
        command({"whois"}, "target", "Look up a domain, IP or AS number",
                {timeoutOption<WhoisContext>()})));

    // A scan and a discovery send to many ports and machines: a target given
    // on the command line only prepares them, the window starts them.
    ToolRow portScan = toolRow<PortScanContext>(
        ToolContext::PortScan, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Port Scan"),
        "PortScanPage.qml", "port_scan.svg", {2, 2},
        command(
            {"portscan", "port-scan"}, "target", "Prepare Port Scan (start in GUI)",
            {ipv4Option(), ipv6Option(), timeoutOption<PortScanContext>(),
             text({"--ports", "-p"}, "ports", "1-1023"), delayOption<PortScanContext>(),
             integer({"--workers"}, "workers", PortScanContext::kWorkersMin,
                     PortScanContext::kWorkersMax, PortScanContext::kWorkersDefault, "workers")}));
    portScan.command.startsWithTarget = false;
    rows.append(portScan);

    ToolRow discover = toolRow<DiscoverContext>(
        ToolContext::Discover, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Net Discovery"),
        "DiscoverPage.qml", "discover.svg", {1, 2},
        command(
            {"discover"}, "ranges", "Prepare Net Discovery (start in GUI)",
            {boolFlag({"--ipv4"}, "ipv4", true), boolFlag({"--ipv6"}, "ipv6", true),
             boolFlag({"--guess-from-mac"}, "guessFromMac", true), rdnsOption(),
             boolFlag({"--lan-names"}, "lanNames", true), boolFlag({"--watch"}, "watch", true),
             delayOption<DiscoverContext>(),
             integer({"--workers"}, "workers", DiscoverContext::kWorkersMin,
                     DiscoverContext::kWorkersMax, DiscoverContext::kWorkersDefault, "workers"),
             choice({"--group"}, "grouping", "network", {"network", "subnet", "kind", "maker"})},
            {{"--no-ipv4", "--no-ipv6"}}));
    discover.command.startsWithTarget = false;
    rows.append(discover);

    CommandOption scan = boolFlag({"--start"}, "scan", false);
    scan.startsTool = true;
    CommandOption adapter = text({"--adapter"}, "adapterFilter", "");
    adapter.note = QStringLiteral("Filter results by exact adapter name or native ID.");
    rows.append(toolRow<WifiContext>(
        ToolContext::Wifi, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Wi-Fi Scan"),
        "WifiPage.qml", "wifi.svg", {1, 3},
        command(
            {"wifi", "wi-fi"}, "", "Open Wi-Fi Scan (use --start to scan)",
            {scan, boolFlag({"--continuous"}, "continuous", true), intervalOption<WifiContext>(),
             adapter, choice({"--band"}, "bandIndex", "all", {"all", "2.4", "5", "6"}, "GHz"),
             choice({"--type"}, "typeIndex", "all", {"all", "ap", "direct", "adhoc", "mesh"})})));
    return rows;
}

void registerTools() {
    ToolTable::setRows(toolRows());
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerTools)

} // namespace corvane::app
