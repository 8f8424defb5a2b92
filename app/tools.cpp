// The table of tools: every tool's row, in the order of the app menu and the
// help. It is linked beside the QML modules into the program and into the
// library the tests load, and fills the table as they are loaded, before
// any window or test reads it. Adding a tool: its folder with its row, its
// pages, its value in ToolContext::Kind and its line here.
#include "app/core/tool_table.h"

#include <QtGlobal>

namespace corvane::app {

ToolRow diagnoseTool();
ToolRow pingTool();
ToolRow traceTool();
ToolRow pathMtuTool();
ToolRow connectionsTool();
ToolRow interfacesTool();
ToolRow dnsTool();
ToolRow whoisTool();
ToolRow portScanTool();
ToolRow discoverTool();
ToolRow wifiTool();

namespace {

void registerTools() {
    ToolTable::setRows({diagnoseTool(), pingTool(), traceTool(), pathMtuTool(), connectionsTool(),
                        interfacesTool(), dnsTool(), whoisTool(), portScanTool(), discoverTool(),
                        wifiTool()});
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerTools)

} // namespace corvane::app
