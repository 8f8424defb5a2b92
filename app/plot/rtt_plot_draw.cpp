// RttPlot's painting: grid and labels, single samples or per-column buckets,
// percentile lines with their value labels, and the Wi-Fi signal history.
#include "app/plot/rtt_plot.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::app {

namespace {

constexpr double kMsPerDay = 86400000;
const QColor kSecondAttempt(0xff, 0xd7, 0x79);
const QColor kThirdAttempt(0xff, 0xb3, 0x8b);
const QColor kUnmeasured(160, 160, 160, 55);

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QPen pen(const QColor& color, double width, Qt::PenCapStyle cap,
         Qt::PenStyle style = Qt::SolidLine) {
    QPen p(color, width, style, cap, Qt::BevelJoin);
    return p;
}

// Halves away from zero.
double roundPx(double v) {
    return std::round(v);
}

} // namespace

void fillColumn(QPainter* painter, const QRectF& rect, const QColor& color) {
    // The raster engine hands a blend of many lines to its thread pool and
    // waits for it; for a few hundred narrow columns per paint that wait costs
    // far more than the blending, so each fill stays under that size.
    const double dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const double most = 80 / std::max(dpr, 1.0);
    for (double top = rect.top(); top < rect.bottom(); top += most)
        painter->fillRect(
            QRectF(rect.left(), top, rect.width(), std::min(most, rect.bottom() - top)), color);
}

void RttPlot::paint(QPainter* painter) {
    draw(painter, hovered_);
}

RttPlot::TimeStep RttPlot::timeStep(double msPerPx, double minimumPx) {
    struct Choice {
        double ms;
        const char* format;
    };
    static constexpr double s = 1000;
    static constexpr double m = 60 * s;
    static constexpr double h = 60 * m;
    static const std::array<Choice, 18> choices = {{
        {1 * s, "HH:mm:ss"},
        {2 * s, "HH:mm:ss"},
        {5 * s, "HH:mm:ss"},
        {10 * s, "HH:mm:ss"},
        {15 * s, "HH:mm:ss"},
        {30 * s, "HH:mm:ss"},
        {1 * m, "HH:mm"},
        {2 * m, "HH:mm"},
        {5 * m, "HH:mm"},
        {10 * m, "HH:mm"},
        {15 * m, "HH:mm"},
        {30 * m, "HH:mm"},
        {1 * h, "HH:mm"},
        {2 * h, "HH:mm"},
        {3 * h, "HH:mm"},
        {6 * h, "HH:mm"},
        {12 * h, "HH:mm"},
        {kMsPerDay, "HH:mm"},
    }};
    for (const Choice& choice : choices) {
        if (choice.ms / msPerPx >= minimumPx)
            return {choice.ms,
                    choice.ms >= kMsPerDay ? QString() : QString::fromLatin1(choice.format)};
    }
    return {std::ceil(minimumPx * msPerPx / kMsPerDay) * kMsPerDay, QString()};
}

// The value grid's lines, the labelled ones at least a text line apart: in a
// short plot only every second (third, ...) line has its label, counted from
// the bottom, so that no two labels overlap.
std::vector<RttPlot::ValueTick> RttPlot::valueTicks(const Layout& l) const {
    const QRectF& r = l.plotRect;
    const double fh = QFontMetricsF(font()).height();
    std::vector<ValueTick> ticks;
    if (wifiMode()) {
        const SignalScale& scale = signalScale_;
        const int fitting = std::max(1, int(r.height() / (fh + 3)));
        const int range = scale.maximum - scale.minimum;
        int step = 150;
        for (int candidate : {5, 10, 15, 20, 25, 30, 40, 50, 75, 100}) {
            if (fitting * candidate >= range) {
                step = candidate;
                break;
            }
        }
        const int first = step * int(std::ceil(double(scale.minimum) / step));
        const int n = (scale.maximum - first) / step;
        for (int k = 0; k <= n; ++k) {
            const int value = first + k * step;
            ticks.push_back({scale.yFor(r, value), QStringLiteral("%1 dBm").arg(value)});
        }
    } else {
        const long n = std::lround((l.yTop - l.yBottom) / l.yStep);
        for (long k = 0; k <= n; ++k) {
            const double value = l.yBottom + double(k) * l.yStep;
            ticks.push_back({yForRtt(l, value), rttTickText(value, l.yStep)});
        }
    }
    if (ticks.size() < 2) return ticks;
    const double apart = std::abs(ticks[0].y - ticks[1].y);
    const size_t stride = apart > 0 ? size_t(std::ceil((fh + 1) / apart)) : ticks.size();
    for (size_t k = 0; k < ticks.size(); ++k)
        if (k % std::max<size_t>(stride, 1) != 0) ticks[k].label.clear();
    return ticks;
}

