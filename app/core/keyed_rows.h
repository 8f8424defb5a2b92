#pragma once
// Persistent indexes of a list model with row keys (keyAt, rowOf) kept on
// their rows while the rows take a new order.

#include <QModelIndex>
#include <QString>
#include <QStringList>

namespace corvane::app {

// Where each persistent index's row stands once reorder() has run, found by
// its key; an invalid index where the key has no row (or the index was invalid).
template <class Model, class Reorder>
QModelIndexList keptThrough(const Model& model, const QModelIndexList& persistent,
                            Reorder reorder) {
    QStringList keys;
    keys.reserve(persistent.size());
    for (const QModelIndex& at : persistent)
        keys.append(at.isValid() ? model.keyAt(at.row()) : QString());
    reorder();
    QModelIndexList indexes;
    indexes.reserve(keys.size());
    for (const QString& key : keys) {
        const int row = key.isEmpty() ? -1 : model.rowOf(key);
        indexes.append(row >= 0 ? model.index(row, 0) : QModelIndex());
    }
    return indexes;
}

} // namespace corvane::app
