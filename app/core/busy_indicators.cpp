// BusyBar and BusySpinner; the bar's stripes come from the style's painter.
#include "app/core/busy_indicators.h"

#include "style/stripes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

constexpr int kFrameMs = 16;
constexpr double kStripeWidth = 4;
constexpr double kStripeGap = 4;
constexpr double kStripePeriod = kStripeWidth + kStripeGap;
constexpr double kStripePeriodMs = 500;
constexpr double kTurnMs = 1600;

// Shared by both items: the timer runs only while the switch is on and the
// item is visible; true when its running state changed.
bool switchTimer(bool on, bool visible, QTimer& timer, QElapsedTimer& clock, double& start,
                 double current) {
    if (on) {
        if (visible == timer.isActive())
            return false;
        if (visible) {
            start = current;
            clock.restart();
            timer.start();
        } else {
            timer.stop();
        }
        return true;
    }
    if (!timer.isActive())
        return false;
    timer.stop();
    return true;
}

} // namespace

BusyBar::BusyBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &BusyBar::advance);
    connect(this, &QQuickItem::visibleChanged, this, &BusyBar::updateTimer);
    connect(this, &BusyBar::valueChanged, this, &BusyBar::repaint);
    connect(this, &BusyBar::indeterminateChanged, this, &BusyBar::repaint);
    connect(this, &BusyBar::appearanceChanged, this, &BusyBar::repaint);
    connect(this, &QQuickItem::widthChanged, this, &BusyBar::repaint);
    connect(this, &QQuickItem::heightChanged, this, &BusyBar::repaint);
}

void BusyBar::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
    update();
}

void BusyBar::setMoving(bool moving) {
    if (m_moving == moving)
        return;
    m_moving = moving;
    if (!moving)
        m_offset = 0;
    emit movingChanged();
    updateTimer();
    update();
}

void BusyBar::setValue(double value) {
    if (!std::isfinite(value))
        return;
    value = std::clamp(value, 0.0, 1.0);
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

void BusyBar::setIndeterminate(bool indeterminate) {
    if (m_indeterminate == indeterminate)
        return;
    m_indeterminate = indeterminate;
    emit indeterminateChanged();
}

void BusyBar::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit appearanceChanged();
}

void BusyBar::setDimColor(const QColor& color) {
    if (m_dimColor == color)
        return;
    m_dimColor = color;
    emit appearanceChanged();
}

void BusyBar::updateTimer() {
    if (switchTimer(m_moving, isVisible(), m_timer, m_clock, m_startOffset, m_offset))
        emit runningChanged();
}

void BusyBar::advance() {
    // From the elapsed time, so late or skipped ticks do not slow the drift.
    const double elapsed = double(m_clock.elapsed());
    m_offset = std::fmod(m_startOffset + elapsed / kStripePeriodMs * kStripePeriod, kStripePeriod);
    update();
}

void BusyBar::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (!(w > 0) || !(h > 0))
        return;
    double lit = 0;
    if (m_busy)
        lit = m_indeterminate ? w : std::round(m_value * w);
    const QRectF whole(0, 0, w, h);
    // Both parts come from one whole-item pattern, so stripes run on across the boundary.
    if (lit > 0) {
        painter->save();
        painter->setClipRect(QRectF(0, 0, lit, h), Qt::ReplaceClip);
        paintStripes(painter, whole, m_color, kStripeWidth, kStripeGap, m_offset);
        painter->restore();
    }
    if (w - lit > 0) {
        painter->save();
        painter->setClipRect(QRectF(lit, 0, w - lit, h), Qt::ReplaceClip);
        paintStripes(painter, whole, m_dimColor, kStripeWidth, kStripeGap, m_offset);
        painter->restore();
    }
}

BusySpinner::BusySpinner(QQuickItem* parent) : QQuickPaintedItem(parent) {
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &BusySpinner::advance);
    connect(this, &QQuickItem::visibleChanged, this, &BusySpinner::updateTimer);
    connect(this, &BusySpinner::appearanceChanged, this, &BusySpinner::repaint);
    connect(this, &QQuickItem::widthChanged, this, &BusySpinner::repaint);
    connect(this, &QQuickItem::heightChanged, this, &BusySpinner::repaint);
}

void BusySpinner::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
    updateTimer();
    update();
}

void BusySpinner::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit appearanceChanged();
}

void BusySpinner::setLineWidth(double width) {
    if (!std::isfinite(width))
        return;
    width = std::max(width, 0.0);
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    emit appearanceChanged();
}

void BusySpinner::updateTimer() {
    if (switchTimer(m_running, isVisible(), m_timer, m_clock, m_startAngle, m_angle))
        emit turningChanged();
}

void BusySpinner::advance() {
    const double elapsed = double(m_clock.elapsed());
    m_angle = std::fmod(m_startAngle + elapsed / kTurnMs * 360, 360);
    update();
}

void BusySpinner::paint(QPainter* painter) {
    if (!m_running)
        return;
    const QRectF arc(m_lineWidth / 2, m_lineWidth / 2, width() - m_lineWidth,
                     height() - m_lineWidth);
    if (!(arc.width() > 0) || !(arc.height() > 0))
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(m_color), m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // Qt's angles run counter-clockwise from three o'clock; negative spans turn clockwise.
    constexpr int kSpan = -80 * 16;
    painter->drawArc(arc, int(std::lround((90 - m_angle) * 16)), kSpan);
    painter->drawArc(arc, int(std::lround((90 - (m_angle + 180)) * 16)), kSpan);
}

} // namespace corvane::app
