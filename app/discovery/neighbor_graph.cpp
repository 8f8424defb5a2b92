// Layout, hit test and hover of the neighbour graph, and the caption of its
// exported image. Its painting is in neighbor_graph_draw.cpp.

#include "app/discovery/neighbor_graph.h"

#include "app/core/assign.h"
#include "app/core/export_text.h"
#include "app/core/image_snapshot.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvane::app {

namespace {
constexpr int kLabelledLimit = 48;
// Model changes tell the bindings at most once a frame.
constexpr int kModelSettleMs = 16;
constexpr double kGap = 28;
constexpr double kMargin = 12;
constexpr double kMaxFit = 1.3;
constexpr double kMaxZoom = 128;
constexpr double kHitRadius = 11;

struct Mode {
    double firstRing;
    double arc;
    double ringStep;
    double singleRadius; // added to the font height in labelled mode
    double outerMargin;  // likewise
    double labelArc;
};
constexpr Mode kLabelled{66, 100, 56, 29, 17, 64};
constexpr Mode kCompact{30, 22, 20, 25, 13, 110};

bool fuzzyEqual(double a, double b) {
    if (a == 0 || b == 0) return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

NeighborGraph::NeighborGraph(QQuickItem* parent) : QQuickPaintedItem(parent) {
    centerLabel_ = tr("This computer");
    setAcceptHoverEvents(true);
    connect(this, &NeighborGraph::selectedKeyChanged, this, &NeighborGraph::repaint);
    connect(this, &QQuickItem::widthChanged, this, &NeighborGraph::invalidate);
    connect(this, &QQuickItem::heightChanged, this, &NeighborGraph::invalidate);
    connect(this, &NeighborGraph::viewRectChanged, this, &NeighborGraph::invalidate);
    connect(this, &NeighborGraph::appearanceChanged, this, &NeighborGraph::invalidate);
    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    connect(settleTimer_, &QTimer::timeout, this, &NeighborGraph::settle);
    watchFrames(window()); // made with a parent already in a window
}

// Not through windowChanged: QQuickItem's destructor emits that when this
// part of the object is gone already.
void NeighborGraph::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) watchFrames(value.window);
}

void NeighborGraph::watchFrames(QQuickWindow* window) {
    disconnect(synced_);
    disconnect(swapped_);
    watched_ = window;
    // A repaint that waited for the old window's next frame is due now.
    if (repaintAfterFrame_) {
        repaintAfterFrame_ = false;
        syncedAfterChange_ = false;
        repaint();
    }
    if (!watched_) return;
    // Both come from the render thread where it has one; the GUI thread is
    // blocked during the synchronisation.
    synced_ = connect(
        watched_, &QQuickWindow::afterSynchronizing, this,
        [this] {
            if (repaintAfterFrame_) syncedAfterChange_ = true;
        },
        Qt::DirectConnection);
    swapped_ = connect(watched_, &QQuickWindow::frameSwapped, this, &NeighborGraph::frameSwapped,
                       Qt::QueuedConnection);
}

void NeighborGraph::frameSwapped() {
    if (!repaintAfterFrame_ || !syncedAfterChange_) return;
    repaintAfterFrame_ = false;
    syncedAfterChange_ = false;
    repaint();
}

void NeighborGraph::setModel(NeighborModel* model) {
    if (model_ == model) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &NeighborGraph::modelChanges);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &NeighborGraph::modelChanges);
        connect(model, &QAbstractItemModel::rowsMoved, this, &NeighborGraph::modelChanges);
        connect(model, &QAbstractItemModel::modelReset, this, &NeighborGraph::modelChanges);
        connect(model, &QAbstractItemModel::dataChanged, this, &NeighborGraph::modelChanges);
        // A destroyed model leaves the guarded pointer null; the layout must follow.
        connect(model, &QObject::destroyed, this, &NeighborGraph::invalidate);
    }
    emit modelChanged();
    invalidate();
}

void NeighborGraph::setGrouping(NeighborModel::Grouping grouping) {
    if (grouping_ == grouping) return;
    grouping_ = grouping;
    emit groupingChanged();
    invalidate();
}

