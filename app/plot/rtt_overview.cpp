// RttOverview: painting the whole series in buckets with the view's frame, and
// turning presses, drags and the wheel into the plot's own view changes.
#include "app/plot/rtt_overview.h"

#include "app/core/assign.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

// How much a series may grow between a repaint's request and its paint a
// frame later (a flood's pass adds at most about a tenth).
constexpr double kGrowthBeforePaint = 0.1;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

RttOverview::RttOverview(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    const auto repaint = [this] { update(); };
    connect(this, &RttOverview::appearanceChanged, this, repaint);
    connect(this, &QQuickItem::widthChanged, this, repaint);
    connect(this, &QQuickItem::heightChanged, this, repaint);
    aheadTimer_.setSingleShot(true);
    aheadTimer_.setInterval(0);
    connect(&aheadTimer_, &QTimer::timeout, this, &RttOverview::countAhead);
}

RttOverview::~RttOverview() = default;

void RttOverview::setPlot(RttPlot* plot) {
    if (plot == plot_.data()) return;
    if (plot_) disconnect(plot_, nullptr, this, nullptr);
    plot_ = plot;
    columns_.clear();
    if (plot) {
        const auto repaint = [this] { update(); };
        // Both come with new rows, which may widen the grid past what is counted.
        connect(plot, &RttPlot::viewChanged, this, &RttOverview::repaintWhenCounted);
        connect(plot, &RttPlot::samplesChanged, this, &RttOverview::repaintWhenCounted);
        connect(plot, &RttPlot::appearanceChanged, this, repaint);
        connect(plot, &RttPlot::resultsChanged, this, [this] {
            columns_.clear();
            watchResults();
            update();
        });
    }
    watchResults();
    emit plotChanged();
    update();
}

void RttOverview::watchResults() {
    PingResultModel* model = plot_ ? plot_->results() : nullptr;
    if (model == watched_.data()) return;
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = model;
    aheadTimer_.stop();
    repaintHeld_ = false; // another series paints at once
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
            if (!aheadTimer_.isActive()) aheadTimer_.start();
        });
    }
}

RttOverview::Grid RttOverview::grid(const PingResultModel& model, double grown) const {
    RttPlot::TimeRange r = range();
    r.end += grown * (r.end - r.start);
    if (model.sampleTimes().empty() || !(width() > 0) || !(r.end - r.start > 0)) return {};
    const double msPerPx = (r.end - r.start) / width();
    const double interval = RttPlot::typicalInterval(model.sampleTimes());
    const double perInterval = interval / msPerPx;
    // Columns on a grid from the strip's start, kept from paint to paint.
    const double bucketMs =
        RttBucketCache::gridStep((perInterval < 1 ? 1 : std::min(3.0, perInterval)) * msPerPx);
    return {r.start, bucketMs, bucketMs / msPerPx, interval};
}

void RttOverview::countAhead() {
    if (plot_ && !plot_->signalSeries() && watched_ && height() > 0) {
        const Grid g = grid(*watched_);
        if (g.bucketMs > 0)
            columns_.countAhead(*watched_, g.origin, g.bucketMs,
                                repaintHeld_ ? kCatchUpPerPass : 0);
    }
    if (repaintHeld_) repaintWhenCounted();
}

size_t RttOverview::uncountedRows() const {
    if (!plot_ || plot_->signalSeries() || !(height() > 0)) return 0;
    const PingResultModel* model = plot_->results();
    if (!model || model != watched_.data()) return 0;
    const Grid now = grid(*model);
    if (!(now.bucketMs > 0)) return 0;
    size_t rows = columns_.uncounted(*model, now.origin, now.bucketMs);
    // The next grid, where the rows to come before the paint widen it to
    // the one counted ahead (never to another: no pass would count that).
    const Grid soon = grid(*model, kGrowthBeforePaint);
    if (soon.bucketMs != now.bucketMs &&
        soon.bucketMs == RttBucketCache::nextGridStep(now.bucketMs))
        rows = std::max(rows, columns_.uncounted(*model, soon.origin, soon.bucketMs));
    return rows;
}

