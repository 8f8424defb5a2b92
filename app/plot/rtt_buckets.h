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

    // The grid after `step` (a gridStep), the one a widening view comes to next.
    static double nextGridStep(double step) { return gridStep(step * 1.1); }

    // The whole columns that hold rows [first, last) of model, bucketMs wide
    // from origin, with x the column's number from origin. Valid until the
    // next call or clear().
    std::span<const RttBucket> columns(const PingResultModel& model, size_t first, size_t last,
                                       double origin, double bucketMs);
    void clear();

    // Counts more of the series' columns on this grid without being asked for
    // them: up to `budget` rows, the newest of those not kept first.
    void countAhead(const PingResultModel& model, double origin, double bucketMs, size_t budget);
    // Whether columns are kept of model as it is, on this grid.
    bool keeps(const PingResultModel& model, double origin, double bucketMs) const;
    // The rows of model that columns() over all of them would still count.
    size_t uncounted(const PingResultModel& model, double origin, double bucketMs) const;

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

// The columns of a whole series on a grid that widens as the series grows
// (the overview strip's): the grid it widens to next is counted ahead, a few
// older rows for each new one, between paints. A paint after a widening then
// takes columns already counted instead of counting the whole series in one go.
class RttGrowingColumns {
public:
    // Older rows counted ahead on each grid for every new row: the next grid
    // comes after about a fifth more rows (2^0.25 times the range), so at six
    // a row it is counted in full before it is needed.
    static constexpr size_t kAheadPerRow = 6;
    // And at most this many a call (about a millisecond): a flood of rows
    // would otherwise pay for grids it outgrows before any paint.
    static constexpr size_t kAheadMost = 32768;

    // The columns of all rows, bucketMs wide from origin.
    std::span<const RttBucket> columns(const PingResultModel& model, double origin,
                                       double bucketMs);
    // Keeps the columns of this grid and of the next one up to date; with a
    // catchUp, counts about that many older rows more, this grid's first.
    void countAhead(const PingResultModel& model, double origin, double bucketMs,
                    size_t catchUp = 0);
    // The rows that columns() on this grid would still count.
    size_t uncounted(const PingResultModel& model, double origin, double bucketMs) const;
    void clear();

    uint64_t rowsCounted() const { return current_.rowsCounted() + next_.rowsCounted(); }

private:
    void takeNext(const PingResultModel& model, double origin, double bucketMs);

    RttBucketCache current_;
    RttBucketCache next_;
    size_t rowsSeen_ = 0; // the series' length at the last count ahead
};

} // namespace corvane::app