void NeighborGraph::setSelectedKey(const QString& key) {
    if (assignChanged(selectedKey_, key)) emit selectedKeyChanged();
}

void NeighborGraph::setHoveredRow(int row) {
    hoverStale_ = false; // the row comes from the current layout
    if (row == hoveredRow_) {
        hoveredKey_ = (model_ && row >= 0) ? model_->keyAt(row) : QString();
        return;
    }
    hoveredRow_ = row;
    hoveredKey_ = (model_ && row >= 0) ? model_->keyAt(row) : QString();
    emit hoveredRowChanged();
    repaint();
}

int NeighborGraph::hoveredRow() {
    settleHover();
    return hoveredRow_;
}

QString NeighborGraph::hoveredDetails() {
    settleHover();
    if (!model_ || hoveredRow_ < 0 || hoveredRow_ >= model_->count()) return {};
    return model_->details(hoveredRow_);
}

int NeighborGraph::clusterCount() {
    return int(layout().clusters.size());
}

void NeighborGraph::setViewRect(const QRectF& rect) {
    if (viewRect_ == rect) // QRectF's == is fuzzy
        return;
    viewRect_ = rect;
    emit viewRectChanged();
}

void NeighborGraph::invalidate() {
    // Whoever changed size, view or look reads the result at once through
    // layout(); the bindings hear of it in the next turn of the event loop, so
    // a burst of such changes (a view reset sets three values) costs one layout.
    layout_.reset();
    hoverStale_ = hoverStale_ || hoveredRow_ != -1;
    hoverDue_ = hoverDue_ || hoveredRow_ != -1;
    settleTimer_->start(0);
    repaint();
}

void NeighborGraph::modelChanges() {
    layout_.reset();
    hoverStale_ = hoverStale_ || hoveredRow_ != -1;
    hoverDue_ = hoverDue_ || hoveredRow_ != -1;
    if (!settleTimer_->isActive()) settleTimer_->start(kModelSettleMs);
    // Thousands of new rows make the list's frame a heavy one already; the
    // graph's paint of them waits for the frame after.
    if (model_ && size_t(model_->count()) >= kPaintAheadFrom && watched_ && watched_->isExposed()) {
        if (!repaintAfterFrame_) {
            repaintAfterFrame_ = true;
            watched_->update();
        }
        return;
    }
    repaint();
}

void NeighborGraph::settle() {
    settleHover();
    if (hoverDue_) {
        hoverDue_ = false;
        emit hoveredRowChanged(); // the details may have changed
    }
    // No repaint here: the model change asked for one already, and a paint
    // settles the hover itself. A second paint of thousands of marks is no frame.
    emit layoutChanged();
}

void NeighborGraph::settleHover() {
    if (!hoverStale_) return;
    hoverStale_ = false;
    // A relayout while the pointer rests on a machine keeps its tooltip open
    // when that machine is still there, as it is on every update of a watch.
    int row = hoverPoint_ ? rowAt(*hoverPoint_) : -1;
    if (row >= 0 && model_ && model_->keyAt(row) != hoveredKey_) row = -1;
    hoveredRow_ = row;
    if (row < 0) hoveredKey_.clear();
}

const NeighborGraph::Layout& NeighborGraph::layout() {
    if (!layout_ || !fuzzyEqual(layout_->width, width()) ||
        !fuzzyEqual(layout_->height, height())) {
        layout_ = computeLayout();
        if (!layout_->clusters.empty()) ++layoutsMade_;
    }
    return *layout_;
}

