#pragma once
// The overview strip under a plot: the whole series in a thin band, with the
// plot's view framed; dragging the frame pans the plot, its edges zoom it.

#include "app/plot/rtt_plot.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class RttOverview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvane::app::RttPlot* plot READ plot WRITE setPlot NOTIFY plotChanged)
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor NOTIFY appearanceChanged)

public:
    enum Drag { NoDrag = 0, Frame = 1, LeftEdge = 2, RightEdge = 3 };
    Q_ENUM(Drag)

    explicit RttOverview(QQuickItem* parent = nullptr);
    ~RttOverview() override;

    RttPlot* plot() const { return plot_; }
    void setPlot(RttPlot* plot);
    QColor frameColor() const { return frameColor_; }
    void setFrameColor(const QColor& color);

    RttPlot::TimeRange range() const;
    double timeAt(double x) const;
    double xAt(double t) const;
    Drag dragAt(double x) const;
    Drag drag() const { return drag_; }

    void paint(QPainter* painter) override;

    // The rows counted into columns so far, all paints and counts ahead together.
    uint64_t rowsCounted() const { return columns_.rowsCounted(); }
    // Whether a repaint waits for its columns, counted between frames while
    // the strip keeps showing its last image.
    bool repaintHeld() const { return repaintHeld_; }

    // Rows a paint counts itself (about a millisecond); past that, the strip
    // counts them between frames first.
    static constexpr size_t kPaintCountsMost = 65536;
    // Rows counted a pass while a repaint waits: a million rows on a new grid
    // take eight passes, sixteen where the next grid is wanted too.
    static constexpr size_t kCatchUpPerPass = 131072;

signals:
    void plotChanged();
    void appearanceChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

private:
    struct Grid {
        double origin = 0;
        double bucketMs = 0;
        double bucketPx = 0;
        double interval = 0;
    };
    // The columns' grid for the strip's range now, or with the series grown
    // by a share of its span; bucketMs 0 where there is none.
    Grid grid(const PingResultModel& model, double grown = 0) const;
    void watchResults();
    void countAhead();
    // Repaints once a paint would count no more than kPaintCountsMost rows.
    void repaintWhenCounted();
    // The rows a paint would count now, and after the series grows as much
    // as it may before that paint comes.
    size_t uncountedRows() const;
    void updateCursor(Drag drag);
    void drawBuckets(QPainter* painter, const std::vector<RttPlot::Bucket>& buckets,
                     const QRectF& rect, double bucketPx, double interval, double yMax) const;

    QPointer<RttPlot> plot_;
    QColor frameColor_{Qt::black};
    Drag drag_ = NoDrag;
    RttGrowingColumns columns_; // the columns of the last paint, and of the next grid
    QPointer<PingResultModel> watched_;
    // Counts ahead once a pass of the loop while rows come, outside the paint.
    QTimer aheadTimer_;
    bool repaintHeld_ = false;
    double grabOffset_ = 0;
};

} // namespace corvane::app
