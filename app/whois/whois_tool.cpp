// Whois in the table of tools.
#include "app/core/tool_table.h"
#include "app/whois/whois_context.h"

namespace corvane::app {

ToolRow whoisTool() {
    using namespace commands;
    using C = WhoisContext;
    ToolRow row;
    row.kind = ToolContext::Whois;
    row.name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Whois");
    row.create = makeContext<C>;
    row.command = command({"whois"}, "target", "Look up a domain, IP or AS number",
                          {timeoutOption<C>(10000)});
    row.page = QStringLiteral("WhoisPage.qml");
    row.icon = QStringLiteral("whois.svg");
    row.startGroup = 2;
    row.startPlace = 1;
    return row;
}

} // namespace corvane::app
