// Path MTU in the table of tools.
#include "app/core/tool_table.h"
#include "app/pmtu/path_mtu_context.h"

namespace corvane::app {

ToolRow pathMtuTool() {
    using namespace commands;
    using C = PathMtuContext;
    ToolRow row =
        toolRow(ToolContext::PathMtu, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Path MTU"),
                makeContext<C>, "PathMtuPage.qml", "path_mtu.svg", {0, 3});
    row.command =
        command({"mtu", "path-mtu"}, "target", "Measure path MTU",
                {ipv4Option(), ipv6Option(), timeoutOption<C>(2000), intervalOption<C>(1000),
                 integer({"--tries"}, "tries", C::kTriesMin, C::kTriesMax, 3, "tries/size")});
    return row;
}

} // namespace corvane::app
