// The shared engine on installed backends: made once, from the installed
// fakes, which the installation record lets go of; the Wi-Fi permission flag.
#include "app/core/shared_engine.h"

#include "engine/ping_types.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QTest>

#include <atomic>

using namespace corvane;
using corvane::test::FakeBackends;

class SharedEngineTest : public QObject {
    Q_OBJECT

private slots:
    void wifiAccessFollowsInstallation();
    void engineIsMadeOnceFromInstalledBackends();
};

void SharedEngineTest::wifiAccessFollowsInstallation() {
    QVERIFY(app::wifiAccessRequired());
    FakeBackends fakes;
    corvane::test::installFakes(fakes);
    QVERIFY(!app::wifiAccessRequired());
    corvane::test::installFakes(fakes, {.wifi = nullptr});
    QVERIFY(app::wifiAccessRequired());
}

void SharedEngineTest::engineIsMadeOnceFromInstalledBackends() {
    FakeBackends fakes;
    corvane::test::installFakes(fakes);
    engine::Engine& first = app::sharedEngine();
    QCOMPARE(&app::sharedEngine(), &first);
    // The engine holds the only share besides ours: the record let go.
    QCOMPARE(fakes.probe.use_count(), 2L);
    QCOMPARE(fakes.wifi.use_count(), 2L);

    // A later installation does not reach the engine made already.
    FakeBackends later;
    corvane::test::installFakes(later);
    QCOMPARE(&app::sharedEngine(), &first);

    std::atomic<int> events{0};
    const uint64_t id = first.startPing("engine.test", engine::PingOptions{},
                                        [&](const engine::PingEvent&) { events.fetch_add(1); });
    QVERIFY(fakes.probe->resolves.waitForCount(1));
    QCOMPARE(std::get<0>(fakes.probe->resolves.calls()[0].args), std::string("engine.test"));
    QCOMPARE(later.probe->resolves.count(), size_t(0));
    QTRY_VERIFY(events.load() >= 1); // the unknown name fails as an event
    first.stopPing(id);
}

QTEST_GUILESS_MAIN(SharedEngineTest)
#include "shared_engine_test.moc"
