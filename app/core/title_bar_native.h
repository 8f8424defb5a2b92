// The native window calls a title bar needs where the window system draws a
// title bar that the content reaches under (macOS). On Linux there is no such
// title bar: every function reports that it did nothing.
#pragma once

#include <optional>

class QWindow;

namespace corvane::app::native {

// Hides the native title text and separator; false when there is no such window.
bool prepareTitleBar(QWindow* window);

// The room the native window buttons need at the title area's start, if any.
std::optional<double> titleBarLeadingInset(QWindow* window);

// Performs the user's chosen title-bar double-click action; false when the
// window system leaves it to the application.
bool performTitleBarDoubleClick(QWindow* window);

} // namespace corvane::app::native
