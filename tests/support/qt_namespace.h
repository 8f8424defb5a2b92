#pragma once
// For Qt tests that need the network namespace tools/netns-run.sh makes: where
// there is none, a test skips itself and says why.

#include <QString>
#include <QTest>

namespace corvane::test {

inline bool inNamespace() {
    return qEnvironmentVariableIsSet("CORVANE_TEST_NETNS");
}

inline QString namespaceMissing() {
    return QStringLiteral("needs the test namespace: ") +
           qEnvironmentVariable("CORVANE_TEST_NETNS_SKIP");
}

} // namespace corvane::test

#define REQUIRE_NAMESPACE()                                                                        \
    do {                                                                                           \
        if (!::corvane::test::inNamespace())                                                       \
            QSKIP(qPrintable(::corvane::test::namespaceMissing()));                                \
    } while (false)
