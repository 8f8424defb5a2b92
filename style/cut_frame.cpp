// CutFrame: polygons built per paint from the current properties and size.
#include "style/cut_frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

template <typename T> bool assign(T& stored, const T& value) {
    if (stored == value) return false;
    stored = value;
    return true;
}

// Fills the outline of the stroke instead of stroking: the raster engine draws
// pens of one pixel or less with its thin-line path, which ignores joins and so
// leaves square corners a quarter short.
void strokeWith(QPainter* painter, const QPainterPath& path, const QColor& color, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    painter->fillPath(stroker.createStroke(path), QBrush(color, Qt::SolidPattern));
}

} // namespace

CutFrame::CutFrame(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &CutFrame::appearanceChanged, this, &CutFrame::repaint);
    connect(this, &QQuickItem::widthChanged, this, &CutFrame::repaint);
    connect(this, &QQuickItem::heightChanged, this, &CutFrame::repaint);
}

// clang-format off
void CutFrame::setCorners(int corners) { if (assign(m_corners, corners)) emit appearanceChanged(); }
void CutFrame::setCut(double cut) { if (assign(m_cut, cut)) emit appearanceChanged(); }
void CutFrame::setColor(const QColor& color) { if (assign(m_color, color)) emit appearanceChanged(); }
void CutFrame::setStrokeColor(const QColor& color) { if (assign(m_strokeColor, color)) emit appearanceChanged(); }
void CutFrame::setStrokeWidth(double width) { if (assign(m_strokeWidth, width)) emit appearanceChanged(); }
void CutFrame::setCornerColor(const QColor& color) { if (assign(m_cornerColor, color)) emit appearanceChanged(); }
void CutFrame::setCornerLength(double length) { if (assign(m_cornerLength, length)) emit appearanceChanged(); }
void CutFrame::setCornerWidth(double width) { if (assign(m_cornerWidth, width)) emit appearanceChanged(); }
void CutFrame::setOutsideColor(const QColor& color) { if (assign(m_outsideColor, color)) emit appearanceChanged(); }
// clang-format on

double CutFrame::cutWithin(double width, double height) const {
    // A NaN cut counts as no cut, like a negative one.
    if (!(m_cut >= 0)) return 0;
    return std::min(m_cut, std::max(0.0, std::min(width, height) / 2));
}

QList<QPointF> CutFrame::outline(double inset) const {
    const double i = inset;
    const double r = width() - i;
    const double b = height() - i;
    const double a = cutWithin(width() - 2 * i, height() - 2 * i);
    QList<QPointF> points;
    points.reserve(8);
    if (m_corners & TopLeft)
        points << QPointF(i, i + a) << QPointF(i + a, i);
    else
        points << QPointF(i, i);
    if (m_corners & TopRight)
        points << QPointF(r - a, i) << QPointF(r, i + a);
    else
        points << QPointF(r, i);
    if (m_corners & BottomRight)
        points << QPointF(r, b - a) << QPointF(r - a, b);
    else
        points << QPointF(r, b);
    if (m_corners & BottomLeft)
        points << QPointF(i + a, b) << QPointF(i, b - a);
    else
        points << QPointF(i, b);
    return points;
}

void CutFrame::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (!(w > 0) || !(h > 0)) return;
    painter->setRenderHint(QPainter::Antialiasing, true);

    const QPolygonF shape(outline(0));
    if (m_outsideColor.alpha() > 0) {
        QPainterPath whole;
        whole.addRect(QRectF(0, 0, w, h));
        QPainterPath inside;
        inside.addPolygon(shape);
        inside.closeSubpath();
        painter->fillPath(whole.subtracted(inside), QBrush(m_outsideColor, Qt::SolidPattern));
    }
    if (m_color.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(m_color, Qt::SolidPattern));
        painter->drawPolygon(shape, Qt::OddEvenFill);
    }
    if (m_strokeColor.alpha() > 0 && m_strokeWidth > 0) {
        QPainterPath stroke;
        stroke.addPolygon(QPolygonF(outline(m_strokeWidth / 2)));
        stroke.closeSubpath();
        strokeWith(painter, stroke, m_strokeColor, m_strokeWidth);
    }
    if (m_cornerColor.alpha() > 0 && m_cornerWidth > 0) {
        const double e = m_cornerWidth / 2;
        const double r = w - e;
        const double b = h - e;
        const double m = std::min(w, h) - m_cornerWidth;
        const double a = m_cut >= 0 ? std::min(m_cut, std::max(0.0, m / 2)) : 0.0;
        const double l = m_cornerLength >= 0 ? std::min(m_cornerLength, std::max(0.0, m - a)) : 0.0;
        auto mark = [&](QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
            QPainterPath path(p0);
            path.lineTo(p1);
            path.lineTo(p2);
            path.lineTo(p3);
            strokeWith(painter, path, m_cornerColor, m_cornerWidth);
        };
        if (m_corners & TopLeft) mark({e, e + a + l}, {e, e + a}, {e + a, e}, {e + a + l, e});
        if (m_corners & TopRight) mark({r - a - l, e}, {r - a, e}, {r, e + a}, {r, e + a + l});
        if (m_corners & BottomRight) mark({r, b - a - l}, {r, b - a}, {r - a, b}, {r - a - l, b});
        if (m_corners & BottomLeft) mark({e + a + l, b}, {e + a, b}, {e, b - a}, {e, b - a - l});
    }
}

} // namespace corvane::app
