// Port Scan in the table of tools.
#include "app/core/tool_table.h"
#include "app/portscan/port_scan_context.h"

namespace corvane::app {

ToolRow portScanTool() {
    using namespace commands;
    using C = PortScanContext;
    ToolRow row;
    row.kind = ToolContext::PortScan;
    row.name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Port Scan");
    row.create = makeContext<C>;
    row.command = command(
        {"portscan", "port-scan"}, "target", "Prepare Port Scan (start in GUI)",
        {ipv4Option(), ipv6Option(), timeoutOption<C>(2000),
         text({"--ports", "-p"}, "ports", "1-1023"), delayOption<C>(),
         integer({"--workers"}, "workers", C::kWorkersMin, C::kWorkersMax, 200, "workers")});
    // A scan sends to many ports: it starts only when asked in the window.
    row.command.startsWithTarget = false;
    row.page = QStringLiteral("PortScanPage.qml");
    row.icon = QStringLiteral("port_scan.svg");
    row.startGroup = 2;
    row.startPlace = 2;
    return row;
}

} // namespace corvane::app