void RttOverview::repaintWhenCounted() {
    // A series that outgrew its grid at once (a flood of rows, a zoom out)
    // would be counted whole within one frame.
    repaintHeld_ = uncountedRows() > kPaintCountsMost;
    if (!repaintHeld_) {
        update();
        return;
    }
    if (!aheadTimer_.isActive()) aheadTimer_.start();
}

void RttOverview::setFrameColor(const QColor& color) {
    if (assignChanged(frameColor_, color)) emit appearanceChanged();
}

RttPlot::TimeRange RttOverview::range() const {
    if (!plot_) return {};
    const RttPlot::TimeRange series = plot_->seriesRange();
    const RttPlot::TimeRange view = plot_->viewRange();
    return {std::min(series.start, view.start), std::max(series.end, view.end)};
}

double RttOverview::timeAt(double x) const {
    const RttPlot::TimeRange r = range();
    return r.start + (r.end - r.start) * x / width();
}

double RttOverview::xAt(double t) const {
    const RttPlot::TimeRange r = range();
    if (!(r.end - r.start > 0)) return 0;
    return width() * (t - r.start) / (r.end - r.start);
}

RttOverview::Drag RttOverview::dragAt(double x) const {
    if (!plot_ || plot_->sampleTimes().empty()) return NoDrag;
    const RttPlot::TimeRange view = plot_->viewRange();
    const double left = xAt(view.start);
    const double right = xAt(view.end);
    const double tolerance = std::min(5.0, (right - left) / 4);
    if (std::abs(x - left) <= tolerance) return LeftEdge;
    if (std::abs(x - right) <= tolerance) return RightEdge;
    if (left < x && x < right) return Frame;
    return NoDrag;
}

