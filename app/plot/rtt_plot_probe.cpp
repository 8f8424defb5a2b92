// RttPlot's probe (the text, point and colour of the sample under the pointer
// or of the selected row), its image caption and its captioned snapshot.
#include "app/plot/rtt_plot.h"

#include "app/core/export_text.h"

#include <QDateTime>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

const QColor kProbe(0xa6, 0xc4, 0xff);
const QColor kSecondAttempt(0xff, 0xd7, 0x79);
const QColor kThirdAttempt(0xff, 0xb3, 0x8b);
const QString kParts = QStringLiteral("   ");

} // namespace

void RttPlot::updateProbe() {
    if (!hovered_ && selectedRow_ < 0 && probeText_.isEmpty()) return;
    QString text;
    QPointF position;
    QColor color = kProbe;

    const std::vector<qint64>& times = sampleTimes();
    if (!times.empty() && !dragging_) {
        const Layout l = layout();
        const QRectF& r = l.plotRect;
        long k = selectedRow_;
        if (hovered_ && r.contains(hoverPoint_) && l.first < l.last) {
            const double msPerPx = (l.view.end - l.view.start) / r.width();
            const double t = l.view.start + (hoverPoint_.x() - r.left()) * msPerPx;
            const auto begin = times.begin() + long(l.first);
            const auto end = times.begin() + long(l.last);
            auto it = std::lower_bound(begin, end, t,
                                       [](qint64 v, double target) { return double(v) < target; });
            if (it == end)
                --it;
            else if (it != begin && !(std::abs(double(*it) - t) < std::abs(double(*(it - 1)) - t)))
                --it;
            const double reach = std::max(l.interval / 2, 6 * msPerPx);
            k = std::abs(double(*it) - t) <= reach ? long(it - times.begin()) : -1;
        }
        if (r.width() > 0 && r.height() > 0 && k >= long(l.first) && k < long(l.last)) {
            const size_t row = size_t(k);
            const double msPerPx = (l.view.end - l.view.start) / r.width();
            const double x = r.left() + (double(times[row]) - l.view.start) / msPerPx;
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(times[row]);
            if (const SignalSeries* series = signalSeries()) {
                const SignalSample& s = series->signalSamples()[row];
                QString status;
                double y = r.top();
                if (s.measured) {
                    y = signalScale_.yFor(r, s.dBm);
                    status = QStringLiteral("%1 dBm").arg(s.dBm);
                } else if (s.presence == SignalSample::NotSeen) {
                    status = tr("Not seen in this scan");
                } else if (s.presence == SignalSample::ScanFailed) {
                    status = tr("Scan failed");
                } else if (s.presence == SignalSample::Seen) {
                    status = tr("Signal strength unavailable");
                }
                text = QStringLiteral("%1   %2").arg(when.toString(QStringLiteral("HH:mm:ss")),
                                                     status);
                position = QPointF(x, y);
            } else if (results_) {
                const PingResultModel::Sample& s = results_->samples()[row];
                QString detail;
                double y = r.top();
                const bool answered = results_->isAnswer(s);
                if (answered) {
                    y = yForRtt(l, s.rttMs);
                    detail = QStringLiteral("RTT %1").arg(PingResultModel::formatRtt(s.rttMs));
                } else {
                    detail = PingResultModel::message(s);
                }
                text = QStringLiteral("#%1   %2   %3")
                           .arg(QString::number(s.sequence),
                                s.time.toString(QStringLiteral("HH:mm:ss.zzz")), detail);
                if (s.attempt >= 2) text += kParts + tr("Attempts: %1").arg(s.attempt);
                if (answered && s.attempt == 2)
                    color = kSecondAttempt;
                else if (answered && s.attempt == 3)
                    color = kThirdAttempt;
                position = QPointF(x, y);
            }
        }
    }

    if (text == probeText_ && position == probePosition_ && color == probeColor_) return;
    probeText_ = text;
    probePosition_ = position;
    probeColor_ = color;
    emit probeChanged();
}

QImage RttPlot::toImage() const {
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image(int(std::lround(width() * dpr)), int(std::lround(height() * dpr)),
                 QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(dpr);
    image.fill(fillColor());
    QPainter painter(&image);
    draw(&painter, true);
    return image;
}

ImageCaption RttPlot::caption(const QString& title) const {
    ImageCaption result;
    result.title = title;
    const TimeRange view = viewRange();
    const std::vector<qint64>& times = sampleTimes();

    if (const SignalSeries* series = signalSeries()) {
        if (times.empty()) return result;
        const auto first = std::lower_bound(times.begin(), times.end(), view.start,
                                            [](qint64 t, double v) { return double(t) < v; });
        const auto last = std::upper_bound(first, times.end(), view.end,
                                           [](double v, qint64 t) { return v < double(t); });
        qint64 a = std::llround(view.start);
        qint64 b = std::llround(view.end);
        if (first != last) {
            a = *first;
            b = *(last - 1);
        }
        QString line =
            timeSpanText(QDateTime::fromMSecsSinceEpoch(a), QDateTime::fromMSecsSinceEpoch(b));
        if (!series->signalLabel().isEmpty()) line += QStringLiteral(" · ") + series->signalLabel();
        result.lines.append(line);
        return result;
    }

    if (!results_ || results_->count() == 0) return result;
    const PingResultModel::Samples& samples = results_->samples();
    result.lines.append(timeSpanText(samples.front().time, samples.back().time) +
                        QStringLiteral(" · ") + results_->lossText());
    const TimeRange series = seriesRange();
    if (view.start <= series.start + 0.5 && view.end >= series.end - 0.5) return result;
    const auto first = std::lower_bound(times.begin(), times.end(), view.start,
                                        [](qint64 t, double v) { return double(t) < v; });
    const auto last = std::upper_bound(first, times.end(), view.end,
                                       [](double v, qint64 t) { return v < double(t); });
    if (first == last) return result;
    const QDate day = samples.front().time.date();
    const auto text = [&](const QDateTime& when) {
        return when.toString(when.date() == day ? QStringLiteral("HH:mm:ss")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    result.lines.append(tr("The plot shows the probes from %1 to %2.")
                            .arg(text(samples[size_t(first - times.begin())].time),
                                 text(samples[size_t(last - times.begin()) - 1].time)));
    return result;
}

ImageSnapshot* RttPlot::snapshot(const QString& title) {
    const QImage image = toImage();
    return new ImageSnapshot(captioned(image, caption(title), font(), fillColor(), textColor()));
}

} // namespace corvane::app
