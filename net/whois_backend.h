#pragma once
// What the whois backend and the engine's whois session agree on about the
// query line itself.

#include <string>
#include <string_view>

namespace corvane::net {

// Why the query cannot go out as the one line of a whois exchange: it holds a
// CR, an LF or another control character (NUL, ESC, DEL, ...), which would end
// the line early or smuggle further lines to the server. Empty when it can; a
// tab is ordinary white space and allowed.
std::string whoisQueryError(std::string_view query);

} // namespace corvane::net