void RttOverview::updateCursor(Drag drag) {
    switch (drag) {
    case LeftEdge:
    case RightEdge:
        setCursor(Qt::SizeHorCursor);
        break;
    case Frame:
        setCursor(drag_ == Frame ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        break;
    case NoDrag:
        unsetCursor();
        break;
    }
}

void RttOverview::paint(QPainter* painter) {
    if (!plot_) return;
    const std::vector<qint64>& times = plot_->sampleTimes();
    const RttPlot::TimeRange r = range();
    if (times.empty() || !(width() > 0) || !(height() > 0) || !(r.end - r.start > 0)) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF series(0, 2, width(), height() - 4);

    if (const SignalSeries* signal = plot_->signalSeries()) {
        SignalScale scale;
        scale.fit(signal->signalSamples(), true);
        plot_->drawSignal(painter, series, r, 1, scale);
    } else if (PingResultModel* model = plot_->results()) {
        const Grid g = grid(*model);
        const std::span<const RttPlot::Bucket> kept =
            columns_.columns(*model, g.origin, g.bucketMs);
        std::vector<RttPlot::Bucket> buckets(kept.begin(), kept.end());
        for (RttPlot::Bucket& b : buckets)
            b.x *= g.bucketPx;
        const double yMax = std::max(1.0, model->rttPercentile(100).value_or(0)) * 1.1;
        drawBuckets(painter, buckets, series, g.bucketPx, g.interval, yMax);
    }

    const RttPlot::TimeRange view = plot_->viewRange();
    const double left = std::max(0.0, xAt(view.start));
    const double right = std::min(width(), xAt(view.end));
    if (left < 1 && right > width() - 1) return;
    const QColor dim = withAlpha(fillColor(), 0.55);
    painter->fillRect(QRectF(0, 0, left, height()), dim);
    painter->fillRect(QRectF(right, 0, width() - right, height()), dim);
    painter->fillRect(QRectF(left, 0, right - left, height()), withAlpha(frameColor_, 0.08));
    painter->setPen(QPen(frameColor_, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(left + 0.5, 1.5, std::max(1.0, right - left - 1), height() - 3));
}

void RttOverview::drawBuckets(QPainter* painter, const std::vector<RttPlot::Bucket>& buckets,
                              const QRectF& rect, double bucketPx, double interval,
                              double yMax) const {
    const auto y = [&](double v) { return rect.bottom() - rect.height() * v / yMax; };
    const QColor lost = withAlpha(plot_->timeoutColor(), 0.35);
    const QColor outer = withAlpha(plot_->lineColor(), 0.15);
    const QColor inner = withAlpha(plot_->lineColor(), 0.4);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const RttPlot::Bucket& b : buckets) {
        const double left = std::round(b.x);
        const double w = std::round(b.x + bucketPx) - left;
        if (b.answered < b.samples) {
            const double share = double(b.samples - b.answered) / double(b.samples);
            fillColumn(painter, QRectF(left, rect.top(), w, std::max(1.0, share * rect.height())),
                       lost);
        }
        if (b.answered > 0) {
            const double top = y(b.maximum);
            fillColumn(painter, QRectF(left, top, w, std::max(1.0, y(b.minimum) - top)), outer);
            const double innerTop = y(b.p90);
            fillColumn(painter, QRectF(left, innerTop, w, std::max(1.0, y(b.p10) - innerTop)),
                       inner);
        }
    }
    painter->restore();

    std::vector<QLineF> segments;
    segments.reserve(buckets.size());
    const RttPlot::Bucket* previous = nullptr;
    for (const RttPlot::Bucket& b : buckets) {
        if (b.answered == 0) {
            previous = nullptr;
            continue;
        }
        if (previous && b.firstTime - previous->lastTime <= 3 * interval)
            segments.emplace_back(QPointF(previous->x + bucketPx / 2, y(previous->median)),
                                  QPointF(b.x + bucketPx / 2, y(b.median)));
        previous = &b;
    }
    painter->setPen(QPen(plot_->lineColor(), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    if (!segments.empty()) painter->drawLines(segments.data(), int(segments.size()));
}

void RttOverview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !plot_ || plot_->sampleTimes().empty()) {
        event->ignore();
        return;
    }
    const double x = event->position().x();
    const double t = timeAt(x);
    drag_ = dragAt(x);
    if (drag_ == NoDrag) {
        // A press beside the frame brings the view there and goes on as a frame drag.
        const RttPlot::TimeRange view = plot_->viewRange();
        const double span = view.end - view.start;
        plot_->showRange(t - span / 2, t + span / 2, RttPlot::Keep::Middle);
        drag_ = Frame;
    }
    grabOffset_ = timeAt(x) - plot_->viewRange().start;
    updateCursor(drag_);
    event->accept();
}

void RttOverview::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == NoDrag || !plot_) {
        event->ignore();
        return;
    }
    const double t = timeAt(event->position().x());
    const RttPlot::TimeRange view = plot_->viewRange();
    switch (drag_) {
    case Frame:
        plot_->showRange(t - grabOffset_, t - grabOffset_ + (view.end - view.start),
                         RttPlot::Keep::Start);
        break;
    case LeftEdge:
        plot_->showRange(std::min(view.end - plot_->minimumSpan(), t), view.end,
                         RttPlot::Keep::End);
        break;
    case RightEdge:
        plot_->showRange(view.start, std::max(view.start + plot_->minimumSpan(), t),
                         RttPlot::Keep::Start);
        break;
    case NoDrag:
        break;
    }
    event->accept();
}

void RttOverview::mouseReleaseEvent(QMouseEvent* event) {
    drag_ = NoDrag;
    updateCursor(dragAt(event->position().x()));
    event->accept();
}

void RttOverview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !plot_) {
        event->ignore();
        return;
    }
    plot_->showAll();
    event->accept();
}

void RttOverview::mouseUngrabEvent() {
    drag_ = NoDrag;
    unsetCursor();
}

void RttOverview::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (!plot_ || dy == 0) {
        event->ignore();
        return;
    }
    plot_->zoom(std::pow(0.8, dy / 120.0), plot_->width() / 2);
    event->accept();
}

void RttOverview::hoverMoveEvent(QHoverEvent* event) {
    if (drag_ == NoDrag) updateCursor(dragAt(event->position().x()));
    QQuickPaintedItem::hoverMoveEvent(event);
}

} // namespace corvane::app
