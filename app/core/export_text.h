#pragma once
// The shared rules for the text of exports and copies: one-line cells, CSV
// fields and records, ISO times, aligned text tables, joined rows and columns,
// UTC offsets and spans.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace corvane::app {

// CR LF, then each remaining CR, LF and TAB become one space; nothing else changes.
QString singleLine(QString text);

// Quoted (inner quotes doubled) only when it holds a comma, a double quote, CR or LF.
QString csvField(const QString& text);

// One CSV record: each field through csvField, joined by commas, ended by CR LF.
QString csvLine(const QStringList& fields);

// ISO 8601 with milliseconds at the time's own offset: "Z" for UTC, else "+hh:mm" / "-hh:mm".
QString isoWithOffset(const QDateTime& time);

// "UTC" for 0, else "UTC+hh:mm" / "UTC-hh:mm"; seconds past the minute are dropped.
QString utcOffsetText(std::int32_t offsetSeconds);

// "start offset", "start – end offset" (end as time only on the same day), or
// both ends with their own offsets when the offsets differ.
QString timeSpanText(const QDateTime& start, const QDateTime& end);

// The aligned plain-text export of a model with rowCount() and
// cellText(row, column): the title line, the heads ("a|b|c"), one line per
// row, each column padded to its widest text plus 2, trailing empty cells
// dropped. A model without rows gives an empty text.
template <class Model>
QString textTable(const Model& model, const QString& title, const QString& heads) {
    const int rows = int(model.rowCount());
    if (rows <= 0) return {};
    const QStringList headList = heads.split(QLatin1Char('|'));
    const int columns = int(headList.size());
    QList<QStringList> lines;
    lines.reserve(rows + 1);
    lines.append(headList);
    for (int row = 0; row < int(model.rowCount()); ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(singleLine(model.cellText(row, column)));
        lines.append(cells);
    }
    QList<qsizetype> widths(columns, 0);
    for (const QStringList& line : lines) {
        for (int column = 0; column < columns; ++column)
            widths[column] = std::max(widths[column], line[column].size());
    }
    QString text = title + QLatin1Char('\n');
    for (const QStringList& line : lines) {
        int last = columns - 1;
        while (last >= 0 && line[last].isEmpty())
            --last;
        for (int column = 0; column <= last; ++column) {
            text += line[column];
            if (column < last)
                text += QString(widths[column] - line[column].size() + 2, QLatin1Char(' '));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// A row's cells made one line and joined by TAB; empty for a row outside the model.
template <class Model> QString joinedRowText(const Model& model, int row, int columnCount) {
    if (row < 0 || row >= int(model.rowCount())) return {};
    QStringList cells;
    for (int column = 0; column < columnCount; ++column)
        cells.append(singleLine(model.cellText(row, column)));
    return cells.join(QLatin1Char('\t'));
}

// A column's cells made one line and joined by LF; empty for a column outside the count.
template <class Model> QString joinedColumnText(const Model& model, int column, int columnCount) {
    if (column < 0 || column >= columnCount) return {};
    QStringList cells;
    for (int row = 0; row < int(model.rowCount()); ++row)
        cells.append(singleLine(model.cellText(row, column)));
    return cells.join(QLatin1Char('\n'));
}

} // namespace corvane::app
