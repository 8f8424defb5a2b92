#pragma once
// For Qt tests that need the network namespace tools/netns-run.sh makes: run
// without it, a test skips itself and says why. (Where the harness can make no
// namespace it runs no test program at all.)

#include <QString>
#include <QTest>

namespace corvane::test {

inline bool inNamespace() {
    return qEnvironmentVariableIsSet("CORVANE_TEST_NETNS");
}

inline QString namespaceMissing() {
    return QStringLiteral("needs the test namespace: not started by tools/netns-run.sh");
}

} // namespace corvane::test

#define REQUIRE_NAMESPACE()                                                                        \
    do {                                                                                           \
        if (!::corvane::test::inNamespace())                                                       \
            QSKIP(qPrintable(::corvane::test::namespaceMissing()));                                \
    } while (false)
