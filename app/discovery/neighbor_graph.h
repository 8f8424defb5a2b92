#pragma once
// The painted neighbour graph: the machines of a NeighborModel as clusters set
// around a box for this computer, with zoom and pan through a view rectangle.

#include "app/discovery/neighbor_model.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::app {

class ImageSnapshot;
struct ImageCaption;
struct NeighborGraphAhead;

class NeighborGraph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvane::app::NeighborModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(corvane::app::NeighborModel::Grouping grouping READ grouping WRITE setGrouping NOTIFY
                   groupingChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey WRITE setSelectedKey NOTIFY selectedKeyChanged)
    Q_PROPERTY(int hoveredRow READ hoveredRow NOTIFY hoveredRowChanged)
    Q_PROPERTY(QString hoveredDetails READ hoveredDetails NOTIFY hoveredRowChanged)
    Q_PROPERTY(int clusterCount READ clusterCount NOTIFY layoutChanged)
    Q_PROPERTY(QRectF viewRect READ viewRect WRITE setViewRect NOTIFY viewRectChanged)
    Q_PROPERTY(QString centerLabel READ centerLabel WRITE setCenterLabel NOTIFY appearanceChanged)
    Q_PROPERTY(
        bool centerVisible READ centerVisible WRITE setCenterVisible NOTIFY appearanceChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hostColor READ hostColor WRITE setHostColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor routerColor READ routerColor WRITE setRouterColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor warningColor READ warningColor WRITE setWarningColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor clusterColor READ clusterColor WRITE setClusterColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY appearanceChanged)
    Q_PROPERTY(
        QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY appearanceChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY appearanceChanged)

public:
    struct Node {
        int row = -1;
        QPointF position;
    };
    struct Cluster {
        QString label;
        QPointF center;
        double radius = 0;
        std::vector<Node> nodes;
    };
    struct Layout {
        double width = 0;
        double height = 0;
        QPointF center;
        QSizeF centerSize;
        std::vector<Cluster> clusters;
        bool labels = false;
    };

    explicit NeighborGraph(QQuickItem* parent = nullptr);

    NeighborModel* model() const { return model_; }
    void setModel(NeighborModel* model);
    NeighborModel::Grouping grouping() const { return grouping_; }
    void setGrouping(NeighborModel::Grouping grouping);
    QString selectedKey() const { return selectedKey_; }
    void setSelectedKey(const QString& key);
    int hoveredRow();
    void setHoveredRow(int row);
    QString hoveredDetails();
    int clusterCount();
    QRectF viewRect() const { return viewRect_; }
    void setViewRect(const QRectF& rect);

    QString centerLabel() const { return centerLabel_; }
    void setCenterLabel(const QString& label) { setAppearance(centerLabel_, label); }
    bool centerVisible() const { return centerVisible_; }
    void setCenterVisible(bool visible) { setAppearance(centerVisible_, visible); }
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& c) { setAppearance(lineColor_, c); }
    QColor hostColor() const { return hostColor_; }
    void setHostColor(const QColor& c) { setAppearance(hostColor_, c); }
    QColor routerColor() const { return routerColor_; }
    void setRouterColor(const QColor& c) { setAppearance(routerColor_, c); }
    QColor warningColor() const { return warningColor_; }
    void setWarningColor(const QColor& c) { setAppearance(warningColor_, c); }
    QColor clusterColor() const { return clusterColor_; }
    void setClusterColor(const QColor& c) { setAppearance(clusterColor_, c); }
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& c) { setAppearance(textColor_, c); }
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& c) { setAppearance(highlightColor_, c); }
    QFont font() const { return font_; }
    void setFont(const QFont& font) { setAppearance(font_, font); }

    Q_INVOKABLE int rowAt(QPointF point);
    Q_INVOKABLE QPointF positionOf(int row);
    // A new snapshot without a parent: the QML engine that receives it owns it.
    Q_INVOKABLE corvane::app::ImageSnapshot* snapshot(const QString& title);

    const Layout& layout();
    // How many layouts placed machines; for tests and benchmarks.
    quint64 layoutsMade() const { return layoutsMade_; }
    // How many paints by the pool were started; likewise.
    quint64 paintsAhead() const { return paintsAhead_; }
    // From this many machines a paint takes longer than a frame.
    static constexpr size_t kPaintAheadFrom = 2000;
    void invalidate();
    // Small graphs are painted at once; large ones by a thread of the pool
    // while the frames go on, copied in once done.
    void paint(QPainter* painter) override;
    // Paints the graph as it is now, whatever its size.
    void paintNow(QPainter* painter);
    QImage toImage();
    ImageCaption caption(const QString& title) const;

signals:
    void modelChanged();
    void groupingChanged();
    void selectedKeyChanged();
    void hoveredRowChanged();
    void layoutChanged();
    void viewRectChanged();
    void appearanceChanged();

protected:
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    template <typename T> void setAppearance(T& stored, const T& value) {
        if (stored == value) return;
        stored = value;
        emit appearanceChanged();
    }
    Layout computeLayout() const;
    // Model changes only drop the layout; this settles the hover and tells the
    // bindings once per frame, so a flood of rows costs one relayout a frame.
    void modelChanges();
    void settle();
    void settleHover();
    // For every change that the pixels show; a paint ahead is current while this holds.
    void repaint();
    void watchFrames(QQuickWindow* window);
    void frameSwapped();

    QPointer<NeighborModel> model_;
    NeighborModel::Grouping grouping_ = NeighborModel::Grouping::Network;
    QString selectedKey_;
    int hoveredRow_ = -1;
    QString hoveredKey_;
    std::optional<Layout> layout_;
    QRectF viewRect_{0, 0, 1, 1};
    QString centerLabel_;
    bool centerVisible_ = true;
    QColor lineColor_{0xa0, 0xa0, 0xa0};
    QColor hostColor_{0x2a, 0x82, 0xda};
    QColor routerColor_{0xef, 0x6c, 0x00};
    QColor warningColor_{0xd3, 0x2f, 0x2f};
    QColor clusterColor_{0xf2, 0xf2, 0xf2};
    QColor textColor_{Qt::black};
    QColor highlightColor_{0x2a, 0x82, 0xda};
    QFont font_;
    // Where the pointer last hovered, so a relayout keeps the machine still under it.
    std::optional<QPointF> hoverPoint_;
    bool hoverStale_ = false; // hoveredRow_ predates the layout
    bool hoverDue_ = false;   // its signal waits for the next settle
    QTimer* settleTimer_ = nullptr;
    quint64 generation_ = 0;
    quint64 layoutsMade_ = 0;
    std::shared_ptr<NeighborGraphAhead> ahead_;
    std::atomic<quint64> paintsAhead_ = 0;
    // A large graph's repaint after a model change waits for a frame that
    // shows the change elsewhere (the list's new rows) to be synchronised and
    // swapped, so that the two costs never fall in one frame.
    bool repaintAfterFrame_ = false;
    std::atomic<bool> syncedAfterChange_ = false;
    QPointer<QQuickWindow> watched_;
    QMetaObject::Connection synced_;
    QMetaObject::Connection swapped_;
};

} // namespace corvane::app
