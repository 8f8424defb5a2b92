#pragma once
// Which round-trip percentiles a tool's statistics show, remembered in the
// settings under a key of the tool's own.

#include <QList>
#include <QString>

namespace corvane::app {

// The percentiles a statistics row offers, in the order it shows them.
QList<int> offeredPercentiles();

// The stored choice under `key`; 50, 95 and 99 when nothing is stored or the
// application has no organisation name (and so no settings).
QList<int> loadShownPercentiles(const QString& key);

// Shows or hides one offered percentile in `list` (kept ascending) and stores
// the list under `key`; false, with nothing changed, when there was nothing to
// change or the percentile is not offered.
bool toggleShownPercentile(const QString& key, QList<int>& list, int percentile, bool shown);

} // namespace corvane::app
