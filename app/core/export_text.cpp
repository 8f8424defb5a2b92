// Cell, CSV, offset and time-span texts of every export.
#include "app/core/export_text.h"

#include <cstdlib>

namespace corvane::app {

QString singleLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString csvField(const QString& text) {
    bool needsQuotes = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r')) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString isoWithOffset(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    const QDateTime fixed = time.toOffsetFromUtc(offset);
    QString text = fixed.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (offset == 0) return text + QLatin1Char('Z');
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString utcOffsetText(std::int32_t offsetSeconds) {
    if (offsetSeconds == 0) return QStringLiteral("UTC");
    // Widened first: the magnitude of the lowest 32-bit value does not fit.
    const std::int64_t magnitude =
        offsetSeconds < 0 ? -std::int64_t(offsetSeconds) : std::int64_t(offsetSeconds);
    return QStringLiteral("UTC%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg((magnitude / 60) % 60, 2, 10, QLatin1Char('0'));
}

QString timeSpanText(const QDateTime& start, const QDateTime& end) {
    const QString full = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString startText = start.toString(full);
    const int startOffset = start.offsetFromUtc();
    const QString startOffsetText = utcOffsetText(startOffset);
    const int endOffset = end.offsetFromUtc();
    if (endOffset == startOffset) {
        const QString endFull = end.toString(full);
        if (endFull == startText) return QStringLiteral("%1 %2").arg(startText, startOffsetText);
        const QString endText =
            end.date() == start.date() ? end.toString(QStringLiteral("HH:mm:ss")) : endFull;
        return QStringLiteral("%1 \u2013 %2 %3").arg(startText, endText, startOffsetText);
    }
    return QStringLiteral("%1 %2 \u2013 %3 %4")
        .arg(startText, startOffsetText, end.toString(full), utcOffsetText(endOffset));
}

} // namespace corvane::app
