#pragma once
// The base of the painted plots: the line, grid and text colours and the font
// they draw with, each a property that says so through one signal.

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class PlotItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY appearanceChanged FINAL)

public:
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QFont font() const { return font_; }
    void setFont(const QFont& font);

signals:
    void appearanceChanged();

protected:
    PlotItem(const QColor& line, const QColor& grid, const QColor& text, QQuickItem* parent);

private:
    QColor lineColor_;
    QColor gridColor_;
    QColor textColor_;
    QFont font_;
};

} // namespace corvane::app
