// Engine and backend messages looked up in the translation catalogues.
#include "app/core/backend_text.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace corvane::app {
namespace {

constexpr const char* kContext = "corvane::app::BackendText";

// The catalogue's text, or nothing when no catalogue changes it.
std::optional<QString> lookUp(const QString& text) {
    const QByteArray source = text.toUtf8();
    const QString result = QCoreApplication::translate(kContext, source.constData());
    if (result == text) return std::nullopt;
    return result;
}

// A text that names a path of this machine (the program's own, in the ICMP
// advice) is catalogued with %1 in the path's place.
std::optional<QString> lookUpWithPath(const QString& text) {
    static const QRegularExpression path(QStringLiteral("(?<=[ (])/[^)]*"));
    const QRegularExpressionMatch match = path.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString shape = text;
    shape.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("%1"));
    if (auto translated = lookUp(shape)) return translated->arg(match.captured());
    return std::nullopt;
}

// A message with values, matched whole against a shape: the placeholders'
// numbers, in the order they come, and the pattern that takes their values.
struct Shape {
    QString source;
    QList<int> numbers;
    QRegularExpression pattern;
};

const QList<Shape>& shapes() {
    static const QList<Shape> made = [] {
        static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
        QList<Shape> list;
        for (const char* source : backendTextShapes()) {
            Shape shape{QString::fromUtf8(source), {}, {}};
            QString pattern = QStringLiteral("^");
            qsizetype from = 0;
            for (const auto& match : placeholder.globalMatch(shape.source)) {
                pattern += QRegularExpression::escape(
                               shape.source.mid(from, match.capturedStart() - from)) +
                           QStringLiteral("(.+?)");
                shape.numbers << match.captured(1).toInt();
                from = match.capturedEnd();
            }
            pattern += QRegularExpression::escape(shape.source.mid(from)) + QStringLiteral("$");
            shape.pattern.setPattern(pattern);
            list << shape;
        }
        return list;
    }();
    return made;
}

QString messageText(const QString& text);

// The catalogue's text of the shape the text fills, its values put back in
// one pass (a value holding "%1" stays as it is), each value read as a
// message of its own: a system text, or a system text and advice, in it read
// German.
std::optional<QString> lookUpShape(const QString& text) {
    for (const Shape& shape : shapes()) {
        const QRegularExpressionMatch match = shape.pattern.match(text);
        if (!match.hasMatch()) continue;
        const auto translated = lookUp(shape.source);
        if (!translated) return std::nullopt;
        QHash<int, QString> values;
        for (qsizetype i = 0; i < shape.numbers.size(); ++i) {
            const QString value = match.captured(int(i) + 1);
            values.insert(shape.numbers[i], messageText(value));
        }
        QString filled;
        for (qsizetype i = 0; i < translated->size(); ++i) {
            const QChar c = translated->at(i);
            if (c == QLatin1Char('%') && i + 1 < translated->size() &&
                values.contains(translated->at(i + 1).digitValue())) {
                filled += values.value(translated->at(++i).digitValue());
                continue;
            }
            filled += c;
        }
        return filled;
    }
    return std::nullopt;
}

std::optional<QString> lookUpSentence(const QString& text) {
    if (auto translated = lookUp(text)) return translated;
    if (auto translated = lookUpShape(text)) return translated;
    return lookUpWithPath(text);
}

// A sentence as it stands, or of "head: tail" the tail, the head kept; a
// head is a name or a context, never a list of causes.
std::optional<QString> sentenceText(const QString& text) {
    if (auto translated = lookUpSentence(text)) return translated;
    const QString colon = QStringLiteral(": ");
    if (const qsizetype at = text.indexOf(colon);
        at > 0 && !text.left(at).contains(QStringLiteral("; "))) {
        if (auto tail = lookUp(text.mid(at + colon.size())))
            return text.left(at + colon.size()) + *tail;
    }
    return std::nullopt;
}

// One cause: a sentence; else "sentence. advice" (a system text followed by
// what to do), each half on its own.
QString causeText(const QString& part) {
    if (auto translated = sentenceText(part)) return *translated;
    const QString stop = QStringLiteral(". ");
    if (const qsizetype at = part.indexOf(stop); at > 0) {
        const QString head = part.left(at);
        const QString rest = part.mid(at + stop.size());
        const auto headText = sentenceText(head);
        const auto restText = sentenceText(rest);
        if (headText || restText) return headText.value_or(head) + stop + restText.value_or(rest);
    }
    return part;
}

// The whole text as a sentence; else its causes, where two neighbours that
// read as one sentence (a catalogued text holding "; " behind a head) go
// together.
QString messageText(const QString& text) {
    if (text.isEmpty()) return text;
    if (auto whole = sentenceText(text)) return *whole;

    const QString separator = QStringLiteral("; ");
    const QStringList parts = text.split(separator);
    QStringList shown;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i + 1 < parts.size()) {
            if (auto pair = sentenceText(parts[i] + separator + parts[i + 1])) {
                shown << *pair;
                ++i;
                continue;
            }
        }
        shown << causeText(parts[i]);
    }
    return shown.join(separator);
}

} // namespace

QString backendText(const std::string& message) {
    return messageText(QString::fromUtf8(message.data(), qsizetype(message.size())));
}

} // namespace corvane::app
