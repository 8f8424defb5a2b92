// Connections in the table of tools.
#include "app/connections/connections_context.h"
#include "app/core/tool_table.h"

namespace corvane::app {

ToolRow connectionsTool() {
    using namespace commands;
    using C = ConnectionsContext;
    ToolRow row;
    row.kind = ToolContext::Connections;
    row.name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Connections");
    row.create = makeContext<C>;
    row.command = command({"connections", "con"}, "", "Show local sockets",
                          {intervalOption<C>(2000), rdnsOption(), text({"--filter"}, "filter", ""),
                           boolFlag({"--listening"}, "listening", false),
                           boolFlag({"--paused"}, "paused", false)});
    row.page = QStringLiteral("ConnectionsPage.qml");
    row.icon = QStringLiteral("connections.svg");
    row.startGroup = 1;
    row.startPlace = 1;
    return row;
}

} // namespace corvane::app
