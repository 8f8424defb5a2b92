#pragma once
// What the Whois tests against real servers share: test addresses on this
// namespace's loopback, and /etc/hosts replaced so that the built-in first
// server's name and the referral names resolve to them. Only inside the test
// namespace; nothing reaches a real whois server.

#include "app/whois/whois_context.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/testnet.h"

#include <QString>

#include <string>

namespace corvane::test::whois {

inline constexpr const char* kFirstAddress = "198.51.100.1";
inline constexpr const char* kRegistryAddress = "198.51.100.2";
inline constexpr const char* kRegistryHost = "whois.registry.test";

// Returns an error text, empty on success.
inline QString setUpServers() {
    const std::string hosts = std::string("127.0.0.1\tlocalhost\n") + kFirstAddress + "\t" +
                              app::WhoisContext::firstServer.host + "\n" + kRegistryAddress + "\t" +
                              kRegistryHost + "\n";
    try {
        replaceEtcFile("/etc/hosts", hosts);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    for (int last = 1; last <= 4; ++last) {
        const std::string command =
            "ip addr replace 198.51.100." + std::to_string(last) + "/32 dev lo";
        if (shell(command) != 0) return QString::fromStdString(command + " failed");
    }
    return {};
}

} // namespace corvane::test::whois

#define REQUIRE_WHOIS_SERVERS()                                                                    \
    do {                                                                                           \
        if (!::corvane::test::inNamespace())                                                       \
            QSKIP(qPrintable(::corvane::test::namespaceMissing()));                                \
    } while (false)
