#pragma once
// The text of a failed system call, shared by every backend.

#include <string>

namespace corvane::net {

// The system's English text for an errno value, or "error " and the number
// when the system has none.
std::string errorText(int error);

} // namespace corvane::net
