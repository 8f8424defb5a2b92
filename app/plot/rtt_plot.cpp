// RttPlot: its sources, the view (following, zoom, pan, latest and whole),
// input handling, the adaptive y scale and the layout of one paint.
#include "app/plot/rtt_plot.h"

#include "app/core/assign.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

constexpr int kCoalesceAbove = 10000; // rows above which new rows repaint once a second
constexpr int kSamplesDelayMs = 1000;
constexpr int kScaleDelayMs = 1500;
const std::vector<qint64> kNoTimes;

// Rows whose time lies in [start, end], by binary search over sorted times.
std::pair<size_t, size_t> rowsIn(const std::vector<qint64>& times, double start, double end) {
    const auto first = std::lower_bound(times.begin(), times.end(), start,
                                        [](qint64 t, double v) { return double(t) < v; });
    const auto last =
        std::upper_bound(first, times.end(), end, [](double v, qint64 t) { return v < double(t); });
    return {size_t(first - times.begin()), size_t(last - times.begin())};
}

} // namespace

RttPlot::RttPlot(QQuickItem* parent)
    : PlotItem(QColor(0x2a, 0x82, 0xda), QColor(0xd0, 0xd0, 0xd0), QColor(Qt::black), parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    samplesTimer_.setSingleShot(true);
    samplesTimer_.setInterval(kSamplesDelayMs);
    scaleTimer_.setSingleShot(true);
    scaleTimer_.setInterval(kScaleDelayMs);

    const auto repaint = [this] { update(); };
    connect(this, &RttPlot::appearanceChanged, this, repaint);
    connect(this, &RttPlot::percentilesChanged, this, repaint);
    connect(this, &QQuickItem::widthChanged, this, repaint);
    connect(this, &QQuickItem::heightChanged, this, repaint);
    connect(this, &RttPlot::visibleSamplesChanged, this, [this] {
        update();
        emit viewChanged();
    });
    connect(&scaleTimer_, &QTimer::timeout, this, [this] { updateScale(true); });
    // In this order, so the probe sees the new scale.
    connect(this, &RttPlot::viewChanged, this, [this] { updateScale(false); });
    connect(this, &RttPlot::viewChanged, this, &RttPlot::updateCursor);
    connect(this, &RttPlot::viewChanged, this, &RttPlot::updateProbe);
    connect(this, &QQuickItem::widthChanged, this, &RttPlot::updateProbe);
    connect(this, &QQuickItem::heightChanged, this, &RttPlot::updateProbe);
    connect(this, &RttPlot::appearanceChanged, this, &RttPlot::updateProbe);
    connect(&samplesTimer_, &QTimer::timeout, this, &RttPlot::showSamples);
}

RttPlot::~RttPlot() = default;

// --- Sources -----------------------------------------------------------------

void RttPlot::setResults(PingResultModel* model) {
    if (model && wifi_) setWifi(nullptr);
    if (model == results_.data()) return;
    if (results_) disconnect(results_, nullptr, this, nullptr);
    results_ = model;
    clearSelection();
    scaleHigh_ = -1;
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &RttPlot::samplesCame);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RttPlot::samplesCame);
        connect(model, &QAbstractItemModel::dataChanged, this, &RttPlot::samplesCame);
        connect(model, &QAbstractItemModel::modelReset, this, &RttPlot::seriesReplaced);
    }
    emit resultsChanged();
    samplesTimer_.stop();
    update();
    emit samplesChanged();
    emit viewChanged();
}

void RttPlot::setWifi(QObject* context) {
    const SignalSeries* series = qobject_cast<SignalSeries*>(context);
    if (context && !series) {
        qWarning("RttPlot: a %s is no signal series", context->metaObject()->className());
        context = nullptr;
    }
    if (context == wifi_.data()) return;
    if (context && results_) setResults(nullptr);
    if (wifi_) disconnect(wifi_, nullptr, this, nullptr);
    scaleTimer_.stop();
    signalScale_ = SignalScale();
    wifi_ = context;
    series_ = series;
    if (context) {
        series->onSignalChanged(this, [this] { showSamples(); });
        connect(context, &QObject::destroyed, this, &RttPlot::showSamples);
    }
    samplesTimer_.stop();
    update();
    emit samplesChanged();
    emit viewChanged();
    emit wifiChanged();
}

