// Net Discovery in the table of tools.
#include "app/core/tool_table.h"
#include "app/discovery/discover_context.h"

namespace corvane::app {

ToolRow discoverTool() {
    using namespace commands;
    using C = DiscoverContext;
    ToolRow row = toolRow(ToolContext::Discover,
                          QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Net Discovery"),
                          makeContext<C>, "DiscoverPage.qml", "discover.svg", {1, 2});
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
    return row;
}

} // namespace corvane::app
