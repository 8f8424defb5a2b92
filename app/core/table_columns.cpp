// Column fitting: shrink in proportion to each column's room above its minimum,
// or widen the stretch column first and then the others.
#include "app/core/table_columns.h"

#include <algorithm>
#include <cmath>

namespace corvane::app {

namespace {

double normalized(double width) {
    if (!std::isfinite(width)) return 1;
    return std::clamp(std::round(width), 1.0, TableColumns::kMaximumWidth);
}

QList<qreal> normalized(const QList<qreal>& widths) {
    QList<qreal> result;
    result.reserve(widths.size());
    for (qreal width : widths)
        result.append(normalized(width));
    return result;
}

} // namespace

TableColumns::TableColumns(QObject* parent) : QObject(parent) {}

double TableColumns::minimumAt(qsizetype i) const {
    return i < minimumWidths_.size() ? minimumWidths_.at(i) : 1.0;
}

double TableColumns::initialAt(qsizetype i) const {
    return std::max(minimumAt(i), initialWidths_.at(i));
}

int TableColumns::visibleColumnCount() const {
    const int count = int(initialWidths_.size());
    return hiddenColumn_ >= 0 && hiddenColumn_ < count ? count - 1 : count;
}

void TableColumns::setInitialWidths(const QList<qreal>& widths) {
    QList<qreal> next = normalized(widths);
    if (next == initialWidths_) return;
    const int visibleBefore = visibleColumnCount();
    initialWidths_ = std::move(next);
    normalizeManualWidths();
    updateWidths();
    emit configurationChanged();
    if (visibleColumnCount() != visibleBefore) emit visibleColumnCountChanged();
}

void TableColumns::setMinimumWidths(const QList<qreal>& widths) {
    QList<qreal> next = normalized(widths);
    if (next == minimumWidths_) return;
    minimumWidths_ = std::move(next);
    normalizeManualWidths();
    updateWidths();
    emit configurationChanged();
}

void TableColumns::setAvailableWidth(qreal width) {
    if (!std::isfinite(width)) return;
    width = std::max(0.0, std::round(width));
    if (width == availableWidth_) return;
    availableWidth_ = width;
    updateWidths();
    emit configurationChanged();
}

void TableColumns::setStretchColumn(int column) {
    column = std::max(column, -1);
    if (column == stretchColumn_) return;
    stretchColumn_ = column;
    updateWidths();
    emit configurationChanged();
}

void TableColumns::setHiddenColumn(int column) {
    column = std::max(column, -1);
    if (column == hiddenColumn_) return;
    const int visibleBefore = visibleColumnCount();
    hiddenColumn_ = column;
    updateWidths();
    emit configurationChanged();
    if (visibleColumnCount() != visibleBefore) emit visibleColumnCountChanged();
}

void TableColumns::resizeColumn(int column, double width) {
    if (column < 0 || column >= initialWidths_.size() || !std::isfinite(width)) return;
    fixCurrentWidths();
    manualWidths_[column] = std::clamp(std::round(width), minimumAt(column), kMaximumWidth);
    updateWidths();
}

void TableColumns::resetColumn(int column) {
    if (column < 0 || column >= initialWidths_.size()) return;
    fixCurrentWidths();
    manualWidths_[column] = initialAt(column);
    updateWidths();
}

void TableColumns::reset() {
    if (!manual_) return;
    manual_ = false;
    manualWidths_.clear();
    updateWidths();
}

void TableColumns::fixCurrentWidths() {
    if (manual_) return;
    manualWidths_ = widths_;
    manualWidths_.resize(initialWidths_.size());
    for (qsizetype i = 0; i < manualWidths_.size(); ++i) {
        if (manualWidths_[i] <= 0 || isHidden(i)) manualWidths_[i] = initialAt(i);
    }
    manual_ = true;
}

void TableColumns::normalizeManualWidths() {
    if (!manual_) return;
    const qsizetype count = initialWidths_.size();
    const qsizetype had = std::min(manualWidths_.size(), count);
    manualWidths_.resize(count);
    if (count == 0) {
        manual_ = false;
        return;
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (i >= had) {
            manualWidths_[i] = initialAt(i);
        } else if (!std::isfinite(manualWidths_[i])) {
            manualWidths_[i] = minimumAt(i);
        } else {
            manualWidths_[i] = std::clamp(std::round(manualWidths_[i]), minimumAt(i),
                                          std::max(minimumAt(i), kMaximumWidth));
        }
    }
}

void TableColumns::updateWidths() {
    const qsizetype count = initialWidths_.size();
    QList<qreal> next(count, 0.0);
    double total = 0;
    double slack = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (isHidden(i)) continue;
        next[i] = manual_ ? manualWidths_.at(i) : initialAt(i);
        total += next[i];
        slack += next[i] - minimumAt(i);
    }
    if (!manual_) {
        if (total > availableWidth_ && slack > 0) {
            double excess = std::min(slack, total - availableWidth_);
            for (qsizetype i = 0; i < count && excess > 0; ++i) {
                if (isHidden(i) || next[i] <= minimumAt(i)) continue;
                const double share = next[i] - minimumAt(i);
                const double give = std::min(share, std::round(excess * share / slack));
                next[i] -= give;
                excess -= give;
                total -= give;
                slack -= share;
            }
        } else if (availableWidth_ > total && count > 0) {
            double spare = availableWidth_ - total;
            const auto grow = [&](qsizetype i) {
                const double added = std::min(spare, kMaximumWidth - next[i]);
                if (added <= 0) return;
                next[i] += added;
                spare -= added;
                total += added;
            };
            if (stretchColumn_ >= 0 && stretchColumn_ < count && !isHidden(stretchColumn_))
                grow(stretchColumn_);
            for (qsizetype i = 0; i < count && spare > 0; ++i) {
                if (!isHidden(i)) grow(i);
            }
        }
    }
    if (next == widths_) return;
    widths_ = std::move(next);
    contentWidth_ = total;
    emit widthsChanged();
}

} // namespace corvane::app
