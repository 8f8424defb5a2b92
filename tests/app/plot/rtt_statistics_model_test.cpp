// The statistics model: readiness of each percentile, captions and
// explanations as probes arrive, refreshes in place, and its source's going.

#include "app/plot/rtt_plot.h"
#include "app/plot/rtt_statistics_model.h"
#include "plot_fixture.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

const QList<int> kAll = {0, 50, 95, 99, 100};

QVariant cell(const RttStatisticsModel& model, int row, int role) {
    return model.data(model.index(row), role);
}

} // namespace

class RttStatisticsModelTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }

    void readinessFollowsTheAnswers() {
        PingResultModel results(PingResultModel::RepliesOnly, nullptr);
        fill(results, 20, 1000, [](int i) { return 10.0 + i; });
        RttStatisticsModel model;
        QAbstractItemModelTester tester(&model);
        model.setPercentiles(kAll);
        model.setResults(&results);
        QCOMPARE(model.rowCount(), 5);
        const QList<bool> defined = {true, true, false, false, true};
        for (int row = 0; row < 5; ++row)
            QCOMPARE(cell(model, row, RttStatisticsModel::DefinedRole).toBool(), defined.at(row));
        QCOMPARE(cell(model, 0, RttStatisticsModel::CaptionRole).toString(), "Min 10.0 ms");
        QCOMPARE(cell(model, 2, RttStatisticsModel::CaptionRole).toString(), "p95 \u2013");
        QCOMPARE(cell(model, 2, RttStatisticsModel::ExplanationRole).toString(),
                 "Shows once 21 probes are answered: before that, the slowest answer alone "
                 "would decide it. Answered probes so far: 20.");

        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        results.append(sample(21, kStart + 20000, 30));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 4);
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(),
                 (QList<int>{RttStatisticsModel::CaptionRole, RttStatisticsModel::DefinedRole,
                             RttStatisticsModel::ExplanationRole}));
        QVERIFY(cell(model, 2, RttStatisticsModel::DefinedRole).toBool());
        QCOMPARE(cell(model, 2, RttStatisticsModel::CaptionRole).toString(),
                 "p95 " + PingResultModel::formatRtt(*results.rttPercentile(95)));
        QCOMPARE(cell(model, 2, RttStatisticsModel::ExplanationRole).toString(),
                 "95% of the response times are shorter. Answered probes so far: 21.");
        QCOMPARE(cell(model, 4, RttStatisticsModel::LineColorRole).value<QColor>(),
                 RttPlot::percentileColor(100));
        QCOMPARE(cell(model, 3, RttStatisticsModel::PercentileRole).toInt(), 99);
    }

    // Past 10,000 probes a burst refreshes once, a second after its first
    // probe, with the values of all of it, the loss text with the captions;
    // a shorter or a cleared series refreshes at once.
    void longSeriesRefreshesOnceASecond() {
        PingResultModel results(PingResultModel::RepliesOnly, nullptr);
        fill(results, 9999, 1000, [](int) { return 10.0; });
        RttStatisticsModel model;
        model.setPercentiles({100});
        model.setResults(&results);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy loss(&model, &RttStatisticsModel::lossTextChanged);
        results.append(sample(10000, kStart + 9999 * 1000, kLost));
        QCOMPARE(loss.count(), 1);
        QCOMPARE(model.lossText(), results.lossText());
        changes.clear();
        loss.clear();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 3; ++i)
            results.append(
                sample(10001 + i, kStart + (10000 + i) * 1000, i == 1 ? kLost : 50.0 + i));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(loss.count(), 0);
        QVERIFY(changes.wait(3000));
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(loss.count(), 1);
        QCOMPARE(cell(model, 0, RttStatisticsModel::CaptionRole).toString(),
                 "Max " + PingResultModel::formatRtt(52.0));
        QCOMPARE(model.lossText(), QStringLiteral("Loss: <0.1% (2 of 10,003)"));
        results.clear();
        QCOMPARE(changes.count(), 2);
        QCOMPARE(loss.count(), 2);
        QCOMPARE(cell(model, 0, RttStatisticsModel::CaptionRole).toString(), "Max \u2013");
    }

    void explanations_data() {
        QTest::addColumn<int>("percentile");
        QTest::addColumn<QString>("text");
        QTest::newRow("min") << 0
                             << "The shortest response time: how long the path takes at least.";
        QTest::newRow("median") << 50
                                << "The median: half the response times are shorter, half longer.";
        QTest::newRow("max") << 100 << "The longest response time.";
    }
    void explanations() {
        QFETCH(int, percentile);
        QFETCH(QString, text);
        PingResultModel results(PingResultModel::RepliesOnly, nullptr);
        fill(results, 1234, 10, [](int) { return 10.0; });
        RttStatisticsModel model;
        model.setResults(&results);
        QCOMPARE(model.explanation(percentile), text + " Answered probes so far: 1,234.");
        // The percentile itself is never grouped.
        QCOMPARE(model.explanation(1500),
                 "1500% of the response times are shorter. Answered probes so far: 1,234.");
    }

    void timeoutsOnlyReadAsNoResults() {
        PingResultModel results(PingResultModel::RepliesOnly, nullptr);
        fill(results, 5, 1000, [](int) { return kLost; });
        RttStatisticsModel model;
        model.setPercentiles(kAll);
        model.setResults(&results);
        for (int row = 0; row < 5; ++row) {
            QVERIFY(!cell(model, row, RttStatisticsModel::DefinedRole).toBool());
            QCOMPARE(cell(model, row, RttStatisticsModel::ExplanationRole).toString(),
                     "No probe has been answered yet.");
        }
        QCOMPARE(cell(model, 1, RttStatisticsModel::CaptionRole).toString(), "Median \u2013");
    }

    void settersSignalOnlyChanges() {
        PingResultModel results(PingResultModel::RepliesOnly, nullptr);
        fill(results, 3, 1000, [](int) { return 10.0; });
        RttStatisticsModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy percentiles(&model, &RttStatisticsModel::percentilesChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy sources(&model, &RttStatisticsModel::resultsChanged);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.setResults(&results); // no rows: no refresh
        QCOMPARE(changes.count(), 0);
        model.setPercentiles({50});
        model.setPercentiles({50});
        QCOMPARE(percentiles.count(), 1);
        QCOMPARE(resets.count(), 1);
        model.setResults(&results);
        QCOMPARE(sources.count(), 1);
        model.setResults(nullptr);
        QCOMPARE(sources.count(), 2);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(cell(model, 0, RttStatisticsModel::CaptionRole).toString(), "Median \u2013");
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(QModelIndex(), RttStatisticsModel::CaptionRole).isValid());
    }

    void sourceDestroyed() {
        RttStatisticsModel model;
        model.setPercentiles({0});
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        {
            PingResultModel results(PingResultModel::RepliesOnly, nullptr);
            fill(results, 3, 1000, [](int) { return 10.0; });
            model.setResults(&results);
            QVERIFY(cell(model, 0, RttStatisticsModel::DefinedRole).toBool());
            changes.clear();
        }
        QCOMPARE(changes.count(), 1);
        QVERIFY(!model.results());
        QCOMPARE(cell(model, 0, RttStatisticsModel::CaptionRole).toString(), "Min \u2013");
    }
};

QTEST_MAIN(RttStatisticsModelTest)
#include "rtt_statistics_model_test.moc"
