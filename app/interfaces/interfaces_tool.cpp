// Interfaces in the table of tools.
#include "app/core/tool_table.h"
#include "app/interfaces/interfaces_context.h"

namespace corvane::app {

ToolRow interfacesTool() {
    using namespace commands;
    using C = InterfacesContext;
    ToolRow row = toolRow(ToolContext::Interfaces,
                          QT_TRANSLATE_NOOP("corvane::app::ToolContext", "Interfaces"),
                          makeContext<C>, "InterfacesPage.qml", "interfaces.svg", {1, 0});
    CommandOption interfacesView = enumFlag({"--no-routes"}, "view", "Interfaces", "Interfaces");
    interfacesView.targetConflict = QStringLiteral("conflicts with a route target");
    interfacesView.note = QStringLiteral("Cannot be combined with a route target.");
    CommandOption allRoutes = boolFlag({"--all-routes"}, "allRoutes", false);
    allRoutes.implies = QStringLiteral("--routes");
    row.command =
        command({"interfaces", "if"}, "routeTarget", "Show interfaces or look up a route",
                {enumFlag({"--routes"}, "view", "Routes", "Interfaces"), interfacesView, allRoutes},
                {{"--no-routes", "--all-routes"}});
    row.command.targetImplies = QStringLiteral("--routes");
    // A started tab looks up its route target.
    row.startMethod = "lookUpRoute()";
    return row;
}

} // namespace corvane::app
