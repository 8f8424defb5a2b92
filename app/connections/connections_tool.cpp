// Connections in the table of tools.
#include "app/connections/connections_context.h"
#include "app/core/tool_table.h"

namespace corvane::app {

ToolRow connectionsTool() {
    using namespace commands;
    using C = ConnectionsContext;
    ToolRow row = toolRow(ToolContext::Connections,
                          QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Connections"),
                          makeContext<C>, "ConnectionsPage.qml", "connections.svg", {1, 1});
    row.command = command({"connections", "con"}, "", "Show local sockets",
                          {intervalOption<C>(2000), rdnsOption(), text({"--filter"}, "filter", ""),
                           boolFlag({"--listening"}, "listening", false),
                           boolFlag({"--paused"}, "paused", false)});
    return row;
}

} // namespace corvane::app
