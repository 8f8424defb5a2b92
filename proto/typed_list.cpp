#include "proto/typed_list.h"

namespace corvane::proto {

namespace {

constexpr std::string_view kEnDash = "\xE2\x80\x93";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isSeparator(char c) {
    return isBlank(c) || c == ',' || c == ';';
}

} // namespace

std::string normalizeTypedList(std::string_view text) {
    std::string dashed;
    dashed.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, kEnDash.size()) == kEnDash) {
            dashed.push_back('-');
            i += kEnDash.size();
        } else {
            dashed.push_back(text[i++]);
        }
    }

    std::string out;
    out.reserve(dashed.size());
    for (size_t i = 0; i < dashed.size();) {
        if (!isBlank(dashed[i])) {
            out.push_back(dashed[i++]);
            continue;
        }
        size_t end = i;
        while (end < dashed.size() && isBlank(dashed[end]))
            ++end;
        bool afterDash = !out.empty() && out.back() == '-';
        bool beforeDash = end < dashed.size() && dashed[end] == '-';
        if (!afterDash && !beforeDash) out.push_back(' ');
        i = end;
    }
    return out;
}

std::vector<std::string_view> splitTypedList(std::string_view normalized) {
    std::vector<std::string_view> items;
    size_t i = 0;
    while (i < normalized.size()) {
        while (i < normalized.size() && isSeparator(normalized[i]))
            ++i;
        size_t start = i;
        while (i < normalized.size() && !isSeparator(normalized[i]))
            ++i;
        if (i > start) items.push_back(normalized.substr(start, i - start));
    }
    return items;
}

} // namespace corvane::proto
