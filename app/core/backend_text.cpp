// Engine and backend messages looked up in the translation catalogues.
#include "app/core/backend_text.h"

#include <QCoreApplication>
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

std::optional<QString> lookUpSentence(const QString& text) {
    if (auto translated = lookUp(text)) return translated;
    return lookUpWithPath(text);
}

// One cause: known as it stands; else as "sentence. advice" (a system text
// followed by what to do), each looked up on its own; else of "head: tail"
// the tail.
QString causeText(const QString& part) {
    if (auto translated = lookUpSentence(part)) return *translated;
    const QString stop = QStringLiteral(". ");
    if (const qsizetype at = part.indexOf(stop); at > 0) {
        const QString head = part.left(at);
        const QString rest = part.mid(at + stop.size());
        const auto headText = lookUpSentence(head);
        const auto restText = lookUpSentence(rest);
        if (headText || restText) return headText.value_or(head) + stop + restText.value_or(rest);
    }
    const QString colon = QStringLiteral(": ");
    if (const qsizetype at = part.indexOf(colon); at > 0) {
        if (auto tail = lookUp(part.mid(at + colon.size())))
            return part.left(at + colon.size()) + *tail;
    }
    return part;
}

} // namespace

QString backendText(const std::string& message) {
    const QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    if (text.isEmpty()) return text;
    if (auto whole = lookUp(text)) return *whole;

    const QString separator = QStringLiteral("; ");
    QStringList parts = text.split(separator);
    for (QString& part : parts)
        part = causeText(part);
    return parts.join(separator);
}

} // namespace corvane::app
