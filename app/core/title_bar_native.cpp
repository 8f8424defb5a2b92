// Linux side of the native title-bar calls: the window manager draws its own
// title bar, so there is nothing to adjust.
#include "app/core/title_bar_native.h"

namespace corvane::app::native {

bool prepareTitleBar(QWindow*) {
    return false;
}

std::optional<double> titleBarLeadingInset(QWindow*) {
    return std::nullopt;
}

bool performTitleBarDoubleClick(QWindow*) {
    return false;
}

} // namespace corvane::app::native