void RttPlot::draw(QPainter* painter, bool showLabels) const {
    const Layout l = layout();
    const QRectF& r = l.plotRect;
    if (!(r.width() > 0) || !(r.height() > 0)) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setFont(wholeFont(font()));
    const QFontMetricsF metrics(font());
    const double fh = metrics.height();

    // Value grid, drawn even without samples.
    const QPen gridPen = pen(gridColor(), 0, Qt::SquareCap);
    for (const ValueTick& tick : valueTicks(l)) {
        painter->setPen(gridPen);
        painter->drawLine(QPointF(r.left(), tick.y), QPointF(r.right(), tick.y));
        if (tick.label.isEmpty()) continue;
        painter->setPen(textColor());
        painter->drawText(QRectF(8, tick.y - fh / 2, r.left() - 16, fh),
                          Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }

    if (!l.valid) return;

    // Time grid on whole local steps.
    const double msPerPx = (l.view.end - l.view.start) / r.width();
    const double least = metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 24;
    const TimeStep step = timeStep(msPerPx, least);
    const double t0 = std::floor(l.view.start);
    const double off = double(QDateTime::fromMSecsSinceEpoch(qint64(t0)).offsetFromUtc()) * 1000;
    const QLocale locale;
    for (double t = std::ceil((t0 + off) / step.ms) * step.ms - off; t <= l.view.end;
         t += step.ms) {
        const double x = r.left() + (t - l.view.start) / msPerPx;
        painter->setPen(gridPen);
        painter->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(t)));
        const QString label = step.format.isEmpty()
                                  ? locale.toString(when.date(), QLocale::ShortFormat)
                                  : when.toString(step.format);
        const double w = metrics.horizontalAdvance(label);
        if (x - w / 2 >= r.left() - 8 && x + w / 2 <= width() - 1) {
            painter->setPen(textColor());
            painter->drawText(QRectF(x - w / 2, r.bottom() + 2, w, fh), Qt::AlignCenter, label);
        }
    }

    painter->save();
    painter->setClipRect(r);
    if (wifiMode()) {
        drawSignal(painter, r, l.view, 2, signalScale_);
        painter->restore();
        return;
    }
    if (results_) {
        const double perInterval = l.interval / msPerPx;
        if (perInterval >= 3)
            drawSeries(painter, l);
        else
            drawBucketed(painter, l);
    }
    painter->restore();

    if (!showLabels || !results_ || l.lines.isEmpty()) return;
    QList<PercentileLine> lines = l.lines;
    std::sort(lines.begin(), lines.end(), [](const PercentileLine& a, const PercentileLine& b) {
        return a.value != b.value ? a.value > b.value : a.percentile > b.percentile;
    });
    const QColor background = withAlpha(fillColor(), 0.85);
    const double h = fh + 2;
    double below = r.top();
    for (const PercentileLine& line : lines) {
        const QString text =
            QStringLiteral("%1 %2").arg(PingResultModel::percentileName(line.percentile),
                                        PingResultModel::formatRtt(line.value));
        const double w = metrics.horizontalAdvance(text) + 8;
        const double y = std::min(r.bottom() - h, std::max(below, yForRtt(l, line.value) - h - 1));
        const QRectF box(r.right() - w, y, w, h);
        painter->fillRect(box, background);
        painter->setPen(percentileColor(line.percentile));
        painter->drawText(box, Qt::AlignCenter, text);
        below = y + h + 1;
    }
}

