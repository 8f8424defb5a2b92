// The command table, built in code once, with the negated twins added after it.
#include "app/core/command_table.h"

namespace corvane::app {

namespace {

using S = QStringList;

QString str(const char* text) {
    return QString::fromLatin1(text);
}

CommandOption flag(const S& flags, const char* property, const QVariant& value,
                   const QVariant& defaultValue) {
    CommandOption option;
    option.flags = flags;
    option.property = str(property);
    option.value = value;
    option.defaultValue = defaultValue;
    return option;
}

CommandOption boolFlag(const S& flags, const char* property, bool defaultValue) {
    return flag(flags, property, true, defaultValue);
}

CommandOption enumFlag(const S& flags, const char* property, const char* value,
                       const char* defaultValue) {
    return flag(flags, property, str(value), str(defaultValue));
}

CommandOption integer(const S& flags, const char* property, int minimum, int maximum,
                      int defaultValue, const char* unit = "") {
    CommandOption option;
    option.flags = flags;
    option.property = str(property);
    option.defaultValue = defaultValue;
    option.minimum = minimum;
    option.maximum = maximum;
    option.unit = str(unit);
    return option;
}

CommandOption text(const S& flags, const char* property, const QVariant& defaultValue) {
    CommandOption option;
    option.flags = flags;
    option.property = str(property);
    option.defaultValue = defaultValue;
    return option;
}

CommandOption text(const S& flags, const char* property, const char* defaultValue) {
    return text(flags, property, QVariant(str(defaultValue)));
}

CommandOption choice(const S& flags, const char* property, const char* defaultValue,
                     const S& choices, const char* unit = "") {
    CommandOption option = text(flags, property, defaultValue);
    option.unit = str(unit);
    option.choices = choices;
    return option;
}

CommandOption timeoutOption(int defaultValue) {
    return integer({"--timeout"}, "timeoutMs", 100, 60000, defaultValue, "ms");
}

CommandOption intervalOption(int defaultValue, int minimum = 200) {
    return integer({"--interval"}, "intervalMs", minimum, 60000, defaultValue, "ms");
}

const CommandOption& sizeOption() {
    static const CommandOption option =
        integer({"--size", "-s"}, "payloadSize", 0, 65500, 56, "bytes");
    return option;
}

const CommandOption& ipv4Option() {
    static const CommandOption option = enumFlag({"--ipv4", "-4"}, "family", "IPv4", "IPv4");
    return option;
}

const CommandOption& ipv6Option() {
    static const CommandOption option = enumFlag({"--ipv6", "-6"}, "family", "IPv6", "IPv4");
    return option;
}

const CommandOption& rdnsOption() {
    static const CommandOption option = boolFlag({"--rdns"}, "reverseDns", true);
    return option;
}

const CommandOption& delayOption() {
    static const CommandOption option = integer({"--delay"}, "delayMs", 5, 60000, 10, "ms");
    return option;
}

CommandDefinition command(const S& names, ToolContext::Kind kind, const char* target,
                          const char* description, const QList<CommandOption>& options,
                          const QList<S>& conflictGroups = {}) {
    return {names, kind, str(target), str(description), options, conflictGroups};
}

// Every bool flag gets a "--no-" twin right after it; "-n" and
// "--allow-fragment" are the customary short forms of two of them.
void addNegatedTwins(CommandDefinition& command) {
    QList<CommandOption> options;
    for (const CommandOption& option : command.options) {
        options.append(option);
        if (option.value.typeId() != QMetaType::Bool) continue;
        CommandOption twin = option;
        twin.flags = {QStringLiteral("--no-") + option.flags.first().mid(2)};
        if (option.property == QLatin1String("reverseDns")) twin.flags.append(QStringLiteral("-n"));
        if (option.property == QLatin1String("dontFragment"))
            twin.flags.append(QStringLiteral("--allow-fragment"));
        twin.value = false;
        options.append(twin);
    }
    command.options = options;
}

QList<CommandDefinition> buildTable() {
    QList<CommandDefinition> table = {
        command({"diagnose", "diag"}, ToolContext::Diagnose, "outsideHost",
                "Check local connectivity and optionally a host",
                {integer({"--port", "-p"}, "outsidePort", 1, 65535, 443)}),
        command({"ping"}, ToolContext::Ping, "target", "Ping a host (ICMP or TCP)",
                {ipv4Option(), ipv6Option(), timeoutOption(2000), intervalOption(1000),
                 sizeOption(), integer({"--ttl"}, "ttl", 1, 255, 64, "hops"),
                 boolFlag({"--dont-fragment", "--df", "--nf", "-f"}, "dontFragment", false),
                 enumFlag({"--icmp"}, "protocol", "Icmp", "Icmp"),
                 enumFlag({"--tcp"}, "protocol", "Tcp", "Icmp"),
                 integer({"--port", "-p"}, "port", 1, 65535, 443)},
                {{"--icmp", "--port"},
                 {"--tcp", "--ttl"},
                 {"--tcp", "--size"},
                 {"--tcp", "--dont-fragment"},
                 {"--port", "--ttl"},
                 {"--port", "--size"},
                 {"--port", "--dont-fragment"}}),
        command({"trace", "traceroute"}, ToolContext::Trace, "target", "Trace the route to a host",
                {ipv4Option(), ipv6Option(), timeoutOption(1000), intervalOption(1000),
                 sizeOption(), rdnsOption(),
                 integer({"--max-hops", "-m"}, "maxHops", 1, 64, 30, "hops"),
                 integer({"--rounds"}, "roundLimit", 1, 1000, 3, "rounds"),
                 boolFlag({"--rounds-limited"}, "roundsLimited", false)},
                {{"--rounds", "--no-rounds-limited"}}),
        command({"mtu", "path-mtu"}, ToolContext::PathMtu, "target", "Measure path MTU",
                {ipv4Option(), ipv6Option(), timeoutOption(2000), intervalOption(1000),
                 integer({"--tries"}, "tries", 1, 5, 3, "tries/size")}),
        command({"connections", "con"}, ToolContext::Connections, "", "Show local sockets",
                {intervalOption(2000), rdnsOption(), text({"--filter"}, "filter", ""),
                 boolFlag({"--listening"}, "listening", false),
                 boolFlag({"--paused"}, "paused", false)}),
        command({"interfaces", "if"}, ToolContext::Interfaces, "routeTarget",
                "Show interfaces or look up a route",
                {enumFlag({"--routes"}, "view", "Routes", "Interfaces"),
                 enumFlag({"--no-routes"}, "view", "Interfaces", "Interfaces"),
                 boolFlag({"--all-routes"}, "allRoutes", false)},
                {{"--no-routes", "--all-routes"}}),
        command({"dns"}, ToolContext::Dns, "name", "Look up a name or address",
                {timeoutOption(5000), text({"--server"}, "server", ""),
                 text({"--type"}, "typeFilter", ""), text({"--more-types"}, "moreTypes", ""),
                 text({"--class"}, "dnsClass", "IN"),
                 integer({"--tries"}, "tries", 1, 10, 3, "tries/server"),
                 enumFlag({"--udp"}, "transport", "Udp", "UdpThenTcp"),
                 enumFlag({"--tcp"}, "transport", "Tcp", "UdpThenTcp"),
                 enumFlag({"--udp-then-tcp"}, "transport", "UdpThenTcp", "UdpThenTcp"),
                 boolFlag({"--rd"}, "recursionDesired", true),
                 boolFlag({"--ad"}, "authenticData", true),
                 boolFlag({"--cd"}, "checkingDisabled", false), boolFlag({"--edns"}, "edns", true),
                 integer({"--udp-size"}, "udpPayloadSize", 512, 65535, 1232, "bytes"),
                 boolFlag({"--dnssec"}, "dnssecOk", false), boolFlag({"--nsid"}, "nsid", false),
                 boolFlag({"--probes"}, "probeCommonNames", true),
                 text({"--probe-names"}, "probeNames", QVariant()),
                 boolFlag({"--text"}, "textView", false)},
                {{"--no-edns", "--udp-size"},
                 {"--no-edns", "--dnssec"},
                 {"--no-edns", "--nsid"},
                 {"--no-probes", "--probe-names"}}),
        command({"whois"}, ToolContext::Whois, "target", "Look up a domain, IP or AS number",
                {timeoutOption(10000)}),
        command({"portscan", "port-scan"}, ToolContext::PortScan, "target",
                "Prepare Port Scan (start in GUI)",
                {ipv4Option(), ipv6Option(), timeoutOption(2000),
                 text({"--ports", "-p"}, "ports", "1-1023"), delayOption(),
                 integer({"--workers"}, "workers", 1, 500, 200, "workers")}),
        command(
            {"discover"}, ToolContext::Discover, "ranges", "Prepare Net Discovery (start in GUI)",
            {boolFlag({"--ipv4"}, "ipv4", true), boolFlag({"--ipv6"}, "ipv6", true),
             boolFlag({"--guess-from-mac"}, "guessFromMac", true), rdnsOption(),
             boolFlag({"--lan-names"}, "lanNames", true), boolFlag({"--watch"}, "watch", true),
             delayOption(), integer({"--workers"}, "workers", 1, 128, 64, "workers"),
             choice({"--group"}, "grouping", "network", {"network", "subnet", "kind", "maker"})},
            {{"--no-ipv4", "--no-ipv6"}}),
        command({"wifi", "wi-fi"}, ToolContext::Wifi, "", "Open Wi-Fi Scan (use --start to scan)",
                {boolFlag({"--start"}, "scan", false),
                 boolFlag({"--continuous"}, "continuous", true), intervalOption(10000, 5000),
                 text({"--adapter"}, "adapterFilter", ""),
                 choice({"--band"}, "bandIndex", "all", {"all", "2.4", "5", "6"}, "GHz"),
                 choice({"--type"}, "typeIndex", "all", {"all", "ap", "direct", "adhoc", "mesh"})}),
    };
    for (CommandDefinition& definition : table)
        addNegatedTwins(definition);
    return table;
}

} // namespace

const QList<CommandDefinition>& commandTable() {
    static const QList<CommandDefinition> table = buildTable();
    return table;
}

QStringList conflictsOf(const CommandDefinition& command, const CommandOption& option) {
    const QString& self = option.flags.first();
    QStringList names;
    for (const CommandOption& other : command.options) {
        if (other.property == option.property && other.flags.first() != self)
            names.append(other.flags.first());
    }
    for (const QStringList& group : command.conflictGroups) {
        if (group.contains(self)) names.append(group);
    }
    names.removeAll(self);
    names.removeDuplicates();
    return names;
}

QString argumentText(const CommandOption& option) {
    if (option.maximum != 0)
        return QStringLiteral("%1..%2").arg(option.minimum).arg(option.maximum);
    if (!option.value.isValid()) return QStringLiteral("TEXT");
    return {};
}

} // namespace corvane::app
