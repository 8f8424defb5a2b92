// The kept columns of a dense series: after appends, pans, zooms and a
// cleared and refilled model they equal columns counted afresh, and the plot
// and its strip draw the same picture as ones that never painted before.

#include "app/plot/rtt_buckets.h"
#include "app/plot/rtt_overview.h"
#include "app/plot/rtt_plot.h"
#include "plot_fixture.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

constexpr qint64 kInterval = 200;

// The columns counted afresh over the whole columns that hold rows [first, last).
std::vector<RttBucket> fresh(const PingResultModel& model, size_t first, size_t last, double origin,
                             double ms) {
    const std::vector<qint64>& times = model.sampleTimes();
    last = std::min(last, times.size());
    const auto column = [&](size_t row) { return std::floor((double(times[row]) - origin) / ms); };
    while (first > 0 && column(first - 1) == column(first))
        --first;
    while (last < times.size() && column(last) == column(last - 1))
        ++last;
    return bucketRows(model, first, last, origin, ms, 0, 1);
}

QString differs(std::span<const RttBucket> got, const std::vector<RttBucket>& want) {
    if (got.size() != want.size())
        return QStringLiteral("%1 columns, %2 wanted").arg(got.size()).arg(want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const RttBucket& a = got[i];
        const RttBucket& b = want[i];
        if (a.x != b.x || a.firstRow != b.firstRow || a.samples != b.samples ||
            a.answered != b.answered || a.minimum != b.minimum || a.p10 != b.p10 ||
            a.median != b.median || a.p90 != b.p90 || a.maximum != b.maximum ||
            a.firstTime != b.firstTime || a.lastTime != b.lastTime)
            return QStringLiteral("column %1 (x %2) differs").arg(i).arg(b.x);
    }
    return {};
}

void append(PingResultModel& model, int count, double offset) {
    const int at = model.count();
    for (int i = at; i < at + count; ++i)
        model.append(sample(i + 1, kStart + i * kInterval,
                            i % 37 == 5 ? kLost : offset + 10 + (i * 7919) % 23 * 0.5));
}

// A plot showing all of model, with its strip under it.
struct PlotWithStrip {
    RttPlot plot;
    RttOverview strip;
    explicit PlotWithStrip(PingResultModel* model) {
        plot.setSize(QSizeF(900, 300));
        plot.setResults(model);
        plot.showAll();
        strip.setSize(QSizeF(900, 26));
        strip.setPlot(&plot);
    }
};

