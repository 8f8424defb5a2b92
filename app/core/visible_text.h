#pragma once
// Names from outside shown the way they are: direction overrides and
// isolates, which would reorder the text around them, written out instead.

#include <QString>

namespace corvane::app {

// Each of U+202A-U+202E and U+2066-U+2069 becomes the \DDD escapes of its
// UTF-8 bytes, as DNS names write bytes beyond ASCII ("\226\128\174" for
// U+202E); everything else stays as it is.
QString withVisibleDirectionMarks(const QString& text);

} // namespace corvane::app
