#pragma once
// The one event of a DNS cache flush session.

#include "engine/event_time.h"
#include "net/system_records.h"

namespace corvane::engine {

struct DnsCacheFlushed {
    EventTime time; // when the result came
    net::DnsCacheFlushResult result;
    double elapsed = 0; // milliseconds from handing the flush to the backend to its result
};

} // namespace corvane::engine
