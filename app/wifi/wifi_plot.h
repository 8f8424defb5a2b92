#pragma once
// The Wi-Fi channel chart: each listed network with a signal as a stem and a
// ring over its centre frequency, one panel per band, the chosen one marked.

#include "app/core/image_snapshot.h"
#include "app/wifi/wifi_context.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class WifiPlot : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvane::app::WifiContext* context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY appearanceChanged FINAL)

public:
    explicit WifiPlot(QQuickItem* parent = nullptr);

    WifiContext* context() const { return context_.data(); }
    void setContext(WifiContext* context);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QFont font() const { return font_; }
    void setFont(const QFont& font);

    void paint(QPainter* painter) override;
    Q_INVOKABLE corvane::app::ImageSnapshot* snapshot(const QString& title);

signals:
    void contextChanged();
    void appearanceChanged();

private:
    void draw(QPainter* painter, double width, double height) const;

    QPointer<WifiContext> context_;
    QColor lineColor_{QStringLiteral("#a6c4ff")};
    QColor gridColor_{QStringLiteral("#465970")};
    QColor textColor_{QStringLiteral("#f1f3fa")};
    QFont font_;
};

} // namespace corvane::app
