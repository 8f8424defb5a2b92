#pragma once
// The view model of an Interfaces tab: the IP configuration read on demand
// into the interface and route models, the status and summary texts, the view
// switch, and two independent engine sessions: a route lookup to a typed host
// and a flush of the system's DNS cache.

#include "app/core/tool_context.h"
#include "app/interfaces/interface_model.h"
#include "app/interfaces/route_model.h"
#include "engine/dns_cache_flush_types.h"
#include "engine/route_lookup_types.h"
#include "proto/host_port.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class InterfacesContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("InterfacesContexts are created by ToolTabModel")
    Q_PROPERTY(QString hostName READ hostName NOTIFY configurationChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY configurationChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY configurationChanged FINAL)
    Q_PROPERTY(corvane::app::InterfaceModel* results READ results CONSTANT FINAL)
    Q_PROPERTY(bool flushing READ flushing NOTIFY flushChanged FINAL)
    Q_PROPERTY(QString flushText READ flushText NOTIFY flushChanged FINAL)
    Q_PROPERTY(bool flushFailed READ flushFailed NOTIFY flushChanged FINAL)
    Q_PROPERTY(View view READ view WRITE setView NOTIFY viewChanged FINAL)
    Q_PROPERTY(corvane::app::RouteModel* routes READ routes CONSTANT FINAL)
    Q_PROPERTY(bool allRoutes READ allRoutes WRITE setAllRoutes NOTIFY allRoutesChanged FINAL)
    Q_PROPERTY(QString routesSummary READ routesSummary NOTIFY routesChanged FINAL)
    Q_PROPERTY(
        QString routeTarget READ routeTarget WRITE setRouteTarget NOTIFY routeTargetChanged FINAL)
    Q_PROPERTY(QString routeTargetError READ routeTargetError NOTIFY routeTargetChanged FINAL)
    Q_PROPERTY(bool canLookUpRoute READ canLookUpRoute NOTIFY routeLookupChanged FINAL)
    Q_PROPERTY(bool lookingUpRoute READ lookingUpRoute NOTIFY routeLookupChanged FINAL)
    Q_PROPERTY(QString routeLookupText READ routeLookupText NOTIFY routeLookupChanged FINAL)
    Q_PROPERTY(bool routeLookupFailed READ routeLookupFailed NOTIFY routeLookupChanged FINAL)

public:
    // Settings maps name the view by its key ("Routes", "Interfaces").
    enum View { Interfaces = 0, Routes = 1 };
    Q_ENUM(View)

    InterfacesContext(const QString& title, QObject* parent);
    ~InterfacesContext() override;

    QString hostName() const;
    QString statusText() const;
    QString summaryText() const;
    InterfaceModel* results() { return &results_; }
    bool flushing() const { return flushSession_ != 0; }
    QString flushText() const { return flushText_; }
    bool flushFailed() const { return flushFailed_; }
    View view() const { return view_; }
    void setView(View view);
    RouteModel* routes() { return &routes_; }
    bool allRoutes() const { return routes_.allShown(); }
    void setAllRoutes(bool on);
    QString routesSummary() const;
    QString routeTarget() const { return routeTarget_; }
    void setRouteTarget(const QString& text);
    QString routeTargetError() const;
    bool canLookUpRoute() const { return parsedTarget_.has_value() && routeSession_ == 0; }
    bool lookingUpRoute() const { return routeSession_ != 0; }
    QString routeLookupText() const { return routeLookupText_; }
    bool routeLookupFailed() const { return routeLookupFailed_; }
    QDateTime readTime() const { return readTime_; }

    // Reads the configuration anew (blocking while the system tables are read).
    Q_INVOKABLE void refresh();
    // Starts a lookup of the route to the target; nothing unless it parsed
    // and no lookup runs.
    Q_INVOKABLE void lookUpRoute();
    Q_INVOKABLE void copyRoute(int row) const;
    Q_INVOKABLE void flushDnsCache();
    Q_INVOKABLE void copyValue(int row) const;

    bool isBusy() const override;
    QString progressText() const override;
    bool hasResults() const override;
    QString resultsCsv() const override;
    QString resultsText() const override;
    QString exportSubject() const override;

    // The sessions' events, on the GUI thread, for the current session only.
    void handleRouteLookup(const engine::RouteLookupEvent& event);
    void handleFlushed(const engine::DnsCacheFlushed& event);
    void stopFlush();
    void stopRouteLookup();

signals:
    void configurationChanged();
    void flushChanged();
    void viewChanged();
    void allRoutesChanged();
    void routesChanged();
    void routeTargetChanged();
    void routeLookupChanged();

private:
    InterfaceModel results_;
    QDateTime readTime_;
    std::uint64_t flushSession_ = 0;
    std::uint64_t flushGeneration_ = 0;
    QString flushText_;
    bool flushFailed_ = false;
    View view_ = Interfaces;
    RouteModel routes_;
    QString routeTarget_;
    std::optional<proto::HostPort> parsedTarget_;
    proto::HostPortError targetError_ = proto::HostPortError::Empty;
    std::uint64_t routeSession_ = 0;
    std::uint64_t routeGeneration_ = 0;
    QString lookedUpTarget_;
    QString routeLookupText_;
    bool routeLookupFailed_ = false;
};

} // namespace corvane::app
