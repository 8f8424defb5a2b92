// Traceroute in the table of tools.
#include "app/core/tool_table.h"
#include "app/trace/trace_context.h"

namespace corvane::app {

ToolRow traceTool() {
    using namespace commands;
    using C = TraceContext;
    ToolRow row =
        toolRow(ToolContext::Trace, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Traceroute"),
                makeContext<C>, "TracePage.qml", "trace.svg", {0, 2});
    CommandOption rounds =
        integer({"--rounds"}, "roundLimit", C::kRoundLimitMin, C::kRoundLimitMax, 3, "rounds");
    rounds.implies = QStringLiteral("--rounds-limited");
    rounds.note = QStringLiteral(
        "Enables the round limit. Without a limit, tracing continues until stopped.");
    row.command = command(
        {"trace", "traceroute"}, "target", "Trace the route to a host",
        {ipv4Option(), ipv6Option(), timeoutOption<C>(1000), intervalOption<C>(1000),
         sizeOption<C>(), rdnsOption(),
         integer({"--max-hops", "-m"}, "maxHops", C::kMaxHopsMin, C::kMaxHopsMax, 30, "hops"),
         rounds, boolFlag({"--rounds-limited"}, "roundsLimited", false)},
        {{"--rounds", "--no-rounds-limited"}});
    return row;
}

} // namespace corvane::app
