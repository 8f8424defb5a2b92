// Path MTU in the table of tools.
#include "app/core/tool_table.h"
#include "app/pmtu/path_mtu_context.h"

namespace corvane::app {

ToolRow pathMtuTool() {
    using namespace commands;
    using C = PathMtuContext;
    ToolRow row;
    row.kind = ToolContext::PathMtu;
    row.name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Path MTU");
    row.create = makeContext<C>;
    row.command = command(
        {"mtu", "path-mtu"}, "target", "Measure path MTU",
        {ipv4Option(), ipv6Option(), timeoutOption<C>(2000), intervalOption<C>(1000),
         integer({"--tries"}, "tries", C::kTriesMin, C::kTriesMax, 3, "tries/size")});
    row.page = QStringLiteral("PathMtuPage.qml");
    row.icon = QStringLiteral("path_mtu.svg");
    row.startGroup = 0;
    row.startPlace = 3;
    return row;
}

} // namespace corvane::app
