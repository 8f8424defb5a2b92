#pragma once
// The text of a failed system call, shared by every backend.

#include <string>
#include <system_error>

namespace corvane::net {

// The system's English text for an errno value, or "error " and the number
// when the system has none.
std::string errorText(int error);

// The reason a result gives when the thread for its work could not be
// started: "thread constructor failed: " and the error's text.
std::string threadFailureText(const std::system_error& error);

} // namespace corvane::net
