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
        if (visible == timer.isActive()) return false;
        if (visible) {
            start = current;
            clock.restart();
            timer.start();
        } else {
            timer.stop();
        }
        return true;
    }
    if (!timer.isActive()) return false;
    timer.stop();
    return true;
}

} // namespace

BusyBar::BusyBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &BusyBar::advance);
    connect(this, &QQuickItem::visibleChanged, this, &BusyBar::updateTimer);
    connect(this, &BusyBar::valueChanged, this, &BusyBar::repaint);
    connect(this, &BusyBar::indeterminateChanged, this, &BusyBar::repaint);
    connect(this, &BusyBar::appearanceChanged, this, &BusyBar::repaint);
    connect(this, &QQuickItem::widthChanged, this, &BusyBar::repaint);
    connect(this, &QQuickItem::heightChanged, this, &BusyBar::repaint);
}

void BusyBar::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged();
    update();
}

void BusyBar::setMoving(bool moving) {
    if (moving_ == moving) return;
    moving_ = moving;
    if (!moving) offset_ = 0;
    emit movingChanged();
    updateTimer();
    update();
}

void BusyBar::setValue(double value) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0, 1.0);
    if (value_ == value) return;
    value_ = value;
    emit valueChanged();
}

void BusyBar::setIndeterminate(bool indeterminate) {
    if (indeterminate_ == indeterminate) return;
    indeterminate_ = indeterminate;
    emit indeterminateChanged();
}

void BusyBar::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit appearanceChanged();
}

void BusyBar::setDimColor(const QColor& color) {
    if (dimColor_ == color) return;
    dimColor_ = color;
    emit appearanceChanged();
}

void BusyBar::updateTimer() {
    if (switchTimer(moving_, isVisible(), timer_, clock_, startOffset_, offset_))
        emit runningChanged();
}

void BusyBar::advance() {
    // From the elapsed time, so late or skipped ticks do not slow the drift.
    const double elapsed = double(clock_.elapsed());
    offset_ = std::fmod(startOffset_ + elapsed / kStripePeriodMs * kStripePeriod, kStripePeriod);
    update();
}

void BusyBar::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (!(w > 0) || !(h > 0)) return;
    double lit = 0;
    if (busy_) lit = indeterminate_ ? w : std::round(value_ * w);
    const QRectF whole(0, 0, w, h);
    // Both parts come from one whole-item pattern, so stripes run on across the boundary.
    if (lit > 0) {
        painter->save();
        painter->setClipRect(QRectF(0, 0, lit, h), Qt::ReplaceClip);
        paintStripes(painter, whole, color_, kStripeWidth, kStripeGap, offset_);
        painter->restore();
    }
    if (w - lit > 0) {
        painter->save();
        painter->setClipRect(QRectF(lit, 0, w - lit, h), Qt::ReplaceClip);
        paintStripes(painter, whole, dimColor_, kStripeWidth, kStripeGap, offset_);
        painter->restore();
    }
}

BusySpinner::BusySpinner(QQuickItem* parent) : QQuickPaintedItem(parent) {
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &BusySpinner::advance);
    connect(this, &QQuickItem::visibleChanged, this, &BusySpinner::updateTimer);
    connect(this, &BusySpinner::appearanceChanged, this, &BusySpinner::repaint);
    connect(this, &QQuickItem::widthChanged, this, &BusySpinner::repaint);
    connect(this, &QQuickItem::heightChanged, this, &BusySpinner::repaint);
}

void BusySpinner::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    emit runningChanged();
    updateTimer();
    update();
}

void BusySpinner::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit appearanceChanged();
}

void BusySpinner::setLineWidth(double width) {
    if (!std::isfinite(width)) return;
    width = std::max(width, 0.0);
    if (lineWidth_ == width) return;
    lineWidth_ = width;
    emit appearanceChanged();
}

void BusySpinner::updateTimer() {
    if (switchTimer(running_, isVisible(), timer_, clock_, startAngle_, angle_))
        emit turningChanged();
}

void BusySpinner::advance() {
    const double elapsed = double(clock_.elapsed());
    angle_ = std::fmod(startAngle_ + elapsed / kTurnMs * 360, 360);
    update();
}

void BusySpinner::paint(QPainter* painter) {
    if (!running_) return;
    const QRectF arc(lineWidth_ / 2, lineWidth_ / 2, width() - lineWidth_, height() - lineWidth_);
    if (!(arc.width() > 0) || !(arc.height() > 0)) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(color_), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // Qt's angles run counter-clockwise from three o'clock; negative spans turn clockwise.
    constexpr int kSpan = -80 * 16;
    painter->drawArc(arc, int(std::lround((90 - angle_) * 16)), kSpan);
    painter->drawArc(arc, int(std::lround((90 - (angle_ + 180)) * 16)), kSpan);
}

} // namespace corvane::app