NeighborGraph::Layout NeighborGraph::computeLayout() const {
    Layout result;
    result.width = width();
    result.height = height();

    // Without room inside the margins nothing is placed: the machines are
    // not even grouped, as while the page is still being laid out.
    const bool room = result.width > 2 * kMargin && result.height > 2 * kMargin;
    const QList<NeighborModel::Group> groups =
        model_ && room ? model_->groups(grouping_) : QList<NeighborModel::Group>();
    qsizetype total = 0;
    for (const auto& group : groups)
        total += group.rows.size();
    const bool labelled = total <= kLabelledLimit;
    const Mode& mode = labelled ? kLabelled : kCompact;

    const QFontMetricsF metrics(font_);
    QFont bold = font_;
    bold.setWeight(QFont::Bold);
    const QFontMetricsF boldMetrics(bold);
    const double textWidth = metrics.horizontalAdvance(centerLabel_);
    const double fontHeight = metrics.height();
    result.centerSize = QSizeF(textWidth + 20, fontHeight + 12);
    const double halfDiagonal = 0.5 * std::hypot(textWidth + 20, fontHeight + 12);
    const double titleHeight = boldMetrics.height() + 4;
    const double singleRadius = labelled ? fontHeight + mode.singleRadius : mode.singleRadius;
    const double outerMargin = labelled ? fontHeight + mode.outerMargin : mode.outerMargin;

    // Cluster shapes in graph units, around their own centres.
    struct Shape {
        double radius = 0;
        double titleWidth = 0;
        std::vector<QPointF> offsets;
    };
    std::vector<Shape> shapes;
    shapes.reserve(size_t(groups.size()));
    for (const auto& group : groups) {
        Shape shape;
        shape.titleWidth = boldMetrics.horizontalAdvance(group.name) + 48;
        const int count = int(group.rows.size());
        if (count == 1) {
            shape.offsets.push_back({0, 0});
            shape.radius = singleRadius;
        } else if (count >= 2) {
            double ring = mode.firstRing;
            int placed = 0;
            for (int n = 0;; ++n) {
                int k = int(std::floor(ring * 2 * std::numbers::pi / mode.arc));
                k = std::clamp(k, 1, count - placed);
                const double offset =
                    -std::numbers::pi / 2 + (n % 2 == 1 ? std::numbers::pi / k : 0.0);
                for (int l = 0; l < k; ++l) {
                    const double a = l * 2 * std::numbers::pi / k + offset;
                    shape.offsets.push_back({ring * std::cos(a), ring * std::sin(a)});
                }
                placed += k;
                if (placed >= count) break;
                ring += mode.ringStep;
            }
            shape.radius = ring + outerMargin;
        }
        shapes.push_back(std::move(shape));
    }

    const size_t clusterCount = shapes.size();
    const QRectF centerBox(-result.centerSize.width() / 2, -result.centerSize.height() / 2,
                           result.centerSize.width(), result.centerSize.height());
    const auto boundsOf = [&](const std::vector<QPointF>& centers) {
        QRectF bounds = centerBox;
        for (size_t i = 0; i < clusterCount; ++i) {
            const double r = shapes[i].radius;
            const QPointF c = centers[i];
            bounds |= QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
            bounds |= QRectF(c.x() - shapes[i].titleWidth / 2, c.y() - r - titleHeight,
                             shapes[i].titleWidth, titleHeight);
        }
        return bounds;
    };
    const auto fitOf = [&](const QRectF& bounds) {
        return std::min({(result.width - 2 * kMargin) / bounds.width(),
                         (result.height - 2 * kMargin) / bounds.height(), kMaxFit});
    };

    std::vector<QPointF> centers(clusterCount);
    if (clusterCount > 0) {
        const double j = double(clusterCount);
        double distance = 0;
        for (size_t i = 0; i < clusterCount; ++i) {
            distance = std::max(distance, shapes[i].radius + halfDiagonal + kGap);
            if (clusterCount >= 2) {
                const double next = shapes[(i + 1) % clusterCount].radius;
                distance = std::max(distance, (shapes[i].radius + next + kGap) /
                                                  (2 * std::sin(std::numbers::pi / j)));
            }
        }
        for (size_t i = 0; i < clusterCount; ++i) {
            const double a = 2 * std::numbers::pi * double(i) / j;
            centers[i] = QPointF(distance * std::cos(a), distance * std::sin(a));
        }
    }
    QRectF bounds = boundsOf(centers);
    if (clusterCount >= 3) {
        double rowWidth = kGap * double(clusterCount - 1);
        double largest = 0;
        for (const auto& shape : shapes) {
            rowWidth += 2 * shape.radius;
            largest = std::max(largest, shape.radius);
        }
        const double y = (fontHeight + 12) / 2 + kGap + titleHeight + largest;
        std::vector<QPointF> row(clusterCount);
        double x = -rowWidth / 2;
        for (size_t i = 0; i < clusterCount; ++i) {
            row[i] = QPointF(x + shapes[i].radius, y);
            x += 2 * shapes[i].radius + kGap;
        }
        const QRectF rowBounds = boundsOf(row);
        if (fitOf(rowBounds) > fitOf(bounds)) {
            centers = std::move(row);
            bounds = rowBounds;
        }
    }

    const double viewWidth = viewRect_.width();
    const double zoom = viewWidth < 1 / kMaxZoom ? kMaxZoom : 1 / std::min(1.0, viewWidth);
    const double scale = fitOf(bounds) * zoom;
    result.labels = mode.arc * scale >= mode.labelArc;
    if (scale <= 0) return result;

    const QPointF origin = zoom * QPointF(result.width * (0.5 - viewRect_.x()),
                                          result.height * (0.5 - viewRect_.y())) -
                           bounds.center() * scale;
    result.center = origin;
    result.clusters.reserve(clusterCount);
    for (size_t i = 0; i < clusterCount; ++i) {
        Cluster cluster;
        cluster.label = groups[qsizetype(i)].name;
        cluster.center = centers[i] * scale + origin;
        cluster.radius = shapes[i].radius * scale;
        const QList<int>& rows = groups[qsizetype(i)].rows;
        cluster.nodes.reserve(size_t(rows.size()));
        for (qsizetype n = 0; n < rows.size(); ++n)
            cluster.nodes.push_back(
                {rows[n], (centers[i] + shapes[i].offsets[size_t(n)]) * scale + origin});
        result.clusters.push_back(std::move(cluster));
    }
    return result;
}

