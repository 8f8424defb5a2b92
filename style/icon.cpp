// Icon: straight signs are filled whole-pixel rectangles so they stay sharp.
#include "style/icon.h"

#include <QPainter>
#include <cmath>

namespace corvane::app {

Icon::Icon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(8, 8);
    connect(this, &Icon::appearanceChanged, this, &Icon::onAppearanceChanged);
    connect(this, &QQuickItem::widthChanged, this, &Icon::repaint);
    connect(this, &QQuickItem::heightChanged, this, &Icon::repaint);
}

void Icon::setShape(int shape) {
    if (m_shape == shape) return;
    m_shape = shape;
    emit appearanceChanged();
}

void Icon::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    emit appearanceChanged();
}

void Icon::onAppearanceChanged() {
    const double size = sizeOf(m_shape);
    setImplicitSize(size, size);
    update();
}

double Icon::sizeOf(int shape) {
    switch (shape) {
    case Minimize:
    case Maximize:
    case Restore:
    case Close:
    case Dots:
        return 10;
    default:
        return 8;
    }
}

void Icon::paint(QPainter* painter) {
    if (m_shape == NoShape) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double s = sizeOf(m_shape);
    // std::round takes halves away from zero, which keeps small items symmetric.
    painter->translate(std::round((width() - s) / 2), std::round((height() - s) / 2));

    const QBrush brush(m_color, Qt::SolidPattern);
    auto rect = [&](double x, double y, double w, double h) {
        painter->fillRect(QRectF(x, y, w, h), brush);
    };
    auto triangle = [&](QPointF a, QPointF b, QPointF c) {
        const QPointF points[3] = {a, b, c};
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        painter->drawPolygon(points, 3);
    };
    auto lines = [&](double penWidth, QLineF first, QLineF second) {
        painter->setPen(QPen(brush, penWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawLine(first);
        painter->drawLine(second);
    };

    switch (m_shape) {
    case TriangleDown:
        triangle({0, s / 4}, {s, s / 4}, {s / 2, 3 * s / 4});
        break;
    case TriangleRight:
        triangle({s / 4, 0}, {3 * s / 4, s / 2}, {s / 4, s});
        break;
    case TriangleLeft:
        triangle({3 * s / 4, 0}, {s / 4, s / 2}, {3 * s / 4, s});
        break;
    case Cross:
        lines(1.5, QLineF(0.5, 0.5, s - 0.5, s - 0.5), QLineF(s - 0.5, 0.5, 0.5, s - 0.5));
        break;
    case Close:
        lines(1, QLineF(0, 0, s, s), QLineF(s, 0, 0, s));
        break;
    case Minimize:
        rect(0, s / 2 - 1, s, 1);
        break;
    case Maximize:
        rect(0, 0, s, 1);
        rect(0, s - 1, s, 1);
        rect(0, 1, 1, s - 2);
        rect(s - 1, 1, 1, s - 2);
        break;
    case Restore:
        rect(0, 2, s - 2, 1);
        rect(0, s - 1, s - 2, 1);
        rect(0, 3, 1, s - 4);
        rect(s - 3, 3, 1, s - 4);
        rect(2, 0, s - 2, 1);
        rect(s - 1, 1, 1, s - 3);
        rect(2, 1, 1, 1);
        rect(s - 2, s - 3, 1, 1);
        break;
    case Dots:
        rect(0, s / 2 - 1, 2, 2);
        rect(s / 2 - 1, s / 2 - 1, 2, 2);
        rect(s - 2, s / 2 - 1, 2, 2);
        break;
    case Plus:
        rect(0, s / 2 - 1, s, 2);
        rect(s / 2 - 1, 0, 2, s / 2 - 1);
        rect(s / 2 - 1, s / 2 + 1, 2, s / 2 - 1);
        break;
    default:
        break;
    }
}

} // namespace corvane::app
