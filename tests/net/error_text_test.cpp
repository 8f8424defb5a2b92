#include "net/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace corvane::net {
namespace {

TEST(ErrorText, GivesTheSystemsTextOrTheNumber) {
    EXPECT_EQ(errorText(ECONNREFUSED), "Connection refused");
    EXPECT_EQ(errorText(ENOENT), "No such file or directory");
    EXPECT_EQ(errorText(EHOSTUNREACH), "No route to host");

    const std::string unknown = errorText(98765);
    EXPECT_FALSE(unknown.empty());
    EXPECT_NE(unknown.find("98765"), std::string::npos) << unknown;
}

} // namespace
} // namespace corvane::net
