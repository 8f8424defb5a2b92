#pragma once
// Names from outside shown the way they are: direction overrides and
// isolates, which would reorder the text around them, written out instead.

#include <QString>
#include <QVariant>

#include <vector>

namespace corvane::app {

// Unicode's bidirectional controls: the marks U+061C, U+200E and U+200F, the
// embeddings and overrides U+202A-U+202E and the isolates U+2066-U+2069.
bool isDirectionControl(char16_t c);

// Each direction control becomes the \DDD escapes of its UTF-8 bytes, as DNS
// names write bytes beyond ASCII ("\226\128\174" for U+202E); everything else
// stays as it is. Outside text passes here wherever it reaches the window or a
// copy; exports keep it as it came.
QString withVisibleDirectionMarks(const QString& text);

// The same for what a model's role gives: a text, or lists and maps of texts;
// any other value as it is.
QVariant withVisibleDirectionMarks(const QVariant& value);

// Appends `text` to `shown` with each line longer than `limit` broken into
// pieces, never inside a surrogate pair: one overlong line costs a text view
// seconds to lay out. Where `breaks` is given, the position of each added line
// feed (counted from `base` before `shown`) is appended to it.
void appendWithLinesBroken(QString& shown, const QString& text, qsizetype limit,
                           std::vector<int>* breaks = nullptr, qsizetype base = 0);

} // namespace corvane::app
