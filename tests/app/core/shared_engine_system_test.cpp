// The shared engine made from the Linux system backends, tried on loopback
// inside the test's own network namespace.
#include "app/core/shared_engine.h"
#include "engine/ping_types.h"
#include "tests/support/qt_namespace.h"

#include <QTest>

#include <atomic>
#include <mutex>
#include <variant>

using namespace corvane;

class SharedEngineSystemTest : public QObject {
    Q_OBJECT

private slots:
    void pingsLoopbackThroughSystemBackends();
};

void SharedEngineSystemTest::pingsLoopbackThroughSystemBackends() {
    REQUIRE_NAMESPACE();
    QVERIFY(app::wifiAccessRequired());
    engine::Engine& engine = app::sharedEngine();
    std::mutex mutex;
    bool started = false;
    int replies = 0;
    engine::PingOptions options;
    options.interval = std::chrono::milliseconds(200);
    const uint64_t id = engine.startPing("127.0.0.1", options, [&](const engine::PingEvent& event) {
        std::lock_guard lock(mutex);
        if (std::holds_alternative<engine::PingStarted>(event)) started = true;
        if (auto* probe = std::get_if<engine::PingProbe>(&event);
            probe && probe->result.kind == net::ProbeResult::Kind::Reply)
            ++replies;
    });
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 std::lock_guard lock(mutex);
                                 return started && replies >= 2;
                             }()),
                             10000);
    engine.stopPing(id);
}

QTEST_GUILESS_MAIN(SharedEngineSystemTest)
#include "shared_engine_system_test.moc"
