// The rows of a long ping series are kept in chunks: whatever the pattern of
// appends (one by one, in bursts, across chunk edges, after a clear), every
// reader sees what a plain vector of the same samples gives.

#include "app/plot/rtt_buckets.h"
#include "app/probe/ping_result_model.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>

using corvane::app::PingResultModel;
using Sample = PingResultModel::Sample;

namespace {

constexpr int kChunk = int(PingResultModel::Samples::kChunk);
constexpr qint64 kStart = 1'700'000'000'000LL;

// Losses, other outcomes, a second responder from row 3,000 on, messages,
// and now and then a clock that steps back.
Sample make(int i) {
    Sample s;
    s.sequence = i + 1;
    s.time = QDateTime::fromMSecsSinceEpoch(kStart + i * 200LL - (i % 5000 == 4999 ? 1500 : 0));
    s.responder = i < 3000 ? QStringLiteral("192.0.2.1") : QStringLiteral("2001:db8::7");
    s.ttl = 57;
    if (i % 7 == 3) {
        s.status = PingResultModel::Timeout;
        s.responder.clear();
        s.ttl = -1;
    } else if (i % 11 == 5) {
        s.status = PingResultModel::Unreachable;
        s.message = QStringLiteral("Destination host unreachable");
    } else {
        s.status = PingResultModel::Reply;
        s.rttMs = (i * 7919 % 1009) / 10.0;
    }
    return s;
}

// What the model held when its rows were one vector: the series and its
// answers, sorted.
struct Plain {
    std::vector<Sample> samples;
    std::vector<qint64> times;
    std::vector<double> series;
    std::vector<double> sorted;
    int lost = 0;

    void add(const Sample& s) {
        samples.push_back(s);
        const qint64 t = s.time.toMSecsSinceEpoch();
        times.push_back(times.empty() ? t : std::max(t, times.back()));
        if (s.status == PingResultModel::Reply) {
            series.push_back(s.rttMs);
            sorted.push_back(s.rttMs);
        } else {
            series.push_back(std::nan(""));
            ++lost;
        }
    }
    std::optional<double> percentile(double p) const {
        std::vector<double> v = sorted;
        std::sort(v.begin(), v.end());
        if (v.empty()) return std::nullopt;
        const double pos = double(v.size() - 1) * (p / 100);
        const size_t i = size_t(pos);
        const size_t j = std::min(i + 1, v.size() - 1);
        return v[i] + (pos - double(i)) * (v[j] - v[i]);
    }
};

// The CSV line the model writes for one row.
QString csvLine(const Sample& s) {
    PingResultModel one;
    one.append(s);
    const QString csv = one.toCsv();
    return csv.mid(csv.indexOf(QLatin1Char('\n')) + 1);
}

} // namespace

class PingResultStorageTest : public QObject {
    Q_OBJECT

private slots:
    void readersMatchPlainVector_data();
    void readersMatchPlainVector();
};

void PingResultStorageTest::readersMatchPlainVector_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("burst");  // rows per append; 0: one append of them all
    QTest::addColumn<bool>("timed"); // bursts bring their sending times
    QTest::addColumn<int>(
        "clearAfter"); // a first session of this many rows, then a clear; -1: none

    QTest::newRow("empty") << 0 << 1 << false << -1;
    QTest::newRow("one") << 1 << 1 << false << -1;
    QTest::newRow("a chunk less one, one by one") << kChunk - 1 << 1 << false << -1;
    QTest::newRow("a chunk, one by one") << kChunk << 1 << false << -1;
    QTest::newRow("a chunk and one, one by one") << kChunk + 1 << 1 << false << -1;
    QTest::newRow("two chunks and more in one burst") << 2 * kChunk + 5 << 0 << false << -1;
    QTest::newRow("bursts across chunk edges") << 3 * kChunk + 17 << 1000 << false << -1;
    QTest::newRow("timed bursts across chunk edges") << 3 * kChunk + 17 << 999 << true << -1;
    // Enough answers in bursts that they are sorted in as they come.
    QTest::newRow("a flood of bursts") << 100'000 << 30'000 << true << -1;
    QTest::newRow("restart after a chunk and one") << kChunk + 3 << 500 << true << kChunk + 1;
    QTest::newRow("restart after two chunks") << 10 << 1 << false << 2 * kChunk;
}

