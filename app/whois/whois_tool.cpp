// Whois in the table of tools.
#include "app/core/tool_table.h"
#include "app/whois/whois_context.h"

namespace corvane::app {

ToolRow whoisTool() {
    using namespace commands;
    using C = WhoisContext;
    ToolRow row =
        toolRow(ToolContext::Whois, QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Whois"),
                makeContext<C>, "WhoisPage.qml", "whois.svg", {2, 1});
    row.command = command({"whois"}, "target", "Look up a domain, IP or AS number",
                          {timeoutOption<C>(10000)});
    return row;
}

} // namespace corvane::app
