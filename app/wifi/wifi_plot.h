#pragma once
// The Wi-Fi channel chart: each listed network with a signal as a stem and a
// ring over its centre frequency, one panel per band, the chosen one marked.

#include "app/core/image_snapshot.h"
#include "app/core/plot_item.h"
#include "app/wifi/wifi_context.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class WifiPlot : public corvane::app::PlotItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvane::app::WifiContext* context READ context WRITE setContext NOTIFY
                   contextChanged FINAL)

public:
    explicit WifiPlot(QQuickItem* parent = nullptr);

    WifiContext* context() const { return context_.data(); }
    void setContext(WifiContext* context);

    void paint(QPainter* painter) override;
    Q_INVOKABLE corvane::app::ImageSnapshot* snapshot(const QString& title);

signals:
    void contextChanged();

private:
    void draw(QPainter* painter, double width, double height) const;

    QPointer<WifiContext> context_;
};

} // namespace corvane::app