void RttPlot::samplesCame() {
    if (results_ && results_->count() > kCoalesceAbove) {
        if (!samplesTimer_.isActive()) samplesTimer_.start();
        return;
    }
    samplesTimer_.stop();
    update();
    emit samplesChanged();
    emit viewChanged();
}

void RttPlot::showSamples() {
    samplesTimer_.stop();
    update();
    emit samplesChanged();
    emit viewChanged();
}

void RttPlot::seriesReplaced() {
    clearSelection();
    span_ = Span::Latest;
    scaleHigh_ = -1;
    following_ = true;
    samplesTimer_.stop();
    update();
    emit samplesChanged();
    emit viewChanged();
}

// --- Plain properties --------------------------------------------------------

void RttPlot::setVisibleSamples(int count) {
    if (assignChanged(visibleSamples_, count)) emit visibleSamplesChanged();
}

void RttPlot::setPercentiles(const QList<int>& percentiles) {
    if (assignChanged(percentiles_, percentiles)) emit percentilesChanged();
}

void RttPlot::setTimeoutColor(const QColor& color) {
    if (assignChanged(timeoutColor_, color)) emit appearanceChanged();
}

// --- Series and view ---------------------------------------------------------

const std::vector<qint64>& RttPlot::sampleTimes() const {
    if (const SignalSeries* series = signalSeries()) return series->signalTimes();
    if (results_) return results_->sampleTimes();
    return kNoTimes;
}

double RttPlot::typicalInterval(const std::vector<qint64>& times) {
    if (times.size() < 2) return 1000;
    const size_t n = std::min<size_t>(times.size() - 1, 100);
    double gaps[100];
    const size_t base = times.size() - 1 - n;
    for (size_t i = 0; i < n; ++i)
        gaps[i] = double(times[base + i + 1] - times[base + i]);
    std::nth_element(gaps, gaps + n / 2, gaps + n);
    return std::max(gaps[n / 2], 1.0);
}

RttPlot::TimeRange RttPlot::seriesRange() const {
    const std::vector<qint64>& times = sampleTimes();
    if (times.empty()) return {};
    const double half = typicalInterval(times) / 2;
    return {double(times.front()) - half, double(times.back()) + half};
}

double RttPlot::spanLimit(const TimeRange& series, double interval, bool maximum) const {
    const double s = series.end - series.start;
    const double most =
        wifiMode() ? s : std::max(double(std::max(visibleSamples_, 1)) * interval, s);
    if (maximum) return most;
    const double k = wifiMode() ? 2 : 5;
    return std::min(most, std::max(1000.0, k * interval));
}

double RttPlot::minimumSpan() const {
    const std::vector<qint64>& times = sampleTimes();
    if (times.empty()) return 1000;
    return spanLimit(seriesRange(), typicalInterval(times), false);
}

double RttPlot::maximumSpan() const {
    const std::vector<qint64>& times = sampleTimes();
    if (times.empty()) return 1000;
    return spanLimit(seriesRange(), typicalInterval(times), true);
}

RttPlot::TimeRange RttPlot::viewFor(const TimeRange& series, double interval) const {
    const double s = series.end - series.start;
    double requested = s;
    if (span_ == Span::Range)
        requested = rangeSpan_;
    else if (span_ == Span::Latest && !wifiMode())
        requested = double(std::max(visibleSamples_, 1)) * interval;
    const double lowest = spanLimit(series, interval, false);
    const double span =
        requested < lowest ? lowest : std::min(requested, spanLimit(series, interval, true));
    double end = following_ ? series.end : std::min(series.end, rangeEnd_);
    end = std::max(end, series.start + span);
    return {end - span, end};
}

