#pragma once
// Display text of the English messages that the engine and the backends put
// into their events, in the user's language.

#include <QString>

#include <span>
#include <string>

namespace corvane::app {

// The whole message when the catalogue knows it; else each "; "-separated
// cause on its own: of a cause "sentence. advice" each half, and of a cause
// "head: tail" the tail alone when only the tail is known. A path of this
// machine in a text is catalogued as %1; a message that carries values is
// known by its shape (below), its values put back, each read as a message
// itself. Unknown parts stay English. GUI thread (reads the translators).
QString backendText(const std::string& message);

// The catalogued messages that carry values, with %1, %2 in their places.
std::span<const char* const> backendTextShapes();

} // namespace corvane::app
