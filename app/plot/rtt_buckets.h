#pragma once
// The pixel columns of a dense ping series (extremes, p10, median and p90 of
// each), and a cache of them that grows with the series instead of counting
// every sample again on each paint.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::app {

class PingResultModel;

// One column of a dense series.
struct RttBucket {
    double x = 0;
    double minimum = 0;
    double p10 = 0;
    double median = 0;
    double p90 = 0;
    double maximum = 0;
    int answered = 0;
    int samples = 0;
    double firstTime = 0;
    double lastTime = 0;
    size_t firstRow = 0; // the row the column opens with
};

// The columns of rows [first, last), each bucketMs wide from start: column k
// at x0 + k * bucketPx, only where rows are.
std::vector<RttBucket> bucketRows(const PingResultModel& model, size_t first, size_t last,
                                  double start, double bucketMs, double x0, double bucketPx);

// Columns on a grid fixed to the series (origin and width) rather than to the
// view, so that a paint after new samples only counts the rows since the last
// column, and a pan or a repaint counts nothing again. Painting only: not for
// use from several threads at once.
class RttBucketCache {
public:
    // The grid width for columns of at least `ms`: the next quarter power of
    // two, so that a slowly widening view keeps its grid for a while.
    static double gridStep(double ms);

    // The whole columns that hold rows [first, last) of model, bucketMs wide
    // from origin, with x the column's number from origin. Valid until the
    // next call or clear().
    std::span<const RttBucket> columns(const PingResultModel& model, size_t first, size_t last,
                                       double origin, double bucketMs);
    void clear();

    // Rows counted into columns so far, all calls together.
    uint64_t rowsCounted() const { return counted_; }

private:
    const PingResultModel* model_ = nullptr;
    uint64_t generation_ = 0;
    double origin_ = 0;
    double bucketMs_ = 0;
    size_t rowBegin_ = 0; // the rows the columns hold: [rowBegin_, rowEnd_)
    size_t rowEnd_ = 0;
    std::vector<RttBucket> buckets_;
    uint64_t counted_ = 0;
};

} // namespace corvane::app
