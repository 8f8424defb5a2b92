#pragma once
// The view model of the Interfaces tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class InterfacesContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("InterfacesContexts are created by ToolTabModel")
    Q_PROPERTY(
        QString routeTarget READ routeTarget WRITE setRouteTarget NOTIFY routeTargetChanged FINAL)
    Q_PROPERTY(View view READ view WRITE setView NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool allRoutes READ allRoutes WRITE setAllRoutes NOTIFY allRoutesChanged FINAL)

public:
    enum View { Routes, Interfaces };
    Q_ENUM(View)

    InterfacesContext(const QString& title, QObject* parent);
    ~InterfacesContext() override;

    // Looks up the route to `routeTarget`.
    Q_INVOKABLE void lookUpRoute();

    QString routeTarget() const { return m_routeTarget; }
    void setRouteTarget(const QString& value);
    View view() const { return m_view; }
    void setView(View value);
    bool allRoutes() const { return m_allRoutes; }
    void setAllRoutes(bool value);

signals:
    void routeTargetChanged();
    void viewChanged();
    void allRoutesChanged();

private:
    QString m_routeTarget;
    View m_view = Interfaces;
    bool m_allRoutes = false;
};

} // namespace corvane::app
