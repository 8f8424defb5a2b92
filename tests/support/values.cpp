#include "tests/support/values.h"

#include <gtest/gtest.h>

namespace corvane::test {

proto::IpAddress ip(std::string_view text) {
    std::optional<proto::IpAddress> address = proto::IpAddress::parse(text);
    EXPECT_TRUE(address) << text;
    return address.value_or(proto::IpAddress{});
}

net::InterfaceAddress addr(std::string_view text, int prefixLength) {
    return addr(text, prefixLength, net::InterfaceAddress::State::Preferred);
}

net::InterfaceAddress addr(std::string_view text, int prefixLength,
                           net::InterfaceAddress::State state) {
    net::InterfaceAddress entry;
    entry.address = ip(text);
    entry.prefixLength = prefixLength;
    entry.state = state;
    return entry;
}

} // namespace corvane::test
