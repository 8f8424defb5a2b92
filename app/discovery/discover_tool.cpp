// Net Discovery in the table of tools.
#include "app/core/tool_table.h"
#include "app/discovery/discover_context.h"

namespace corvane::app {

ToolRow discoverTool() {
    using namespace commands;
    using C = DiscoverContext;
    ToolRow row;
    row.kind = ToolContext::Discover;
    row.name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Net Discovery");
    row.create = makeContext<C>;
    row.command = command(
        {"discover"}, "ranges", "Prepare Net Discovery (start in GUI)",
        {boolFlag({"--ipv4"}, "ipv4", true), boolFlag({"--ipv6"}, "ipv6", true),
         boolFlag({"--guess-from-mac"}, "guessFromMac", true), rdnsOption(),
         boolFlag({"--lan-names"}, "lanNames", true), boolFlag({"--watch"}, "watch", true),
         delayOption<C>(),
         integer({"--workers"}, "workers", C::kWorkersMin, C::kWorkersMax, 64, "workers"),
         choice({"--group"}, "grouping", "network", {"network", "subnet", "kind", "maker"})},
        {{"--no-ipv4", "--no-ipv6"}});
    // A discovery sends to whole ranges: it starts only when asked in the window.
    row.command.startsWithTarget = false;
    row.page = QStringLiteral("DiscoverPage.qml");
    row.icon = QStringLiteral("discover.svg");
    row.startGroup = 1;
    row.startPlace = 2;
    return row;
}

} // namespace corvane::app
