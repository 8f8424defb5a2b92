// The stripe painter and the Stripes item.
#include "style/stripes.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace corvane::app {

namespace {

// A period far below a pixel would mean millions of stripes per paint; more
// than this many is not a picture any more, and painting it would hang the GUI.
constexpr double kMaxStripes = 100000;

} // namespace

void paintStripes(QPainter* painter, const QRectF& rect, const QColor& color, double stripeWidth,
                  double gap, double offset) {
    const double period = stripeWidth + gap;
    if (!(rect.width() > 0) || !(period > 0) || !(stripeWidth > 0) || !(rect.height() > 0)) return;
    const double top = rect.y();
    const double bottom = rect.y() + rect.height();
    const double height = rect.height();
    const double right = rect.x() + rect.width();
    double x = rect.x() - height - period + std::fmod(offset, period);
    const double count = (right - x) / period;
    if (!std::isfinite(x) || !std::isfinite(right) || !(count <= kMaxStripes)) return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    for (; x < right; x += period) {
        const QPointF points[4] = {{x, bottom},
                                   {x + stripeWidth, bottom},
                                   {x + stripeWidth + height, top},
                                   {x + height, top}};
        painter->drawPolygon(points, 4, Qt::OddEvenFill);
    }
    painter->restore();
}

Stripes::Stripes(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &Stripes::appearanceChanged, this, &Stripes::repaint);
    connect(this, &QQuickItem::widthChanged, this, &Stripes::repaint);
    connect(this, &QQuickItem::heightChanged, this, &Stripes::repaint);
}

void Stripes::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    emit appearanceChanged();
}

void Stripes::setStripeWidth(double width) {
    if (m_stripeWidth == width) return;
    m_stripeWidth = width;
    emit appearanceChanged();
}

void Stripes::setGap(double gap) {
    if (m_gap == gap) return;
    m_gap = gap;
    emit appearanceChanged();
}

void Stripes::paint(QPainter* painter) {
    paintStripes(painter, QRectF(0, 0, width(), height()), m_color, m_stripeWidth, m_gap, 0);
}

} // namespace corvane::app
