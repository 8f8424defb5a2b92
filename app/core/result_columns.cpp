// Result table columns: the widths that follow the font, and the CSV order.
#include "app/core/result_columns.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace corvane::app {

QString csvHeader(const ResultTable& table) {
    QStringList keys;
    for (const char* key : table.csvKeys)
        keys.append(QString::fromLatin1(key));
    return keys.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

ResultColumns::ResultColumns(QObject* parent)
    : QObject(parent), font_(QGuiApplication::font()), headingFont_(QGuiApplication::font()) {
    update();
}

const ResultTable& ResultColumns::table() const {
    static const ResultTable none{"", {}, {}};
    const auto* described = dynamic_cast<const ResultTableSource*>(source_);
    return described ? described->resultTable() : none;
}

double ResultColumns::scaleFor(const QFont& font) {
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return std::max(1.0, pixels / kBasePixelSize);
}

void ResultColumns::setSource(QObject* source) {
    if (source_ == source) return;
    if (source_) disconnect(source_, &QObject::destroyed, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            update();
        });
    update();
}

void ResultColumns::setFont(const QFont& font) {
    if (font_ == font) return;
    font_ = font;
    update();
}

void ResultColumns::setHeadingFont(const QFont& font) {
    if (headingFont_ == font) return;
    headingFont_ = font;
    update();
}

void ResultColumns::setHeadingRoom(qreal room) {
    if (headingRoom_ == room) return;
    headingRoom_ = room;
    update();
}

void ResultColumns::setCellRoom(qreal room) {
    if (cellRoom_ == room) return;
    cellRoom_ = room;
    update();
}

QStringList ResultColumns::headings() const {
    const ResultTable& spec = table();
    QStringList list;
    for (const ResultColumn& column : spec.columns)
        list.append(QCoreApplication::translate(spec.context, column.heading));
    return list;
}

QList<int> ResultColumns::sortKeys() const {
    QList<int> keys;
    for (const ResultColumn& column : table().columns)
        keys.append(column.sortKey);
    return keys;
}

qreal ResultColumns::fitted(qreal pixels, qreal margin) const {
    const double line = std::ceil(QFontMetricsF(font_).height() + 2 * margin);
    return std::max(std::round(pixels * scale()), line);
}

void ResultColumns::update() {
    const ResultTable& spec = table();
    const double factor = scale();
    const QFontMetricsF cells(font_);
    const QFontMetricsF heads(headingFont_);
    widths_.clear();
    minimumWidths_.clear();
    narrowestWidths_.clear();
    for (const ResultColumn& column : spec.columns) {
        // A heading is never cut where its column has room for it.
        const QString heading = QCoreApplication::translate(spec.context, column.heading);
        double least = heading.isEmpty()
                           ? 0
                           : std::ceil(heads.horizontalAdvance(heading) + headingRoom_ * factor);
        if (column.sample)
            least = std::max(least,
                             std::ceil(cells.horizontalAdvance(QString::fromUtf8(column.sample)) +
                                       cellRoom_ * factor));
        const auto grown = [&](double pixels) {
            return pixels <= 0 ? 0.0 : std::max(std::round(pixels * factor), least);
        };
        widths_.append(grown(column.width));
        const double minimum = column.minimumWidth > 0 ? column.minimumWidth : column.width;
        minimumWidths_.append(grown(minimum));
        narrowestWidths_.append(std::round(minimum * factor));
    }
    emit changed();
}

} // namespace corvane::app
