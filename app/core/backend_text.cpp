// Engine and backend messages looked up in the translation catalogues.
#include "app/core/backend_text.h"

#include <QCoreApplication>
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

} // namespace

QString backendText(const std::string& message) {
    const QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    if (text.isEmpty()) return text;
    if (auto whole = lookUp(text)) return *whole;

    const QString separator = QStringLiteral("; ");
    const QString colon = QStringLiteral(": ");
    QStringList parts = text.split(separator);
    for (QString& part : parts) {
        if (auto translated = lookUp(part)) {
            part = *translated;
            continue;
        }
        const qsizetype at = part.indexOf(colon);
        if (at > 0) {
            if (auto tail = lookUp(part.mid(at + colon.size())))
                part = part.left(at + colon.size()) + *tail;
        }
    }
    return parts.join(separator);
}

} // namespace corvane::app
