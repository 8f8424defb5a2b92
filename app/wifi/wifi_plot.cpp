// WifiPlot: the band panels, level lines, markers and the captioned image.
#include "app/wifi/wifi_plot.h"

#include "app/core/export_text.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

struct Panel {
    int band;
    int low;
    int high;
    const char* label;
    int ticks[3][2];
};

constexpr Panel kPanels[] = {
    {1,
     2400,
     2500,
     QT_TRANSLATE_NOOP("corvane::app::WifiPlot", "2.4 GHz"),
     {{2412, 1}, {2437, 6}, {2462, 11}}},
    {2,
     4900,
     5925,
     QT_TRANSLATE_NOOP("corvane::app::WifiPlot", "5 GHz"),
     {{5180, 36}, {5500, 100}, {5745, 149}}},
    {3,
     5925,
     7125,
     QT_TRANSLATE_NOOP("corvane::app::WifiPlot", "6 GHz"),
     {{5955, 1}, {6415, 93}, {6895, 189}}},
};

const QColor kOtherColor(QStringLiteral("#cab4ff"));

} // namespace

WifiPlot::WifiPlot(QQuickItem* parent)
    : PlotItem(QColor(QStringLiteral("#a6c4ff")), QColor(QStringLiteral("#465970")),
               QColor(QStringLiteral("#f1f3fa")), parent) {
    connect(this, &WifiPlot::appearanceChanged, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void WifiPlot::setContext(WifiContext* context) {
    if (context == context_.data()) return;
    if (context_) disconnect(context_, nullptr, this, nullptr);
    context_ = context;
    if (context) {
        connect(context, &WifiContext::sessionChanged, this, [this] { update(); });
        connect(context, &WifiContext::selectionChanged, this, [this] { update(); });
    }
    emit contextChanged();
    update();
}

void WifiPlot::paint(QPainter* painter) {
    draw(painter, width(), height());
}

void WifiPlot::draw(QPainter* painter, double w, double h) const {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(wholeFont(font()));
    const double pw = std::max(0.0, w - 60);
    const double ph = std::max(0.0, h - 52);
    if (pw < 20 || ph < 20) return;
    const double b = 24 + ph;

    const WifiContext* context = context_.data();
    const WifiModel* model = context ? context->results() : nullptr;
    int lo = -127, hi = 0;
    if (model) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto& rssi = model->accessPointAt(row).rssi;
            if (!rssi) continue;
            lo = std::min(lo, int(*rssi));
            hi = std::max(hi, int(*rssi));
        }
    }
    const auto y = [&](double v) { return b - (v - lo) / double(hi - lo) * ph; };

    const int step = ph < 80 ? 60 : 20;
    for (int v = -120; v <= 0; v += step) {
        painter->setPen(QPen(gridColor(), 1));
        painter->drawLine(QPointF(50, y(v)), QPointF(50 + pw, y(v)));
        painter->setPen(QPen(textColor(), 1));
        painter->drawText(QRectF(0, y(v) - 9, 44, 18), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(v));
    }
    painter->setPen(QPen(textColor(), 1));
    painter->drawText(QRectF(0, 0, 45, 20), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("dBm"));
    if (!model) return;

    const int bandIndex = context->bandIndex();
    const QString selected = context->selectedKey();
    const double panelWidth = bandIndex == 0 ? pw / 3 : pw;
    int k = 0;
    for (const Panel& panel : kPanels) {
        if (bandIndex != 0 && panel.band != bandIndex) continue;
        const double x0 = 50 + k * panelWidth + 5;
        const double iw = panelWidth - 10;
        ++k;
        const auto x = [&](double f) {
            return x0 + (f - panel.low) / double(panel.high - panel.low) * iw;
        };
        painter->setPen(QPen(textColor(), 1));
        painter->drawText(QRectF(x0, 0, iw, 20), Qt::AlignCenter, tr(panel.label));
        for (const auto& tick : panel.ticks) {
            painter->setPen(QPen(gridColor(), 1));
            painter->drawLine(QPointF(x(tick[0]), 24), QPointF(x(tick[0]), b));
            painter->setPen(QPen(textColor(), 1));
            painter->drawText(QRectF(x(tick[0]) - 20, b + 5, 40, 20), Qt::AlignCenter,
                              QString::number(tick[1]));
        }
        painter->save();
        painter->setClipRect(QRectF(x0 - 2, 22, iw + 4, ph + 4));
        painter->setBrush(Qt::NoBrush);
        for (int row = 0; row < model->rowCount(); ++row) {
            const net::WifiAccessPoint& ap = model->accessPointAt(row);
            if (WifiModel::bandOf(ap.frequency) != panel.band || !ap.rssi) continue;
            const QPointF p(x(ap.frequency), y(*ap.rssi));
            const bool isSelected = model->keyAt(row) == selected;
            painter->setOpacity(isSelected ? 1.0 : 0.55);
            painter->setPen(QPen(isSelected ? lineColor() : kOtherColor, isSelected ? 2 : 1));
            const double radius = isSelected ? 4 : 2;
            painter->drawLine(QPointF(p.x(), b), p);
            painter->drawEllipse(p, radius, radius);
        }
        painter->restore();
    }
}

ImageSnapshot* WifiPlot::snapshot(const QString& title) {
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image(int(std::lround(width() * scale)), int(std::lround(height() * scale)),
                 QImage::Format_RGBA8888_Premultiplied);
    ImageCaption caption{title, {}};
    if (!image.isNull() && context_) {
        image.setDevicePixelRatio(scale);
        image.fill(fillColor());
        QPainter painter(&image);
        draw(&painter, width(), height());
        painter.end();
        const QDateTime time = context_->lastScanTime();
        caption.lines.append(timeSpanText(time, time) + QStringLiteral(" · ") +
                             context_->summaryText());
    }
    return new ImageSnapshot(captioned(image, caption, font(), fillColor(), textColor()));
}

} // namespace corvane::app
