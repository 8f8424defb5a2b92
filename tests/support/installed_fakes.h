#pragma once
// The fakes installed for the engine that the application's tool contexts
// share, for the tests of the application.

#include "app/core/shared_engine.h"
#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

namespace corvane::test {

// Installs the fakes, but for those `replacing` names (a null one: the
// system's backend), before the first context starts anything.
inline void installFakes(const FakeBackends& fakes, const Replacing& replacing = {}) {
    const Backends b = fakes.backends(replacing);
    app::setEngineBackends(b.probe, b.dns, b.connect, b.neighbor, b.socketTable, b.whois,
                           b.interface, b.wifi);
}

} // namespace corvane::test