RttPlot::TimeRange RttPlot::viewRange() const {
    const std::vector<qint64>& times = sampleTimes();
    if (times.empty()) return {};
    return viewFor(seriesRange(), typicalInterval(times));
}

bool RttPlot::showsAll() const {
    const TimeRange series = seriesRange();
    const TimeRange view = viewRange();
    return view.start <= series.start + 0.5 && view.end >= series.end - 0.5;
}

void RttPlot::clearSelection() {
    if (selectedRow_ < 0) return;
    selectedRow_ = -1;
    emit selectedRowChanged();
    updateProbe();
}

void RttPlot::setView(Span span, double rangeSpan, bool following, double rangeEnd) {
    clearSelection();
    const TimeRange before = viewRange();
    const bool wasFollowing = following_;
    span_ = span;
    rangeSpan_ = rangeSpan;
    following_ = following;
    rangeEnd_ = rangeEnd;
    const TimeRange after = viewRange();
    if (after.start == before.start && after.end == before.end && following_ == wasFollowing)
        return;
    update();
    emit viewChanged();
}

void RttPlot::showLatest() {
    setView(Span::Latest, 0, true, 0);
}

void RttPlot::showAll() {
    setView(Span::All, 0, true, 0);
}

void RttPlot::showRange(double start, double end, Keep keep) {
    if (!(end >= start) || sampleTimes().empty()) return;
    const TimeRange series = seriesRange();
    const double interval = typicalInterval(sampleTimes());
    const double lowest = spanLimit(series, interval, false);
    double span = end - start;
    span = span < lowest ? lowest : std::min(span, spanLimit(series, interval, true));
    if (keep == Keep::End)
        start = end - span;
    else if (keep == Keep::Middle)
        start = (start + end) / 2 - span / 2;
    if (start + span > series.end) start = series.end - span;
    const double newEnd =
        start < series.start ? series.start + span : std::min(series.end, start + span);
    setView(Span::Range, span, newEnd >= series.end - 0.5, newEnd);
}

void RttPlot::zoom(double factor, double x) {
    if (!(factor > 0)) return;
    const Layout l = layout();
    if (!l.valid || !(l.plotRect.width() > 0)) return;
    const double f = std::clamp((x - l.plotRect.left()) / l.plotRect.width(), 0.0, 1.0);
    const double viewSpan = l.view.end - l.view.start;
    const double anchor = l.view.start + f * viewSpan;
    const double lowest = spanLimit(l.series, l.interval, false);
    double span = factor * viewSpan;
    span = span < lowest ? lowest : std::min(span, spanLimit(l.series, l.interval, true));
    const double start = anchor - f * span;
    showRange(start, start + span, Keep::Middle);
}

void RttPlot::pan(double dx) {
    const Layout l = layout();
    if (!l.valid || !(l.plotRect.width() > 0)) return;
    const double shift = -dx * ((l.view.end - l.view.start) / l.plotRect.width());
    showRange(l.view.start + shift, l.view.end + shift, Keep::Middle);
}

void RttPlot::selectRow(int row) {
    if (!results_ || row < 0 || row >= results_->count()) return;
    const double t = double(results_->sampleTimes()[size_t(row)]);
    const TimeRange view = viewRange();
    const TimeRange series = seriesRange();
    const double w = view.end - view.start;
    const double end = std::max(std::min(series.end, t + w / 2), series.start + w);
    setView(Span::Range, w, false, end);
    setSelectedRow(row);
}

void RttPlot::setSelectedRow(int row) {
    if (row == selectedRow_) return;
    selectedRow_ = row;
    emit selectedRowChanged();
    updateProbe();
}

void RttPlot::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    updateProbe();
    update();
    emit hoveredChanged();
}

double RttPlot::timeAt(double x) const {
    const Layout l = layout();
    return l.view.start +
           (x - l.plotRect.left()) * (l.view.end - l.view.start) / l.plotRect.width();
}

