// The resolver configuration as read from files: resolv.conf, and
// systemd-resolved's per-link settings where it runs.
#include "net/resolver_config.h"

#include "tests/support/fake_resolved.h"
#include "tests/support/values.h"

#include <gtest/gtest.h>

namespace corvane::net {
namespace {

using test::texts;
using Strings = std::vector<std::string>;

TEST(ResolvConf, ReadsServersDomainAndSearchSkippingTheRest) {
    const ResolverConfig config = parseResolvConf("# written by hand\n"
                                                  "; another comment\n"
                                                  "nameserver 198.51.100.53\n"
                                                  "nameserver\t2001:db8::53  # trailing words\n"
                                                  "nameserver not-an-address\n"
                                                  "nameserver fe80::1%lo\n"
                                                  "options timeout:1 attempts:1\r\n"
                                                  "domain first.test\n"
                                                  "search a.test b.test\n"
                                                  "domain example.test\n"
                                                  "search c.test\n"
                                                  "nameserver 203.0.113.53");
    // A zone that names an interface becomes its index, as everywhere else.
    EXPECT_EQ(texts(config.servers),
              (Strings{"198.51.100.53", "2001:db8::53", "fe80::1%1", "203.0.113.53"}));
    EXPECT_EQ(config.domain, "example.test");
    EXPECT_EQ(config.search, (Strings{"c.test"}));
}

TEST(ResolvConf, MissingFileIsEmpty) {
    const ResolverConfig config = readResolvConf("/nonexistent/resolv.conf");
    EXPECT_TRUE(config.servers.empty());
    EXPECT_TRUE(config.domain.empty());
    EXPECT_TRUE(config.search.empty());
}

TEST(ResolvedLink, ReadsServerFormsAndLeavesRouteOnlyDomainsOut) {
    const LinkResolverConfig link =
        parseResolvedLink("# This is private data. Do not parse.\n"
                          "LLMNR=yes\n"
                          "SERVERS=198.51.100.53 198.51.100.54:5353#dns.test [2001:db8::53]:53 "
                          "fe80::53%eth9 [fe80::54]:53%eth9#x.test garbage\n"
                          "DOMAINS=corp.test ~route.test ~. home.test\n",
                          7);
    EXPECT_EQ(link.interfaceIndex, 7u);
    // Link-local servers belong to the link whatever interface name was written.
    EXPECT_EQ(texts(link.servers), (Strings{"198.51.100.53", "198.51.100.54", "2001:db8::53",
                                            "fe80::53%7", "fe80::54%7"}));
    EXPECT_EQ(link.searchDomains, (Strings{"corp.test", "home.test"}));
}

TEST(SystemResolverConfig, UsesResolvedDataOnlyWhileItListens) {
    test::TempDirectory files;
    const std::string resolvConf = files.write("resolv.conf", "nameserver 127.0.0.53\n");
    test::FakeResolvedDirectory resolved;
    resolved.writeUpstream("nameserver 198.51.100.53\nnameserver 203.0.113.53\n");
    resolved.writeLink(3, "SERVERS=198.51.100.53\nDOMAINS=corp.test\n");
    resolved.writeLink(2, "SERVERS=203.0.113.53\n");
    resolved.writeLink(0, "SERVERS=192.0.2.1\n"); // no link has index 0
    files.write("ignored/netif/not-an-index", "SERVERS=192.0.2.2\n");

    SystemResolverConfig config = readSystemResolverConfig({resolvConf, resolved.path()});
    EXPECT_TRUE(config.resolved);
    EXPECT_EQ(texts(config.global.servers), (Strings{"127.0.0.53"}));
    EXPECT_EQ(texts(config.upstream.servers), (Strings{"198.51.100.53", "203.0.113.53"}));
    ASSERT_EQ(config.links.size(), 2u);
    EXPECT_EQ(config.links[0].interfaceIndex, 2u);
    EXPECT_EQ(texts(config.links[0].servers), (Strings{"203.0.113.53"}));
    EXPECT_EQ(config.links[1].interfaceIndex, 3u);
    EXPECT_EQ(config.links[1].searchDomains, (Strings{"corp.test"}));

    // A socket file nobody listens on is a resolved that has gone.
    resolved.stop();
    config = readSystemResolverConfig({resolvConf, resolved.path()});
    EXPECT_FALSE(config.resolved);
    EXPECT_TRUE(config.upstream.servers.empty());
    EXPECT_TRUE(config.links.empty());
    EXPECT_EQ(texts(config.global.servers), (Strings{"127.0.0.53"}));

    EXPECT_FALSE(resolvedRuns(files.path() + "/nothing-here"));
}

} // namespace
} // namespace corvane::net
