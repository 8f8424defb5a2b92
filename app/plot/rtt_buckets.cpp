// Bucketing a ping series into pixel columns, and the cache that keeps the
// columns from one paint to the next.
#include "app/plot/rtt_buckets.h"

#include "app/probe/ping_result_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::app {

namespace {

// Columns kept at most; a long pan through a zoomed view starts again past it.
constexpr size_t kMostKept = 65536;

// The p10, median and p90 of a column's values by selection. Larger columns
// first count their values into bins between the extremes, so only the few
// values in the bins that hold those ranks go through a selection: two even
// passes instead of three unpredictable partitions.
template <class Bucket>
void selectOrderStatistics(std::vector<double>& values, double lo, double hi, Bucket& b) {
    const size_t n = values.size();
    const size_t ranks[3] = {(n - 1) / 10, n / 2, n - 1 - (n - 1) / 10};
    double* out[3] = {&b.p10, &b.median, &b.p90};
    if (n <= 64 || !(hi > lo)) {
        for (int i = 0; i < 3; ++i) {
            std::nth_element(values.begin(), values.begin() + long(ranks[i]), values.end());
            *out[i] = values[ranks[i]];
        }
        return;
    }
    constexpr int kBins = 256;
    // Monotone in the value, so the bins keep the values' order.
    const double scale = kBins / (hi - lo);
    const auto bin = [&](double v) { return std::min(kBins - 1, int((v - lo) * scale)); };
    std::array<uint32_t, kBins> counts{};
    for (double v : values)
        ++counts[size_t(bin(v))];
    int bins[3];
    size_t within[3];
    for (int i = 0; i < 3; ++i) {
        size_t before = 0;
        int k = 0;
        while (before + counts[size_t(k)] <= ranks[i])
            before += counts[size_t(k++)];
        bins[i] = k;
        within[i] = ranks[i] - before;
    }
    static thread_local std::vector<double> picked[3];
    for (auto& p : picked)
        p.clear();
    for (double v : values) {
        const int k = bin(v);
        for (int i = 0; i < 3; ++i) {
            if (k == bins[i]) {
                picked[i].push_back(v);
                break; // ranks sharing a bin share its values
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        int j = 0;
        while (bins[j] != bins[i])
            ++j; // the first rank of that bin holds its values
        std::vector<double>& p = picked[j];
        std::nth_element(p.begin(), p.begin() + long(within[i]), p.end());
        *out[i] = p[within[i]];
    }
}

} // namespace

std::vector<RttBucket> bucketRows(const PingResultModel& model, size_t first, size_t last,
                                  double start, double bucketMs, double x0, double bucketPx) {
    std::vector<RttBucket> result;
    const std::vector<qint64>& times = model.sampleTimes();
    const std::vector<double>& rtts = model.rttSeries();
    last = std::min(last, times.size());
    if (first >= last || !(bucketMs > 0)) return result;
    std::vector<double> values;
    size_t i = first;
    while (i < last) {
        const double t = double(times[i]);
        const double k = std::floor((t - start) / bucketMs);
        const double end = (k + 1) * bucketMs + start;
        RttBucket b;
        b.firstRow = i;
        b.x = k * bucketPx + x0;
        b.firstTime = t;
        values.clear();
        double lo = 0;
        double hi = 0;
        // Always take the opening row, even where rounding puts it at the end.
        do {
            ++b.samples;
            b.lastTime = double(times[i]);
            const double v = rtts[i];
            if (!std::isnan(v)) {
                if (values.empty()) {
                    lo = hi = v;
                } else {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                values.push_back(v);
            }
            ++i;
        } while (i < last && double(times[i]) < end);
        b.answered = int(values.size());
        if (!values.empty()) {
            b.minimum = lo;
            b.maximum = hi;
            selectOrderStatistics(values, lo, hi, b);
        }
        result.push_back(b);
    }
    return result;
}

double RttBucketCache::gridStep(double ms) {
    if (!(ms > 0)) return ms;
    return std::exp2(std::ceil(std::log2(ms) * 4) / 4);
}

void RttBucketCache::clear() {
    model_ = nullptr;
    buckets_.clear();
    rowBegin_ = rowEnd_ = 0;
}

bool RttBucketCache::keeps(const PingResultModel& model, double origin, double bucketMs) const {
    return &model == model_ && model.generation() == generation_ && origin == origin_ &&
           bucketMs == bucketMs_ && !buckets_.empty() && rowEnd_ <= model.sampleTimes().size();
}

size_t RttBucketCache::uncounted(const PingResultModel& model, double origin,
                                 double bucketMs) const {
    const size_t rows = model.sampleTimes().size();
    if (!keeps(model, origin, bucketMs)) return rows;
    return rowBegin_ + (rows - rowEnd_);
}

void RttBucketCache::countAhead(const PingResultModel& model, double origin, double bucketMs,
                                size_t budget) {
    const size_t rows = model.sampleTimes().size();
    if (rows == 0) return;
    const bool kept = keeps(model, origin, bucketMs);
    if (kept && rowBegin_ == 0 && rowEnd_ == rows) return;
    if (!kept) {
        columns(model, rows > budget ? rows - budget : 0, rows, origin, bucketMs);
        return;
    }
    // The newer rows first, then older ones. A flood outruns the budget and
    // leaves the grids behind, to be caught up when a paint asks for them.
    const size_t newer = std::min(budget, rows - rowEnd_);
    const size_t older = budget - newer;
    columns(model, rowBegin_ > older ? rowBegin_ - older : 0, rowEnd_ + newer, origin, bucketMs);
}

std::span<const RttBucket> RttBucketCache::columns(const PingResultModel& model, size_t first,
                                                   size_t last, double origin, double bucketMs) {
    const std::vector<qint64>& times = model.sampleTimes();
    last = std::min(last, times.size());
    if (first >= last || !(bucketMs > 0)) return {};
    if (&model != model_ || model.generation() != generation_ || origin != origin_ ||
        bucketMs != bucketMs_ || rowEnd_ > times.size()) {
        clear();
        model_ = &model;
        generation_ = model.generation();
        origin_ = origin;
        bucketMs_ = bucketMs;
    }
    const auto column = [&](size_t row) {
        return std::floor((double(times[row]) - origin) / bucketMs);
    };
    // Whole columns only, so that the ends of what is kept are column edges.
    size_t from = first;
    while (from > 0 && column(from - 1) == column(first))
        --from;
    size_t to = last;
    while (to < times.size() && column(to) == column(last - 1))
        ++to;
    const auto count = [&](size_t a, size_t b) {
        counted_ += b - a;
        return bucketRows(model, a, b, origin, bucketMs, 0, 1);
    };

    // Far from what is kept, or kept too much: start again with these rows.
    if (buckets_.empty() || to < rowBegin_ || from > rowEnd_ || buckets_.size() > kMostKept) {
        buckets_ = count(from, to);
        rowBegin_ = from;
        rowEnd_ = to;
    }
    if (from < rowBegin_) {
        std::vector<RttBucket> before = count(from, rowBegin_);
        buckets_.insert(buckets_.begin(), before.begin(), before.end());
        rowBegin_ = from;
    }
    if (to > rowEnd_) {
        // The last column kept may have had more rows to come.
        const size_t reopen = buckets_.back().firstRow;
        buckets_.pop_back();
        std::vector<RttBucket> after = count(reopen, to);
        buckets_.insert(buckets_.end(), after.begin(), after.end());
        rowEnd_ = to;
    }

    const auto opensAfter = [](size_t row, const RttBucket& b) { return row < b.firstRow; };
    const auto begin = std::upper_bound(buckets_.begin(), buckets_.end(), first, opensAfter) - 1;
    const auto end = std::upper_bound(begin, buckets_.end(), last - 1, opensAfter);
    return {&*begin, size_t(end - begin)};
}

void RttGrowingColumns::takeNext(const PingResultModel& model, double origin, double bucketMs) {
    if (!current_.keeps(model, origin, bucketMs) && next_.keeps(model, origin, bucketMs)) {
        std::swap(current_, next_);
        next_.clear();
    }
}

std::span<const RttBucket> RttGrowingColumns::columns(const PingResultModel& model, double origin,
                                                      double bucketMs) {
    takeNext(model, origin, bucketMs);
    return current_.columns(model, 0, model.sampleTimes().size(), origin, bucketMs);
}

void RttGrowingColumns::countAhead(const PingResultModel& model, double origin, double bucketMs,
                                   size_t catchUp) {
    const size_t rows = model.sampleTimes().size();
    const size_t added = rows > rowsSeen_ ? rows - rowsSeen_ : rows;
    rowsSeen_ = rows;
    const size_t budget = std::min(kAheadMost, kAheadPerRow * added);
    takeNext(model, origin, bucketMs);
    // What of a catchUp this grid leaves goes to the next one.
    const uint64_t before = current_.rowsCounted();
    current_.countAhead(model, origin, bucketMs, std::max(budget, catchUp));
    const uint64_t spent = current_.rowsCounted() - before;
    next_.countAhead(model, origin, RttBucketCache::nextGridStep(bucketMs),
                     std::max(budget, catchUp > spent ? size_t(catchUp - spent) : 0));
}

size_t RttGrowingColumns::uncounted(const PingResultModel& model, double origin,
                                    double bucketMs) const {
    // The cache that columns() would take.
    if (current_.keeps(model, origin, bucketMs) || !next_.keeps(model, origin, bucketMs))
        return current_.uncounted(model, origin, bucketMs);
    return next_.uncounted(model, origin, bucketMs);
}

void RttGrowingColumns::clear() {
    current_.clear();
    next_.clear();
    rowsSeen_ = 0;
}

} // namespace corvane::app