int NeighborGraph::rowAt(QPointF point) {
    double best = kHitRadius;
    int row = -1;
    for (const auto& cluster : layout().clusters) {
        for (const auto& node : cluster.nodes) {
            const double d =
                std::hypot(node.position.x() - point.x(), node.position.y() - point.y());
            if (d <= best) {
                best = d;
                row = node.row;
            }
        }
    }
    return row;
}

QPointF NeighborGraph::positionOf(int row) {
    for (const auto& cluster : layout().clusters)
        for (const auto& node : cluster.nodes)
            if (node.row == row) return node.position;
    return {};
}

void NeighborGraph::hoverMoveEvent(QHoverEvent* event) {
    hoverPoint_ = event->position();
    setHoveredRow(rowAt(event->position()));
}

void NeighborGraph::hoverLeaveEvent(QHoverEvent*) {
    hoverPoint_.reset();
    setHoveredRow(-1);
}

void NeighborGraph::repaint() {
    ++generation_;
    update();
}

ImageCaption NeighborGraph::caption(const QString& title) const {
    ImageCaption caption{title, {}};
    if (!model_ || model_->count() == 0) return caption;
    QDateTime earliest;
    QDateTime latest;
    for (int row = 0; row < model_->count(); ++row) {
        for (const auto& address : model_->machine(row).addresses) {
            if (!address.seen.isValid()) continue;
            if (!earliest.isValid() || address.seen < earliest) earliest = address.seen;
            if (!latest.isValid() || address.seen > latest) latest = address.seen;
        }
    }
    if (earliest.isValid()) caption.lines << timeSpanText(earliest, latest);
    const int machines = model_->count();
    const int addresses = model_->addressCount();
    const QString grouped = NeighborModel::groupingCaption(grouping_);
    const QLocale locale;
    caption.lines << QStringLiteral("%1, %2 \u00b7 %3")
                         .arg(machines == 1 ? tr("1 machine")
                                            : tr("%1 machines").arg(locale.toString(machines)),
                              addresses == 1 ? tr("1 address")
                                             : tr("%1 addresses").arg(locale.toString(addresses)),
                              grouped);
    return caption;
}

ImageSnapshot* NeighborGraph::snapshot(const QString& title) {
    return new ImageSnapshot(captioned(toImage(), caption(title), font_, fillColor(), textColor_));
}

} // namespace corvane::app
