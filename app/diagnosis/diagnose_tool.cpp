// Quick Diagnostics in the table of tools.
#include "app/core/tool_table.h"
#include "app/diagnosis/diagnose_context.h"

namespace corvane::app {

ToolRow diagnoseTool() {
    using namespace commands;
    using C = DiagnoseContext;
    ToolRow row;
    row.kind = ToolContext::Diagnose;
    row.name = QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Quick Diagnostics");
    row.create = [](const QString& title, QObject* parent, bool startAtOnce) -> ToolContext* {
        return new DiagnoseContext(title, parent, startAtOnce);
    };
    row.command = command({"diagnose", "diag"}, "outsideHost",
                          "Check local connectivity and optionally a host",
                          {integer({"--port", "-p"}, "outsidePort", C::kOutsidePortMin,
                                   C::kOutsidePortMax, C::kDefaultPort)});
    row.page = QStringLiteral("DiagnosePage.qml");
    row.icon = QStringLiteral("diagnose.svg");
    row.startGroup = 0;
    row.startPlace = 0;
    return row;
}

} // namespace corvane::app