QImage plotImage(RttPlot& plot) {
    return plot.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class RttBucketsTest : public QObject {
    Q_OBJECT

private slots:
    void keptColumnsEqualFreshOnes_data() {
        QTest::addColumn<QString>("steps");
        // a N: append N rows; v F L: ask for rows F..L (L -1: all); w MS: the
        // grid's width; c: clear and refill as many rows, other values.
        QTest::newRow("growing whole view") << "a 500 v 0 -1 a 1 v 0 -1 a 333 v 0 -1 a 2000 v 0 -1";
        QTest::newRow("pans left and right") << "a 5000 v 2000 2600 v 1500 2100 v 100 400 "
                                                "v 2500 3000 v 4000 4999 v 0 -1";
        QTest::newRow("a jump past what is kept") << "a 5000 v 100 200 v 4000 4100 v 150 4050";
        QTest::newRow("zoom changes the grid") << "a 3000 v 0 -1 w 4800 v 0 -1 w 2000 v 500 900";
        QTest::newRow("view past the end, then rows come")
            << "a 1000 v 900 -1 a 7 v 900 -1 a 300 v 950 -1";
        QTest::newRow("cleared and refilled") << "a 2000 v 0 -1 c v 0 -1 a 10 v 0 -1";
    }
    void keptColumnsEqualFreshOnes() {
        QFETCH(QString, steps);
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        RttBucketCache cache;
        const double origin = double(kStart) - kInterval / 2.0;
        double ms = 3100;
        double offset = 0;
        const QStringList words = steps.split(QLatin1Char(' '));
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString& word = words[i];
            if (word == QLatin1String("a")) {
                append(model, words[++i].toInt(), offset);
            } else if (word == QLatin1String("w")) {
                ms = words[++i].toDouble();
            } else if (word == QLatin1String("c")) {
                const int count = model.count();
                model.clear();
                offset += 40;
                append(model, count, offset);
            } else {
                const size_t first = words[++i].toULongLong();
                const int last = words[++i].toInt();
                const size_t end = last < 0 ? size_t(model.count()) : size_t(last);
                const QString fault = differs(cache.columns(model, first, end, origin, ms),
                                              fresh(model, first, end, origin, ms));
                QVERIFY2(fault.isEmpty(),
                         qPrintable(QStringLiteral("step %1: %2").arg(i).arg(fault)));
            }
        }
    }

    void appendsCountOnlyTheNewRows() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        RttBucketCache cache;
        const double origin = double(kStart) - kInterval / 2.0;
        const double ms = RttBucketCache::gridStep(20 * kInterval); // 16 to 20 rows a column
        append(model, 10000, 0);
        cache.columns(model, 0, size_t(model.count()), origin, ms);
        QCOMPARE(cache.rowsCounted(), uint64_t(10000));
        for (int round = 0; round < 50; ++round) {
            const uint64_t before = cache.rowsCounted();
            append(model, 3, 0);
            cache.columns(model, 0, size_t(model.count()), origin, ms);
            QVERIFY(cache.rowsCounted() - before <= 3 + 24);
        }
        // A repaint and a view inside what is kept count nothing.
        const uint64_t before = cache.rowsCounted();
        cache.columns(model, 0, size_t(model.count()), origin, ms);
        cache.columns(model, 4000, 6000, origin, ms);
        QCOMPARE(cache.rowsCounted(), before);
    }

    void gridStepHoldsWhileTheViewWidens() {
        QCOMPARE(RttBucketCache::gridStep(1024), 1024.0);
        for (double ms : {0.7, 3.0, 999.0, 1001.0, 123456.0}) {
            const double step = RttBucketCache::gridStep(ms);
            QVERIFY(step >= ms && step < ms * 1.19);
            QCOMPARE(RttBucketCache::gridStep(step * 0.999), step);
        }
    }

    // A series grown in odd steps over many grid widenings, counted ahead
    // between steps: its columns equal a fresh count on every grid, and the
    // rows counted stay a bounded multiple of the series.
    void growingColumnsEqualFreshCounts_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("ahead");
        QTest::newRow("one row at a time") << 1 << true;
        QTest::newRow("odd steps") << 997 << true;
        QTest::newRow("steps of a tenth") << 0 << true;
        QTest::newRow("never counted ahead") << 1531 << false;
    }
    void growingColumnsEqualFreshCounts() {
        QFETCH(int, step);
        QFETCH(bool, ahead);
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        RttGrowingColumns columns;
        const double origin = double(kStart);
        const auto gridNow = [&] {
            return RttBucketCache::gridStep(double(model.count()) * kInterval / 700);
        };
        append(model, 50, 0);
        std::vector<double> grids;
        int compared = 0;
        uint64_t reopened = 0; // each call counts the last column of both grids again

        while (model.count() < 60000) {
            append(model, step > 0 ? step : std::max(1, model.count() / 10), 0);
            const double ms = gridNow();
            if (ahead) columns.countAhead(model, origin, ms);
            reopened += 2 * uint64_t(RttBucketCache::nextGridStep(ms) / kInterval + 2);
            if (grids.empty() || grids.back() != ms) grids.push_back(ms);
            if (step == 1 && model.count() % 311 != 0) continue;
            const QString diff =
                differs(columns.columns(model, origin, ms),
                        bucketRows(model, 0, model.sampleTimes().size(), origin, ms, 0, 1));
            QVERIFY2(
                diff.isEmpty(),
                qPrintable(diff +
                           QStringLiteral(" at %1 rows of grid %2").arg(model.count()).arg(ms)));
            ++compared;
        }
        QVERIFY(grids.size() >= 12);
        QVERIFY(compared > 10);
        if (ahead)
            QVERIFY2(columns.rowsCounted() <= 16 * uint64_t(model.count()) + reopened,
                     qPrintable(QString::number(columns.rowsCounted())));
    }

    // The strip counts the series' next grid between paints: a paint after
    // the series grows past a widening counts only a few columns' rows, not
    // the whole series again.
    void stripPaintAfterWideningCountsLittle() {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        append(model, 20000, 0);
        PlotWithStrip shown(&model);
        RttPlot& plot = shown.plot;
        RttOverview& strip = shown.strip;
        painted(strip);
        int widenings = 0;
        double range = plot.seriesRange().end - plot.seriesRange().start;
        const double firstRange = range;
        while (range < firstRange * 3) {
            for (int i = 0; i < 20; ++i) {
                append(model, 97, 0);
                QCoreApplication::processEvents(); // the pass that counts ahead
            }
            plot.showAll();
            const uint64_t before = strip.rowsCounted();
            const QImage image = painted(strip);
            const uint64_t counted = strip.rowsCounted() - before;
            QVERIFY2(counted < 2000, qPrintable(QStringLiteral("%1 of %2 rows counted in a paint")
                                                    .arg(counted)
                                                    .arg(model.count())));
            const double grown = plot.seriesRange().end - plot.seriesRange().start;
            if (RttBucketCache::gridStep(grown / 900) != RttBucketCache::gridStep(range / 900))
                ++widenings;
            range = grown;

            PlotWithStrip once(&model);
            QCOMPARE(image, painted(once.strip));
        }
        QVERIFY(widenings >= 4);
    }

    // A series that outgrows the strip's grid at once, several widenings
    // between two of its repaints, with rows coming on while it waits or
    // between its request and its paint (a pass of a flood, across the next
    // widening): the repaint waits a few passes while the columns are
    // counted, then counts little, and draws what a fresh strip draws.
    void stripRepaintAfterFloodWaitsForItsColumns_data() {
        QTest::addColumn<int>("rowsAPass");
        QTest::addColumn<int>("grownBeforePaint"); // per cent of the series
        QTest::newRow("the flood ended") << 0 << 0;
        QTest::newRow("the flood goes on") << 10000 << 0;
        QTest::newRow("a pass before the paint") << 0 << 8;
    }
    void stripRepaintAfterFloodWaitsForItsColumns() {
        QFETCH(int, rowsAPass);
        QFETCH(int, grownBeforePaint);
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        append(model, 40000, 0);
        PlotWithStrip shown(&model);
        RttOverview& strip = shown.strip;
        painted(strip);
        // Just short of a widening of the strip's grid (a column a pixel).
        const double step = RttBucketCache::gridStep(300000.0 * kInterval / 900);
        append(model, int(step * 900 / kInterval * 0.95) - model.count(), 0);
        emit shown.plot.samplesChanged();
        QVERIFY(strip.repaintHeld());
        int passes = 0;
        while (strip.repaintHeld() && passes < 20) {
            append(model, rowsAPass, 0);
            QCoreApplication::processEvents();
            ++passes;
        }
        QVERIFY2(!strip.repaintHeld(), "the strip never caught up");
        QVERIFY2(passes <= 2 * model.count() / int(RttOverview::kCatchUpPerPass) + 1,
                 qPrintable(QStringLiteral("%1 passes").arg(passes)));
        append(model, model.count() * grownBeforePaint / 100, 0);
        const uint64_t before = strip.rowsCounted();
        const QImage image = painted(strip);
        const uint64_t counted = strip.rowsCounted() - before;
        QVERIFY2(counted < uint64_t(model.count()) / 4,
                 qPrintable(QStringLiteral("%1 of %2 rows counted in the paint")
                                .arg(counted)
                                .arg(model.count())));
        PlotWithStrip once(&model);
        QCOMPARE(image, painted(once.strip));
    }

    // The plot and the strip painted after every change draw what a plot and
    // a strip painted once draw.
    void paintsEqualFreshPaints_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("rows appended") << "append";
        QTest::newRow("zoomed and panned") << "zoom";
        QTest::newRow("cleared and refilled") << "refill";
        QTest::newRow("another model") << "model";
    }
    void paintsEqualFreshPaints() {
        QFETCH(QString, change);
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        PingResultModel other(PingResultModel::RepliesOnly, nullptr);
        append(model, 20000, 0);
        append(other, 20000, 30);
        PlotWithStrip shown(&model);
        RttPlot& plot = shown.plot;
        RttOverview& strip = shown.strip;
        plotImage(plot);
        painted(strip);

        const std::function<void(RttPlot&)> view = [&](RttPlot& p) {
            if (change != QLatin1String("zoom")) return p.showAll();
            const double t0 = p.seriesRange().start;
            p.showRange(t0 + 600000, t0 + 2600000);
        };
        if (change == QLatin1String("append")) {
            for (int i = 0; i < 5; ++i) {
                append(model, 700, 0);
                plotImage(plot);
                painted(strip);
            }
        } else if (change == QLatin1String("zoom")) {
            view(plot);
            plotImage(plot);
            plot.pan(-250);
            plotImage(plot);
            plot.pan(250);
            view(plot);
        } else if (change == QLatin1String("refill")) {
            model.clear();
            append(model, 20000, 30);
            plot.showAll(); // a new series starts at the latest view
        } else {
            plot.setResults(&other);
            plot.showAll();
        }

        RttPlot once;
        once.setSize(plot.size());
        once.setResults(plot.results());
        view(once);
        RttOverview onceStrip;
        onceStrip.setSize(strip.size());
        onceStrip.setPlot(&once);
        QVERIFY(plot.layout().plotRect.width() > 0);
        QCOMPARE(plotImage(plot), plotImage(once));
        QCOMPARE(painted(strip), painted(onceStrip));
    }
};

QTEST_MAIN(RttBucketsTest)
#include "rtt_buckets_test.moc"
