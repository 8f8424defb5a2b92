#pragma once
// The painted time plot of a probe series (round-trip times of a ping session
// or a trace hop) or of a Wi-Fi signal history, with its view, scale and probe.

#include "app/core/image_snapshot.h"
#include "app/core/plot_item.h"
#include "app/plot/signal_scale.h"
#include "app/plot/signal_series.h"
#include "app/probe/ping_result_model.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <vector>

namespace corvane::app {

class RttPlot : public corvane::app::PlotItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        corvane::app::PingResultModel* results READ results WRITE setResults NOTIFY resultsChanged)
    // A signal series (SignalSeries), such as the Wi-Fi context's.
    Q_PROPERTY(QObject* wifi READ wifi WRITE setWifi NOTIFY wifiChanged)
    Q_PROPERTY(
        int visibleSamples READ visibleSamples WRITE setVisibleSamples NOTIFY visibleSamplesChanged)
    Q_PROPERTY(
        QList<int> percentiles READ percentiles WRITE setPercentiles NOTIFY percentilesChanged)
    Q_PROPERTY(QColor timeoutColor READ timeoutColor WRITE setTimeoutColor NOTIFY appearanceChanged)
    Q_PROPERTY(double viewStart READ viewStart NOTIFY viewChanged)
    Q_PROPERTY(double viewEnd READ viewEnd NOTIFY viewChanged)
    Q_PROPERTY(bool following READ following NOTIFY viewChanged)
    Q_PROPERTY(bool showsAll READ showsAll NOTIFY viewChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(QString probeText READ probeText NOTIFY probeChanged)
    Q_PROPERTY(QPointF probePosition READ probePosition NOTIFY probeChanged)
    Q_PROPERTY(QColor probeColor READ probeColor NOTIFY probeChanged)

public:
    struct TimeRange {
        double start = 0;
        double end = 0;
    };
    enum class Span { Latest = 0, All = 1, Range = 2 };
    enum class Keep { Middle = 0, Start = 1, End = 2 };

    struct PercentileLine {
        int percentile = 0;
        double value = 0;
    };

    // The geometry of one paint, computed afresh each time it is needed.
    struct Layout {
        bool valid = false;
        double interval = 1000;
        TimeRange series;
        TimeRange view;
        size_t first = 0; // first row at or after view.start
        size_t last = 0;  // one past the last row at or before view.end
        QList<PercentileLine> lines;
        double yStep = 5;
        double yBottom = 0;
        double yTop = 15;
        QRectF plotRect;
    };

    // One pixel column of a dense series.
    struct Bucket {
        double x = 0;
        double minimum = 0;
        double p10 = 0;
        double median = 0;
        double p90 = 0;
        double maximum = 0;
        int answered = 0;
        int samples = 0;
        double firstTime = 0;
        double lastTime = 0;
    };

    // The step between time ticks and the label format; an empty format labels dates.
    struct TimeStep {
        double ms = 0;
        QString format;
    };

    explicit RttPlot(QQuickItem* parent = nullptr);
    ~RttPlot() override;

    PingResultModel* results() const { return results_; }
    void setResults(PingResultModel* model);
    QObject* wifi() const { return wifi_; }
    // Takes an object that implements SignalSeries, or null.
    void setWifi(QObject* context);
    const SignalSeries* signalSeries() const { return wifi_ ? series_ : nullptr; }
    int visibleSamples() const { return visibleSamples_; }
    void setVisibleSamples(int count);
    QList<int> percentiles() const { return percentiles_; }
    void setPercentiles(const QList<int>& percentiles);
    QColor timeoutColor() const { return timeoutColor_; }
    void setTimeoutColor(const QColor& color);

    double viewStart() const { return viewRange().start; }
    double viewEnd() const { return viewRange().end; }
    bool following() const { return following_; }
    bool hovered() const { return hovered_; }
    int selectedRow() const { return selectedRow_; }
    QString probeText() const { return probeText_; }
    QPointF probePosition() const { return probePosition_; }
    QColor probeColor() const { return probeColor_; }

    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void zoom(double factor, double x);
    Q_INVOKABLE void pan(double dx);
    Q_INVOKABLE void showRange(double start, double end) { showRange(start, end, Keep::Middle); }
    Q_INVOKABLE void showAll();
    Q_INVOKABLE void showLatest();
    Q_INVOKABLE corvane::app::ImageSnapshot* snapshot(const QString& title);

    // The view and its source.
    const std::vector<qint64>& sampleTimes() const;
    static double typicalInterval(const std::vector<qint64>& times);
    TimeRange seriesRange() const;
    TimeRange viewRange() const;
    bool showsAll() const;
    double minimumSpan() const;
    double maximumSpan() const;
    double spanLimit(const TimeRange& series, double interval, bool maximum) const;
    TimeRange viewFor(const TimeRange& series, double interval) const;
    void setView(Span span, double rangeSpan, bool following, double rangeEnd);
    void showRange(double start, double end, Keep keep);
    double timeAt(double x) const;
    double xAt(double t) const;
    void setSelectedRow(int row);
    void setHovered(bool hovered);

    // Scale and layout.
    Layout layout() const;
    static QColor percentileColor(int percentile);
    static QString rttTickText(double value, double step);
    static double yForRtt(const Layout& layout, double value);
    // The nice axis of an RTT range lo..hi: {bottom, top, step}.
    struct Axis {
        double bottom = 0;
        double top = 15;
        double step = 5;
    };
    static Axis niceAxis(double lo, double hi);
    const SignalScale& signalScale() const { return signalScale_; }

    // Drawing.
    struct ValueTick {
        double y = 0;
        QString label; // empty: a grid line without a label
    };
    std::vector<ValueTick> valueTicks(const Layout& layout) const;
    void paint(QPainter* painter) override;
    void draw(QPainter* painter, bool showLabels) const;
    static std::vector<Bucket> buckets(const PingResultModel& model, size_t first, size_t last,
                                       double start, double bucketMs, double x0, double bucketPx);
    void drawSignal(QPainter* painter, const QRectF& rect, TimeRange view, double size,
                    const SignalScale& scale) const;
    // The first tick step at least minimumPx apart at msPerPx.
    static TimeStep timeStep(double msPerPx, double minimumPx);

    // Probe, caption and image.
    QImage toImage() const;
    ImageCaption caption(const QString& title) const;

signals:
    void resultsChanged();
    void wifiChanged();
    void visibleSamplesChanged();
    void percentilesChanged();
    void viewChanged();
    void samplesChanged();
    void hoveredChanged();
    void selectedRowChanged();
    void probeChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    void samplesCame();
    void seriesReplaced();
    void showSamples();
    void updateCursor();
    void updateProbe();
    void updateScale(bool expired);
    void clearSelection();
    bool wifiMode() const { return signalSeries(); }
    void drawSeries(QPainter* painter, const Layout& l) const;
    void drawBucketed(QPainter* painter, const Layout& l) const;

    QPointer<PingResultModel> results_;
    QPointer<QObject> wifi_;
    const SignalSeries* series_ = nullptr;
    int visibleSamples_ = 120;
    QList<int> percentiles_;
    QColor timeoutColor_{0xd3, 0x2f, 0x2f};
    Span span_ = Span::Latest;
    double rangeSpan_ = 0;
    bool following_ = true;
    double rangeEnd_ = 0;
    bool dragging_ = false;
    double dragX_ = 0;
    bool hovered_ = false;
    QPointF hoverPoint_;
    int selectedRow_ = -1;
    QPointF probePosition_;
    QColor probeColor_;
    QString probeText_;
    QTimer samplesTimer_;
    QTimer scaleTimer_;
    double scaleLow_ = 0;
    double scaleHigh_ = -1;
    SignalScale signalScale_;
    QString scaleKey_;
};

// Fills a column of a bucketed series with antialiasing off, in pieces small
// enough that the raster engine blends them on the calling thread.
void fillColumn(QPainter* painter, const QRectF& rect, const QColor& color);

} // namespace corvane::app