double RttPlot::xAt(double t) const {
    const Layout l = layout();
    return l.plotRect.left() +
           (t - l.view.start) / ((l.view.end - l.view.start) / l.plotRect.width());
}

// --- Input -------------------------------------------------------------------

void RttPlot::wheelEvent(QWheelEvent* event) {
    if (sampleTimes().empty()) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) {
        zoom(std::pow(0.8, delta.y() / 120.0), event->position().x());
    } else if (delta.x() != 0) {
        const Layout l = layout();
        if (l.valid && l.plotRect.width() > 0) {
            const double shift =
                (delta.x() / -3.0) * ((l.view.end - l.view.start) / l.plotRect.width());
            showRange(l.view.start + shift, l.view.end + shift, Keep::Middle);
        }
    }
    event->accept();
}

void RttPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = true;
    clearSelection();
    updateProbe();
    dragX_ = event->position().x();
    updateCursor();
    event->accept();
}

void RttPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        event->ignore();
        return;
    }
    const double x = event->position().x();
    const Layout l = layout();
    if (l.valid && l.plotRect.width() > 0) {
        const double shift = -(x - dragX_) * (l.view.end - l.view.start) / l.plotRect.width();
        showRange(l.view.start + shift, l.view.end + shift, Keep::Middle);
    }
    dragX_ = x;
    event->accept();
}

void RttPlot::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    hoverPoint_ = event->position();
    updateProbe();
    updateCursor();
    event->accept();
}

void RttPlot::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    showLatest();
    event->accept();
}

void RttPlot::mouseUngrabEvent() {
    dragging_ = false;
    updateProbe();
    updateCursor();
}

void RttPlot::hoverEnterEvent(QHoverEvent* event) {
    hoverPoint_ = event->position();
    if (!hovered_) {
        hovered_ = true;
        updateProbe();
        update();
        emit hoveredChanged();
    }
    QQuickPaintedItem::hoverEnterEvent(event);
}

void RttPlot::hoverMoveEvent(QHoverEvent* event) {
    hoverPoint_ = event->position();
    updateProbe();
    QQuickPaintedItem::hoverMoveEvent(event);
}

void RttPlot::hoverLeaveEvent(QHoverEvent* event) {
    if (hovered_) {
        hovered_ = false;
        updateProbe();
        update();
        emit hoveredChanged();
    }
    QQuickPaintedItem::hoverLeaveEvent(event);
}

void RttPlot::updateCursor() {
    if (dragging_)
        setCursor(Qt::ClosedHandCursor);
    else if (sampleTimes().empty() || showsAll())
        unsetCursor();
    else
        setCursor(Qt::OpenHandCursor);
}

// --- Scale -------------------------------------------------------------------

RttPlot::Axis RttPlot::niceAxis(double lo, double hi) {
    const double margin = std::max(0.1 * (hi - lo), 0.1);
    const double bottom = std::max(0.0, lo - margin);
    const double top = hi + margin;
    const double rough = (top - bottom) / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double q = rough / magnitude;
    const double multiplier = q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10;
    const double step = magnitude * multiplier;
    return {std::floor(bottom / step) * step, std::ceil(top / step) * step, step};
}

