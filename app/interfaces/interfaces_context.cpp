// InterfacesContext: settings with their ranges.
#include "app/interfaces/interfaces_context.h"

namespace corvane::app {

InterfacesContext::InterfacesContext(const QString& title, QObject* parent)
    : ToolContext(ToolContext::Interfaces, title, parent) {}

InterfacesContext::~InterfacesContext() = default;

void InterfacesContext::lookUpRoute() {}

void InterfacesContext::setRouteTarget(const QString& value) {
    if (value == m_routeTarget) return;
    m_routeTarget = value;
    emit routeTargetChanged();
}

void InterfacesContext::setView(View value) {
    if (value == m_view || (value != Routes && value != Interfaces)) return;
    m_view = value;
    emit viewChanged();
}

void InterfacesContext::setAllRoutes(bool value) {
    if (value == m_allRoutes) return;
    m_allRoutes = value;
    emit allRoutesChanged();
}

} // namespace corvane::app
