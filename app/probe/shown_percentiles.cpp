// The shown-percentile choice of the ping and traceroute statistics, kept as
// a comma-separated list such as "50,95,99".

#include "app/probe/shown_percentiles.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace corvane::app {

namespace {

bool settingsAvailable() {
    return !QCoreApplication::organizationName().isEmpty();
}

} // namespace

QList<int> offeredPercentiles() {
    return {0, 50, 95, 99, 100};
}

QList<int> loadShownPercentiles(const QString& key) {
    const QList<int> fallback{50, 95, 99};
    if (!settingsAvailable()) return fallback;
    const QVariant value = QSettings().value(key);
    if (!value.isValid()) return fallback;
    // Exact decimal texts only: " 95" or "095" is no choice of 95.
    // An unquoted "50,95,99" written into the file by hand reads back as a list.
    const QString text = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    const QStringList parts = text.split(QLatin1Char(','));
    QList<int> shown;
    for (int percentile : offeredPercentiles()) {
        if (parts.contains(QString::number(percentile))) shown << percentile;
    }
    return shown;
}

bool toggleShownPercentile(const QString& key, QList<int>& list, int percentile, bool shown) {
    if (!offeredPercentiles().contains(percentile)) return false;
    if (shown == list.contains(percentile)) return false;
    if (shown) {
        list << percentile;
        std::sort(list.begin(), list.end());
    } else {
        list.removeAll(percentile);
    }
    if (settingsAvailable()) {
        QStringList texts;
        for (int value : list)
            texts << QString::number(value);
        QSettings().setValue(key, texts.join(QLatin1Char(',')));
    }
    return true;
}

} // namespace corvane::app
