// DNS Lookup in the table of tools.
#include "app/core/common_name_list.h"
#include "app/core/tool_table.h"
#include "app/dns/dns_context.h"

namespace corvane::app {

ToolRow dnsTool() {
    using namespace commands;
    using C = DnsContext;
    ToolRow row =
        toolRow(ToolContext::Dns, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "DNS Lookup"),
                makeContext<C>, "DnsPage.qml", "dns.svg", {2, 0});
    CommandOption type = text({"--type"}, "typeFilter", "");
    type.upperCase = true;
    CommandOption probeNames = text({"--probe-names"}, "probeNames", QVariant());
    probeNames.nameList = true;
    probeNames.note = QStringLiteral("Comma-separated names for this tab only (up to %1).")
                          .arg(CommonNameList::maximumNames);
    row.command = command(
        {"dns"}, "name", "Look up a name or address",
        {timeoutOption<C>(5000), text({"--server"}, "server", ""), type,
         text({"--more-types"}, "moreTypes", ""), text({"--class"}, "dnsClass", "IN"),
         integer({"--tries"}, "tries", C::kTriesMin, C::kTriesMax, 3, "tries/server"),
         enumFlag({"--udp"}, "transport", "Udp", "UdpThenTcp"),
         enumFlag({"--tcp"}, "transport", "Tcp", "UdpThenTcp"),
         enumFlag({"--udp-then-tcp"}, "transport", "UdpThenTcp", "UdpThenTcp"),
         boolFlag({"--rd"}, "recursionDesired", true), boolFlag({"--ad"}, "authenticData", true),
         boolFlag({"--cd"}, "checkingDisabled", false), boolFlag({"--edns"}, "edns", true),
         integer({"--udp-size"}, "udpPayloadSize", C::kUdpPayloadSizeMin, C::kUdpPayloadSizeMax,
                 1232, "bytes"),
         boolFlag({"--dnssec"}, "dnssecOk", false), boolFlag({"--nsid"}, "nsid", false),
         boolFlag({"--probes"}, "probeCommonNames", true), probeNames,
         boolFlag({"--text"}, "textView", false)},
        {{"--no-edns", "--udp-size"},
         {"--no-edns", "--dnssec"},
         {"--no-edns", "--nsid"},
         {"--no-probes", "--probe-names"}});
    return row;
}

} // namespace corvane::app
