#include "net/error_text.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace corvane::net {

namespace {

// strerror_r comes in two forms; both are handled so that the choice of the
// C library's feature macros does not matter.
[[maybe_unused]] const char* resultText(const char* result, const char*) {
    return result;
}
[[maybe_unused]] const char* resultText(int result, const char* buffer) {
    return result == 0 ? buffer : nullptr;
}

// The texts are English like every other backend message; the application's
// locale (which the user interface sets from the environment) would translate
// them.
locale_t englishLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

std::string errorText(int error) {
    char buffer[256] = {};
    const locale_t english = englishLocale();
    const locale_t previous = english ? uselocale(english) : locale_t{};
    const char* text = resultText(strerror_r(error, buffer, sizeof buffer), buffer);
    std::string result =
        text != nullptr && *text != '\0' ? std::string(text) : "error " + std::to_string(error);
    if (english) uselocale(previous);
    return result;
}

std::string threadFailureText(const std::system_error& error) {
    return "thread constructor failed: " + errorText(error.code().value());
}

} // namespace corvane::net
