// Quick Diagnostics in the table of tools.
#include "app/core/tool_table.h"
#include "app/diagnosis/diagnose_context.h"

namespace corvane::app {

namespace {

// With `startAtOnce` the context starts its checks as it is made.
ToolContext* startsAtOnce(const QString& title, QObject* parent, bool startAtOnce) {
    return new DiagnoseContext(title, parent, startAtOnce);
}

} // namespace

ToolRow diagnoseTool() {
    using namespace commands;
    using C = DiagnoseContext;
    ToolRow row = toolRow(ToolContext::Diagnose,
                          QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Quick Diagnostics"),
                          startsAtOnce, "DiagnosePage.qml", "diagnose.svg", {0, 0});
    row.command = command({"diagnose", "diag"}, "outsideHost",
                          "Check local connectivity and optionally a host",
                          {integer({"--port", "-p"}, "outsidePort", C::kOutsidePortMin,
                                   C::kOutsidePortMax, C::kDefaultPort)});
    return row;
}

} // namespace corvane::app