void RttPlot::drawSeries(QPainter* painter, const Layout& l) const {
    const QRectF& r = l.plotRect;
    const double msPerPx = (l.view.end - l.view.start) / r.width();
    const double perInterval = l.interval / msPerPx;
    const std::vector<qint64>& times = results_->sampleTimes();
    const std::vector<double>& rtts = results_->rttSeries();
    const PingResultModel::Samples& samples = results_->samples();
    const auto x = [&](qint64 t) { return r.left() + (double(t) - l.view.start) / msPerPx; };

    // Unanswered probes as bands one interval wide.
    const double band = std::max(perInterval, 2.0);
    const QColor lost = withAlpha(timeoutColor_, 0.35);
    for (size_t i = l.first; i < l.last; ++i) {
        if (!results_->isAnswer(samples[i]))
            fillColumn(painter, QRectF(x(times[i]) - band / 2, r.top(), band, r.height()), lost);
    }

    for (const PercentileLine& line : l.lines) {
        painter->setPen(pen(percentileColor(line.percentile), 1.2, Qt::SquareCap, Qt::DashLine));
        const double y = yForRtt(l, line.value);
        painter->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }

    // One row beyond the view on each side, so the line leaves at the edges.
    // Stroked as one list of segments: the raster engine fills a joined
    // zigzag of a few hundred points ten times slower, and at this width the
    // segments' square caps close the joints just as well.
    std::vector<QLineF> segments;
    const size_t from = l.first > 0 ? l.first - 1 : 0;
    const size_t to = std::min(l.last + 1, times.size());
    segments.reserve(to - from);
    for (size_t i = from + 1; i < to; ++i) {
        if (std::isnan(rtts[i]) || std::isnan(rtts[i - 1]) ||
            double(times[i] - times[i - 1]) > 3 * l.interval)
            continue;
        segments.emplace_back(QPointF(x(times[i - 1]), yForRtt(l, rtts[i - 1])),
                              QPointF(x(times[i]), yForRtt(l, rtts[i])));
    }
    painter->setPen(pen(lineColor(), 1.5, Qt::SquareCap));
    painter->setBrush(Qt::NoBrush);
    if (!segments.empty()) painter->drawLines(segments.data(), int(segments.size()));

    const double radius = perInterval / 3 < 1 ? 1 : std::min(perInterval / 3, 2.5);
    painter->setPen(Qt::NoPen);
    for (size_t i = l.first; i < l.last; ++i) {
        if (std::isnan(rtts[i])) continue;
        const int attempt = samples[i].attempt;
        painter->setBrush(attempt == 2   ? kSecondAttempt
                          : attempt == 3 ? kThirdAttempt
                                         : lineColor());
        painter->drawEllipse(QPointF(x(times[i]), yForRtt(l, rtts[i])), radius, radius);
    }
}