void RttPlot::updateScale(bool expired) {
    if (const SignalSeries* series = signalSeries()) {
        if (series->signalKey() != scaleKey_) {
            scaleKey_ = series->signalKey();
            signalScale_ = SignalScale();
            scaleTimer_.stop();
        }
        const TimeRange view = viewRange();
        const auto [first, last] = rowsIn(sampleTimes(), view.start, view.end);
        const std::vector<SignalSample>& samples = series->signalSamples();
        const std::span<const SignalSample> visible(samples.data() + first, last - first);
        if (signalScale_.fit(visible, expired)) {
            if (!scaleTimer_.isActive()) scaleTimer_.start();
        } else {
            scaleTimer_.stop();
        }
        if (expired) {
            update();
            updateProbe();
        }
        return;
    }

    if (!results_ || results_->count() == 0) {
        scaleTimer_.stop();
        return;
    }
    const TimeRange view = viewRange();
    const auto [first, last] = rowsIn(results_->sampleTimes(), view.start, view.end);
    const std::vector<double>& rtts = results_->rttSeries();
    double lo = 0;
    double hi = -1;
    for (size_t i = first; i < last; ++i) {
        const double v = rtts[i];
        if (std::isnan(v) || v < 0) continue;
        if (hi < 0) {
            lo = hi = v;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (hi < 0) {
        scaleTimer_.stop();
        return;
    }
    const Axis current = scaleHigh_ < 0 ? Axis{} : niceAxis(scaleLow_, scaleHigh_);
    const double cb = current.bottom;
    const double ct = current.top;
    const Axis candidate = niceAxis(lo, hi);
    const double ns = candidate.top - candidate.bottom;
    // Adopt at once on first data or when the data reaches the top 5 %.
    if (scaleHigh_ >= 0 && hi <= ct - 0.05 * (ct - cb)) {
        const bool lowCrowded = cb > 0 && lo < cb + 0.05 * (ct - cb);
        const bool shrinkable = ns < 0.95 * (ct - cb);
        if (!expired && !lowCrowded && shrinkable) {
            if (!scaleTimer_.isActive()) scaleTimer_.start();
            return;
        }
        scaleTimer_.stop();
        if (!lowCrowded && !shrinkable) return;
    }
    scaleTimer_.stop();
    scaleLow_ = lo;
    scaleHigh_ = hi;
    update();
    if (expired) updateProbe();
}

// --- Layout ------------------------------------------------------------------

RttPlot::Layout RttPlot::layout() const {
    Layout l;
    const Axis axis = scaleHigh_ < 0 ? Axis{} : niceAxis(scaleLow_, scaleHigh_);
    l.yStep = axis.step;
    l.yBottom = axis.bottom;
    l.yTop = axis.top;

    const std::vector<qint64>& times = sampleTimes();
    if (!times.empty()) {
        l.valid = true;
        l.interval = typicalInterval(times);
        l.series = seriesRange();
        l.view = viewFor(l.series, l.interval);
        const auto [first, last] = rowsIn(times, l.view.start, l.view.end);
        l.first = first;
        l.last = last;
        if (results_ && !wifi_) {
            const size_t answered = results_->sortedRtts().size();
            for (int p : percentiles_) {
                if (answered < size_t(PingResultModel::answersNeeded(p))) continue;
                const std::optional<double> v = results_->rttPercentile(p);
                if (v && *v >= l.yBottom && *v <= l.yTop) l.lines.append({p, *v});
            }
        }
    }

    const QFontMetricsF metrics(font());
    const double w = metrics.horizontalAdvance(wifiMode() ? QStringLiteral("-120 dBm")
                                                          : rttTickText(l.yTop, l.yStep));
    const double fh = metrics.height();
    const double top = fh / 2 + 8;
    l.plotRect = QRectF(w + 16, top, width() - w - 24, height() - fh - 6 - top);
    return l;
}

QColor RttPlot::percentileColor(int percentile) {
    switch (percentile) {
    case 0:
    case 100:
        return QColor(0xc3, 0xcc, 0xde);
    case 50:
        return QColor(0x80, 0xdf, 0xb2);
    case 95:
        return QColor(0xff, 0xb3, 0x8b);
    case 99:
        return QColor(0xca, 0xb4, 0xff);
    default:
        return QColor(0xf1, 0xf3, 0xfa);
    }
}

QString RttPlot::rttTickText(double value, double step) {
    const int decimals = std::max(0, int(-std::floor(std::log10(step))));
    return QLocale().toString(value, 'f', decimals) + QStringLiteral(" ms");
}

double RttPlot::yForRtt(const Layout& l, double value) {
    const double v = std::clamp(value, l.yBottom, l.yTop);
    return l.plotRect.bottom() - (v - l.yBottom) / (l.yTop - l.yBottom) * l.plotRect.height();
}

} // namespace corvane::app
