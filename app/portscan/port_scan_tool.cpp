// Port Scan in the table of tools.
#include "app/core/tool_table.h"
#include "app/portscan/port_scan_context.h"

namespace corvane::app {

ToolRow portScanTool() {
    using namespace commands;
    using C = PortScanContext;
    ToolRow row =
        toolRow(ToolContext::PortScan, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Port Scan"),
                makeContext<C>, "PortScanPage.qml", "port_scan.svg", {2, 2});
    row.command = command(
        {"portscan", "port-scan"}, "target", "Prepare Port Scan (start in GUI)",
        {ipv4Option(), ipv6Option(), timeoutOption<C>(2000),
         text({"--ports", "-p"}, "ports", "1-1023"), delayOption<C>(),
         integer({"--workers"}, "workers", C::kWorkersMin, C::kWorkersMax, 200, "workers")});
    // A scan sends to many ports: it starts only when asked in the window.
    row.command.startsWithTarget = false;
    return row;
}

} // namespace corvane::app