void RttPlot::drawBucketed(QPainter* painter, const Layout& l) const {
    const QRectF& r = l.plotRect;
    const double msPerPx = (l.view.end - l.view.start) / r.width();
    const double perInterval = l.interval / msPerPx;
    // Columns on a grid from the series' start, kept from paint to paint.
    const double bucketMs = RttBucketCache::gridStep(std::max(3 * perInterval, 2.0) * msPerPx);
    const double bucketPx = bucketMs / msPerPx;
    const std::span<const Bucket> kept =
        bucketCache_.columns(*results_, l.first, l.last, l.series.start, bucketMs);
    std::vector<Bucket> columns(kept.begin(), kept.end());
    const double x0 = r.left() + (l.series.start - l.view.start) / msPerPx;
    for (Bucket& b : columns)
        b.x = x0 + b.x * bucketPx;

    for (const PercentileLine& line : l.lines) {
        painter->setPen(pen(percentileColor(line.percentile), 1.2, Qt::SquareCap, Qt::DashLine));
        const double y = yForRtt(l, line.value);
        painter->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor lost = withAlpha(timeoutColor_, 0.35);
    const QColor outer = withAlpha(lineColor(), 0.15);
    const QColor inner = withAlpha(lineColor(), 0.4);
    const auto fillBand = [&](double left, double right, double upper, double lower,
                              const QColor& color) {
        const double top = yForRtt(l, upper);
        const double height = std::max(1.0, yForRtt(l, lower) - top);
        fillColumn(painter, QRectF(left, top, right - left, height), color);
    };
    for (const Bucket& b : columns) {
        const double left = roundPx(b.x);
        const double right = roundPx(b.x + bucketPx);
        if (b.answered < b.samples) {
            const double share = double(b.samples - b.answered) / double(b.samples);
            fillColumn(painter,
                       QRectF(left, r.top(), right - left, std::max(2.0, share * r.height())),
                       lost);
        }
        if (b.answered > 0) {
            fillBand(left, right, b.maximum, b.minimum, outer);
            fillBand(left, right, b.p90, b.p10, inner);
        }
    }
    painter->restore();

    std::vector<QLineF> segments;
    segments.reserve(columns.size());
    const Bucket* previous = nullptr;
    for (const Bucket& b : columns) {
        if (b.answered == 0) {
            previous = nullptr;
            continue;
        }
        if (previous && b.firstTime - previous->lastTime <= 3 * l.interval) {
            segments.emplace_back(QPointF(previous->x + bucketPx / 2, yForRtt(l, previous->median)),
                                  QPointF(b.x + bucketPx / 2, yForRtt(l, b.median)));
        }
        previous = &b;
    }
    painter->setPen(pen(lineColor(), 1.5, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    if (!segments.empty()) painter->drawLines(segments.data(), int(segments.size()));
}

std::vector<RttPlot::Bucket> RttPlot::buckets(const PingResultModel& model, size_t first,
                                              size_t last, double start, double bucketMs, double x0,
                                              double bucketPx) {
    return bucketRows(model, first, last, start, bucketMs, x0, bucketPx);
}

void RttPlot::drawSignal(QPainter* painter, const QRectF& rect, TimeRange view, double size,
                         const SignalScale& scale) const {
    const SignalSeries* series = signalSeries();
    if (!series) return;
    const std::vector<qint64>& times = series->signalTimes();
    const std::vector<SignalSample>& samples = series->signalSamples();
    if (times.empty() || !(view.end > view.start)) return;
    const double interval = typicalInterval(times);
    const auto x = [&](double t) {
        return rect.left() + rect.width() * (t - view.start) / (view.end - view.start);
    };
    const auto firstIn = std::lower_bound(times.begin(), times.end(), view.start,
                                          [](qint64 t, double v) { return double(t) < v; });
    const auto lastIn = std::upper_bound(times.begin(), times.end(), view.end,
                                         [](double v, qint64 t) { return v < double(t); });
    size_t from = size_t(firstIn - times.begin());
    from = from > 0 ? from - 1 : 0;
    const size_t to = std::min(size_t(lastIn - times.begin()) + 1, times.size());

    // Scans without a measured signal as grey bands about their time.
    const double u = std::min(double(series->signalIntervalMs()), interval) / 2;
    for (size_t i = from; i < to; ++i) {
        if (samples[i].measured) continue;
        const double t = double(times[i]);
        double a = u;
        if (i > 0) {
            const double gap = t - double(times[i - 1]);
            a = gap > 6 * u ? u : gap / 2;
        }
        double b = u;
        if (i + 1 < times.size()) {
            const double gap = double(times[i + 1]) - t;
            b = gap > 6 * u ? u : gap / 2;
        }
        const double left = std::max(rect.left(), x(t - a));
        const double right = std::min(rect.right(), x(t + b));
        if (right > left)
            painter->fillRect(QRectF(left, rect.top(), right - left, rect.height()), kUnmeasured);
    }

    painter->setPen(pen(lineColor(), size, Qt::SquareCap));
    painter->setBrush(Qt::NoBrush);
    for (size_t i = from; i < to; ++i) {
        if (!samples[i].measured) continue;
        const QPointF point(x(double(times[i])), scale.yFor(rect, samples[i].dBm));
        if (i > from && samples[i - 1].measured && double(times[i] - times[i - 1]) <= 3 * interval)
            painter->drawLine(
                QPointF(x(double(times[i - 1])), scale.yFor(rect, samples[i - 1].dBm)), point);
        painter->drawEllipse(point, size, size);
    }
}

} // namespace corvane::app
