// Appending a long ping series to the result model: the cost of an append
// with the sorted round-trip times kept for percentiles, and the memory one
// row holds.
//
//   bench_app_ping_result_model [COUNT]        (default 1000000)
//
// Figures:
//   append only       COUNT appends, nothing read in between (a hidden tab)
//   read every 1000   COUNT appends, a median and a p99 after every 1000th
//                     (a plot that redraws now and then)
//   read every append COUNT / 10 appends, a median after each (the worst case:
//                     a statistics row read after every probe)
//   memory per row    heap in use after the appends, less before, per row
//
// Run it with TZ set (TZ=Europe/Berlin): without it the C library looks at
// /etc/localtime again for every local time, which then dominates an append.

#include "app/probe/ping_result_model.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::app::PingResultModel;

// A steady series from one responder: round trips around 20 ms with jitter
// and a slow tail, one probe in a hundred lost.
std::vector<PingResultModel::Sample> series(int count) {
    std::mt19937 random(42);
    std::normal_distribution<double> jitter(20.0, 2.0);
    std::exponential_distribution<double> tail(0.2);
    std::uniform_int_distribution<int> percent(0, 99);
    const QString responder = QStringLiteral("192.0.2.10");
    const qint64 start = 1'700'000'000'000LL;
    std::vector<PingResultModel::Sample> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PingResultModel::Sample& sample = samples[static_cast<size_t>(i)];
        sample.sequence = i + 1;
        sample.time = QDateTime::fromMSecsSinceEpoch(start + i * 200LL);
        if (percent(random) == 0) continue; // a time-out
        sample.status = PingResultModel::Reply;
        sample.responder = responder;
        sample.ttl = 57;
        sample.rttMs = jitter(random) + (percent(random) < 5 ? tail(random) : 0.0);
    }
    return samples;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void report(const char* name, int count, Clock::duration took) {
    std::printf("  %-18s %8d rows  %8.3f s  %8.3f us/append\n", name, count, seconds(took),
                seconds(took) * 1e6 / count);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: %s [COUNT]\n", argv[0]);
        return 2;
    }
    const std::vector<PingResultModel::Sample> samples = series(count);
    std::printf("ping result model, %d samples:\n", count);

    double checksum = 0;
    {
        const size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
        PingResultModel model;
        const auto start = Clock::now();
        for (const PingResultModel::Sample& sample : samples)
            model.append(sample);
        checksum += model.rttPercentile(50).value_or(0);
        report("append only", count, Clock::now() - start);
        const size_t heapAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
        std::printf("  %-18s %8.1f bytes (the record alone: %zu bytes)\n", "memory per row",
                    double(heapAfter - heapBefore) / count, sizeof(PingResultModel::Sample));
    }
    {
        PingResultModel model;
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            model.append(samples[static_cast<size_t>(i)]);
            if (i % 1000 == 999)
                checksum +=
                    model.rttPercentile(50).value_or(0) + model.rttPercentile(99).value_or(0);
        }
        report("read every 1000", count, Clock::now() - start);
    }
    {
        const int live = std::max(1, count / 10);
        PingResultModel model;
        const auto start = Clock::now();
        for (int i = 0; i < live; ++i) {
            model.append(samples[static_cast<size_t>(i)]);
            checksum += model.rttPercentile(50).value_or(0);
        }
        report("read every append", live, Clock::now() - start);
    }
    std::printf("  (checksum %.3f)\n", checksum);
    return 0;
}
