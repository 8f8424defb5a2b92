// The plots' shared appearance properties.
#include "app/core/plot_item.h"

#include "app/core/assign.h"

namespace corvane::app {

PlotItem::PlotItem(const QColor& line, const QColor& grid, const QColor& text, QQuickItem* parent)
    : QQuickPaintedItem(parent), lineColor_(line), gridColor_(grid), textColor_(text) {}

void PlotItem::setLineColor(const QColor& color) {
    if (assignChanged(lineColor_, color)) emit appearanceChanged();
}

void PlotItem::setGridColor(const QColor& color) {
    if (assignChanged(gridColor_, color)) emit appearanceChanged();
}

void PlotItem::setTextColor(const QColor& color) {
    if (assignChanged(textColor_, color)) emit appearanceChanged();
}

void PlotItem::setFont(const QFont& font) {
    if (assignChanged(font_, font)) emit appearanceChanged();
}

} // namespace corvane::app
