// Wi-Fi Scan in the table of tools.
#include "app/core/tool_table.h"
#include "app/wifi/wifi_context.h"

namespace corvane::app {

ToolRow wifiTool() {
    using namespace commands;
    using C = WifiContext;
    ToolRow row =
        toolRow(ToolContext::Wifi, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Wi-Fi Scan"),
                makeContext<C>, "WifiPage.qml", "wifi.svg", {1, 3});
    CommandOption start = boolFlag({"--start"}, "scan", false);
    start.startsTool = true;
    CommandOption adapter = text({"--adapter"}, "adapterFilter", "");
    adapter.note = QStringLiteral("Filter results by exact adapter name or native ID.");
    row.command =
        command({"wifi", "wi-fi"}, "", "Open Wi-Fi Scan (use --start to scan)",
                {start, boolFlag({"--continuous"}, "continuous", true), intervalOption<C>(10000),
                 adapter, choice({"--band"}, "bandIndex", "all", {"all", "2.4", "5", "6"}, "GHz"),
                 choice({"--type"}, "typeIndex", "all", {"all", "ap", "direct", "adhoc", "mesh"})});
    return row;
}

} // namespace corvane::app
