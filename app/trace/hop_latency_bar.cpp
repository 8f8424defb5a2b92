// Paints a hop's latency bar: best to worst as a translucent bar, the last
// round as a tick and the average as a dot on top.

#include "app/trace/hop_latency_bar.h"

#include "app/core/assign.h"

#include <QPainter>
#include <algorithm>

namespace corvane::app {

namespace {
constexpr double kMargin = 4;
constexpr double kDotSize = 6;
} // namespace

HopLatencyBar::HopLatencyBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
    const auto repaint = [this] { update(); };
    connect(this, &HopLatencyBar::valuesChanged, this, repaint);
    connect(this, &HopLatencyBar::colorChanged, this, repaint);
    connect(this, &QQuickItem::widthChanged, this, repaint);
    connect(this, &QQuickItem::heightChanged, this, repaint);
}

void HopLatencyBar::setValue(double& stored, double value) {
    if (stored == value) return;
    stored = value;
    emit valuesChanged();
}

void HopLatencyBar::setColor(const QColor& color) {
    if (assignChanged(color_, color)) emit colorChanged();
}

void HopLatencyBar::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    const double span = w - 2 * kMargin;
    if (scaleMs_ <= 0 || averageMs_ < 0 || span <= 0) return;
    const double centre = h * 0.5;
    const double barHeight = std::min(10.0, h * 0.5);
    painter->setRenderHint(QPainter::Antialiasing, true);

    const auto pos = [&](double v) { return kMargin + std::clamp(v / scaleMs_, 0.0, 1.0) * span; };

    const double x0 = pos(std::max(bestMs_, 0.0));
    const double x1 = pos(worstMs_);
    QColor fill = color_;
    fill.setAlphaF(0.3);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRect(QRectF(x0, centre - barHeight / 2, std::max(x0 + 1, x1) - x0, barHeight));

    if (lastMs_ >= 0) {
        painter->setPen(QPen(color_, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const double x = pos(lastMs_);
        painter->drawLine(QPointF(x, centre - 0.8 * barHeight),
                          QPointF(x, centre + 0.8 * barHeight));
    }

    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    painter->drawEllipse(
        QRectF(pos(averageMs_) - kDotSize / 2, centre - kDotSize / 2, kDotSize, kDotSize));
}

} // namespace corvane::app
