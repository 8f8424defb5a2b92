#include "proto/typed_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::proto {
namespace {

std::vector<std::string> items(std::string_view text) {
    const std::string normalized = normalizeTypedList(text);
    std::vector<std::string> out;
    for (std::string_view item : splitTypedList(normalized))
        out.emplace_back(item);
    return out;
}

using List = std::vector<std::string>;

TEST(TypedList, Normalisation) {
    EXPECT_EQ(normalizeTypedList("a \xE2\x80\x93 b"), "a-b");
    EXPECT_EQ(normalizeTypedList("a\t\r\n b"), "a b");
    EXPECT_EQ(normalizeTypedList("a -\n\t- b"), "a--b");
    EXPECT_EQ(normalizeTypedList("  a  "), " a ");
    EXPECT_EQ(normalizeTypedList("- a"), "-a");
    EXPECT_EQ(normalizeTypedList("a ,- b"), "a ,-b");
    // Other UTF-8 (an em dash, a lone lead byte) is left alone.
    EXPECT_EQ(normalizeTypedList("a\xE2\x80\x94"
                                 "b \xE2\x80"),
              "a\xE2\x80\x94"
              "b \xE2\x80");
    EXPECT_EQ(normalizeTypedList(""), "");
}

TEST(TypedList, Items) {
    EXPECT_EQ(items(""), List{});
    EXPECT_EQ(items(" ,;\t\n"), List{});
    EXPECT_EQ(items("a,b;c d"), (List{"a", "b", "c", "d"}));
    EXPECT_EQ(items(";;a,, ;b;"), (List{"a", "b"}));
    EXPECT_EQ(items("1 - 2, 3\xE2\x80\x93 4"), (List{"1-2", "3-4"}));
}

} // namespace
} // namespace corvane::proto