void PingResultStorageTest::readersMatchPlainVector() {
    QFETCH(int, rows);
    QFETCH(int, burst);
    QFETCH(bool, timed);
    QFETCH(int, clearAfter);

    PingResultModel model;
    const auto fill = [&](int count) {
        Plain plain;
        const int step = burst > 0 ? burst : std::max(count, 1);
        for (int from = 0; from < count; from += step) {
            std::vector<Sample> part;
            std::vector<qint64> sent;
            for (int i = from; i < std::min(count, from + step); ++i) {
                part.push_back(make(i));
                sent.push_back(part.back().time.toMSecsSinceEpoch());
                plain.add(part.back());
            }
            if (part.size() == 1 && !timed)
                model.append(part.front());
            else if (timed)
                model.append(part, sent);
            else
                model.append(part);
        }
        return plain;
    };
    if (clearAfter >= 0) {
        fill(clearAfter);
        QCOMPARE(model.count(), clearAfter);
        QVERIFY(model.rttPercentile(50).has_value()); // the sorted answers are read, then dropped
        model.clear();
    }
    const Plain plain = fill(rows);

    QCOMPARE(model.count(), rows);
    const PingResultModel::Samples& samples = model.samples();
    QCOMPARE(int(samples.size()), rows);
    QCOMPARE(int(std::distance(samples.begin(), samples.end())), rows);
    int row = 0;
    for (const Sample& s : samples) {
        const Sample& want = plain.samples[size_t(row)];
        if (s.sequence != want.sequence || s.time != want.time || s.status != want.status ||
            s.responder != want.responder || s.ttl != want.ttl || s.rttMs != want.rttMs ||
            s.message != want.message)
            QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(row)));
        QCOMPARE(samples[size_t(row)].sequence, want.sequence);
        ++row;
    }
    if (rows > 0) {
        QCOMPARE(samples.front().sequence, 1);
        QCOMPARE(samples.back().sequence, rows);
    }
    if (rows > kChunk) // one responder text is held once, also across a chunk's edge
        QVERIFY(samples[size_t(kChunk)].responder.constData() ==
                samples[size_t(kChunk) - 1].responder.constData());
    for (int r : {kChunk - 1, kChunk, kChunk + 1, rows - 1}) {
        if (r < 0 || r >= rows) continue;
        QCOMPARE(model.data(model.index(r), PingResultModel::SequenceRole).toInt(), r + 1);
        QCOMPARE(model.cellText(r, PingResultModel::ResponseColumn),
                 model.data(model.index(r), PingResultModel::ResponseRole).toString());
    }

    QCOMPARE(model.sampleTimes(), plain.times);
    QCOMPARE(model.rttSeries().size(), plain.series.size());
    for (size_t i = 0; i < plain.series.size(); ++i) {
        const double got = model.rttSeries()[i];
        if (!(got == plain.series[i] || (std::isnan(got) && std::isnan(plain.series[i]))))
            QFAIL(qPrintable(QStringLiteral("round trip %1 differs").arg(i)));
    }
    std::vector<double> sorted = plain.sorted;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(model.sortedRtts(), sorted);
    for (double p : {0.0, 10.0, 50.0, 90.0, 99.0, 100.0})
        QCOMPARE(model.rttPercentile(p), plain.percentile(p));
    if (sorted.empty()) {
        QVERIFY(!model.rttMean());
    } else {
        const double sum = std::accumulate(plain.sorted.begin(), plain.sorted.end(), 0.0);
        QCOMPARE(*model.rttMean(), sum / double(sorted.size()));
    }
    const QString loss = rows == 0
                             ? QString()
                             : QStringLiteral("Loss: %1 (%2 of %3)")
                                   .arg(PingResultModel::formatShare(plain.lost, rows))
                                   .arg(QLocale().toString(plain.lost), QLocale().toString(rows));
    QCOMPARE(model.lossText(), loss);

    QString csv = PingResultModel().toCsv();
    for (const Sample& s : plain.samples)
        csv += csvLine(s);
    QCOMPARE(model.toCsv(), csv);

    // The plot's columns count every row once, and every answer.
    const auto columns =
        corvane::app::bucketRows(model, 0, size_t(rows), double(kStart), 60'000, 0, 1);
    int counted = 0;
    int answered = 0;
    for (const auto& b : columns) {
        QCOMPARE(b.firstRow, size_t(counted));
        counted += b.samples;
        answered += b.answered;
    }
    QCOMPARE(counted, rows);
    QCOMPARE(answered, int(sorted.size()));
}

QTEST_GUILESS_MAIN(PingResultStorageTest)
#include "ping_result_storage_test.moc"
