#pragma once
// Values as the tests write them, as text, and lists as the texts of their
// items, for assertions that compare and print at a glance.

#include "net/system_records.h"
#include "proto/ip_address.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

// The address the text names; a text that names none fails the current test
// and gives an empty address.
proto::IpAddress ip(std::string_view text);

// An interface address with its prefix length (and state: preferred unless
// given), as in addr("192.0.2.7", 24).
net::InterfaceAddress addr(std::string_view text, int prefixLength);
net::InterfaceAddress addr(std::string_view text, int prefixLength,
                           net::InterfaceAddress::State state);

// The toString() of every item, in order. A list written in place, as in
// texts({a, b}), is taken for IP addresses.
template <class Item = proto::IpAddress>
std::vector<std::string> texts(const std::vector<Item>& items) {
    std::vector<std::string> result;
    result.reserve(items.size());
    for (const Item& item : items)
        result.push_back(item.toString());
    return result;
}

} // namespace corvane::test
