// withVisibleDirectionMarks: the escapes of the direction controls, for texts and role values.
#include "app/core/visible_text.h"

#include <QStringList>

namespace corvane::app {

bool isDirectionControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString withVisibleDirectionMarks(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && !isDirectionControl(text.at(first).unicode()))
        ++first;
    if (first == text.size()) return text;

    QString shown = text.left(first);
    shown.reserve(text.size() + 16);
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isDirectionControl(c)) {
            shown.append(QChar(c));
            continue;
        }
        const QByteArray bytes = QString(QChar(c)).toUtf8();
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            shown.append(QLatin1Char('\\'));
            shown.append(QLatin1Char(char('0' + b / 100)));
            shown.append(QLatin1Char(char('0' + b / 10 % 10)));
            shown.append(QLatin1Char(char('0' + b % 10)));
        }
    }
    return shown;
}

QVariant withVisibleDirectionMarks(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return withVisibleDirectionMarks(value.toString());
    case QMetaType::QStringList: {
        QStringList list = value.toStringList();
        for (QString& text : list)
            text = withVisibleDirectionMarks(text);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& item : list)
            item = withVisibleDirectionMarks(item);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant& item : map)
            item = withVisibleDirectionMarks(item);
        return map;
    }
    default:
        return value;
    }
}

void appendWithLinesBroken(QString& shown, const QString& text, qsizetype limit,
                           std::vector<int>* breaks, qsizetype base) {
    shown.reserve(shown.size() + text.size() + text.size() / limit + 1);
    const qsizetype length = text.size();
    qsizetype lineStart = 0;
    while (lineStart < length) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0) lineEnd = length;
        qsizetype at = lineStart;
        while (lineEnd - at > limit) {
            qsizetype cut = at + limit;
            if (text.at(cut).isLowSurrogate()) --cut;
            shown.append(text.constData() + at, cut - at);
            if (breaks) breaks->push_back(static_cast<int>(base + shown.size()));
            shown.append(QLatin1Char('\n'));
            at = cut;
        }
        shown.append(text.constData() + at, lineEnd - at);
        if (lineEnd < length) shown.append(QLatin1Char('\n'));
        lineStart = lineEnd + 1;
    }
}

} // namespace corvane::app
