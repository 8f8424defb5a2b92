// The plots' shared appearance properties.
#include "app/core/plot_item.h"

namespace corvane::app {

PlotItem::PlotItem(const QColor& line, const QColor& grid, const QColor& text, QQuickItem* parent)
    : QQuickPaintedItem(parent), lineColor_(line), gridColor_(grid), textColor_(text) {}

void PlotItem::setLineColor(const QColor& color) {
    if (color == lineColor_) return;
    lineColor_ = color;
    emit appearanceChanged();
}

void PlotItem::setGridColor(const QColor& color) {
    if (color == gridColor_) return;
    gridColor_ = color;
    emit appearanceChanged();
}

void PlotItem::setTextColor(const QColor& color) {
    if (color == textColor_) return;
    textColor_ = color;
    emit appearanceChanged();
}

void PlotItem::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    emit appearanceChanged();
}

} // namespace corvane::app
