// Ping in the table of tools.
#include "app/core/tool_table.h"
#include "app/ping/ping_context.h"

namespace corvane::app {

ToolRow pingTool() {
    using namespace commands;
    using C = PingContext;
    ToolRow row = toolRow(ToolContext::Ping, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Ping"),
                          makeContext<C>, "PingPage.qml", "ping.svg", {0, 1});
    CommandOption port = integer({"--port", "-p"}, "port", C::kPortMin, C::kPortMax, 443);
    port.implies = QStringLiteral("--tcp");
    row.command =
        command({"ping"}, "target", "Ping a host (ICMP or TCP)",
                {ipv4Option(), ipv6Option(), timeoutOption<C>(2000), intervalOption<C>(1000),
                 sizeOption<C>(), integer({"--ttl"}, "ttl", C::kTtlMin, C::kTtlMax, 64, "hops"),
                 boolFlag({"--dont-fragment", "--df", "--nf", "-f"}, "dontFragment", false),
                 enumFlag({"--icmp"}, "protocol", "Icmp", "Icmp"),
                 enumFlag({"--tcp"}, "protocol", "Tcp", "Icmp"), port},
                {{"--icmp", "--port"},
                 {"--tcp", "--ttl"},
                 {"--tcp", "--size"},
                 {"--tcp", "--dont-fragment"},
                 {"--port", "--ttl"},
                 {"--port", "--size"},
                 {"--port", "--dont-fragment"}});
    return row;
}

} // namespace corvane::app
