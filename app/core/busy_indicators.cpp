// BusyBar and BusySpinner with their shared base; the bar's stripes come from the style's painter.
#include "app/core/busy_indicators.h"

#include "app/core/assign.h"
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

} // namespace

BusyIndicator::BusyIndicator(const QColor& color, QQuickItem* parent)
    : QQuickPaintedItem(parent), color_(color) {
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &BusyIndicator::advance);
    connect(this, &QQuickItem::visibleChanged, this, &BusyIndicator::updateTimer);
    connect(this, &BusyIndicator::appearanceChanged, this, &BusyIndicator::repaint);
    connect(this, &QQuickItem::widthChanged, this, &BusyIndicator::repaint);
    connect(this, &QQuickItem::heightChanged, this, &BusyIndicator::repaint);
}

void BusyIndicator::setColor(const QColor& color) {
    if (assignChanged(color_, color)) emit appearanceChanged();
}

bool BusyIndicator::switchTimer(bool on, double current) {
    if (on) {
        if (isVisible() == timer_.isActive()) return false;
        if (isVisible()) {
            startPhase_ = current;
            clock_.restart();
            timer_.start();
        } else {
            timer_.stop();
        }
        return true;
    }
    if (!timer_.isActive()) return false;
    timer_.stop();
    return true;
}

BusyBar::BusyBar(QQuickItem* parent) : BusyIndicator(QColor(0xa6, 0xc4, 0xff), parent) {
    connect(this, &BusyBar::valueChanged, this, &BusyBar::repaint);
    connect(this, &BusyBar::indeterminateChanged, this, &BusyBar::repaint);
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
    if (assignChanged(indeterminate_, indeterminate)) emit indeterminateChanged();
}

void BusyBar::setDimColor(const QColor& color) {
    if (assignChanged(dimColor_, color)) emit appearanceChanged();
}

void BusyBar::updateTimer() {
    if (switchTimer(moving_, offset_)) emit runningChanged();
}

void BusyBar::advance() {
    // From the elapsed time, so late or skipped ticks do not slow the drift.
    offset_ =
        std::fmod(startPhase() + elapsedMs() / kStripePeriodMs * kStripePeriod, kStripePeriod);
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
        paintStripes(painter, whole, color(), kStripeWidth, kStripeGap, offset_);
        painter->restore();
    }
    if (w - lit > 0) {
        painter->save();
        painter->setClipRect(QRectF(lit, 0, w - lit, h), Qt::ReplaceClip);
        paintStripes(painter, whole, dimColor_, kStripeWidth, kStripeGap, offset_);
        painter->restore();
    }
}

BusySpinner::BusySpinner(QQuickItem* parent) : BusyIndicator(QColor(0x2a, 0x82, 0xda), parent) {}

void BusySpinner::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    emit runningChanged();
    updateTimer();
    update();
}

void BusySpinner::setLineWidth(double width) {
    if (!std::isfinite(width)) return;
    width = std::max(width, 0.0);
    if (lineWidth_ == width) return;
    lineWidth_ = width;
    emit appearanceChanged();
}

void BusySpinner::updateTimer() {
    if (switchTimer(running_, angle_)) emit turningChanged();
}

void BusySpinner::advance() {
    angle_ = std::fmod(startPhase() + elapsedMs() / kTurnMs * 360, 360);
    update();
}

void BusySpinner::paint(QPainter* painter) {
    if (!running_) return;
    const QRectF arc(lineWidth_ / 2, lineWidth_ / 2, width() - lineWidth_, height() - lineWidth_);
    if (!(arc.width() > 0) || !(arc.height() > 0)) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(color()), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // Qt's angles run counter-clockwise from three o'clock; negative spans turn clockwise.
    constexpr int kSpan = -80 * 16;
    painter->drawArc(arc, int(std::lround((90 - angle_) * 16)), kSpan);
    painter->drawArc(arc, int(std::lround((90 - (angle_ + 180)) * 16)), kSpan);
}

} // namespace corvane::app
