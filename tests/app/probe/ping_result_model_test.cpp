// The probe wording shared by the probing tools, and the ping result model:
// row updates, statistics, copy texts and the CSV export.

#include "app/probe/ping_result_model.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <ctime>
#include <limits>

using corvane::app::PingResultModel;
using corvane::net::ProbeResult;
using Sample = PingResultModel::Sample;
using Status = PingResultModel::Status;

namespace {

Sample sample(int sequence, Status status, double rttMs = 0, const QString& responder = {},
              int ttl = -1, const QString& message = {}) {
    Sample s;
    s.sequence = sequence;
    s.time = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL + sequence * 1000LL);
    s.status = status;
    s.responder = responder;
    s.ttl = ttl;
    s.rttMs = rttMs;
    s.message = message;
    return s;
}

Sample reply(int sequence, double rttMs) {
    return sample(sequence, PingResultModel::Reply, rttMs, QStringLiteral("192.0.2.1"), 57);
}

QLocale localeNamed(const QString& name) {
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

// Every signal of an update, in the order it came.
class SignalLog : public QObject {
public:
    explicit SignalLog(PingResultModel* model) {
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    log << QStringLiteral("aboutToInsert %1-%2").arg(first).arg(last);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    log << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { log << QStringLiteral("aboutToReset"); });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { log << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this] { log << QStringLiteral("dataChanged"); });
        connect(model, &QAbstractItemModel::layoutChanged, this,
                [this] { log << QStringLiteral("layoutChanged"); });
        connect(model, &PingResultModel::countChanged, this,
                [this] { log << QStringLiteral("countChanged"); });
    }
    QStringList log;
};

// Sets TZ for the process and restores it afterwards.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
        : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

} // namespace

class PingResultModelTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void statusWording_data();
    void statusWording();
    void unreachableText_data();
    void unreachableText();
    void fromProbe_data();
    void fromProbe();
    void fromProbeCopiesFields();
    void formatRtt_data();
    void formatRtt();
    void formatShare_data();
    void formatShare();
    void percentiles_data();
    void percentiles();

    void appendSignalsRowsInserted();
    void appendManyIsOneInsertion();
    void clearResets();
    void modelTester();
    void roles();
    void statistics();
    void percentileClampsAndTies();
    void answerModes();
    void sampleTimesNeverDecrease();
    void sortedRttsAcrossManyAppends();
    void lossText_data();
    void lossText();
    void emptyModel();
    void copyTexts();
    void csv();
    void csvTimeUnderTwoZones_data();
    void csvTimeUnderTwoZones();
};

void PingResultModelTest::statusWording_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("text");
    QTest::newRow("reply") << 0 << "reply"
                           << "";
    QTest::newRow("timeout") << 1 << "timeout"
                             << "Request timed out";
    QTest::newRow("ttl") << 2 << "ttl_expired"
                         << "TTL expired in transit";
    QTest::newRow("unreachable") << 3 << "unreachable"
                                 << "Destination unreachable";
    QTest::newRow("too big") << 4 << "packet_too_big"
                             << "Packet too big for the path, and Don't Fragment is set";
    QTest::newRow("error") << 5 << "error"
                           << "The probe failed";
    QTest::newRow("refused") << 6 << "refused"
                             << "Connection refused: nothing listens on the port";
}

void PingResultModelTest::statusWording() {
    QFETCH(int, status);
    QFETCH(QString, keyword);
    QFETCH(QString, text);
    Sample s;
    s.status = static_cast<Status>(status);
    QCOMPARE(PingResultModel::statusKeyword(s.status), keyword);
    QCOMPARE(PingResultModel::message(s), text);
    s.message = QStringLiteral("stored");
    QCOMPARE(PingResultModel::message(s), QStringLiteral("stored"));
}

void PingResultModelTest::unreachableText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("network") << 0 << "Destination network unreachable";
    QTest::newRow("host") << 1 << "Destination host unreachable";
    QTest::newRow("protocol") << 2 << "Destination protocol unreachable";
    QTest::newRow("port") << 3 << "Destination port unreachable";
    QTest::newRow("prohibited") << 4 << "Communication administratively prohibited";
    QTest::newRow("none") << 5 << "";
    // An unknown code must not claim that the network is unreachable.
    QTest::newRow("unknown") << 13 << "Destination unreachable";
    QTest::newRow("negative") << -1 << "Destination unreachable";
}

void PingResultModelTest::unreachableText() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(PingResultModel::unreachableText(static_cast<ProbeResult::Unreachable>(kind)), text);
}

void PingResultModelTest::fromProbe_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("unreachable");
    QTest::addColumn<QString>("engineMessage");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("worded");
    QTest::newRow("reply") << 0 << 5 << "" << 0 << ""
                           << "";
    QTest::newRow("unreachable none") << 3 << 5 << "" << 3 << ""
                                      << "Destination unreachable";
    QTest::newRow("unreachable port") << 3 << 3 << "" << 3 << "Destination port unreachable"
                                      << "Destination port unreachable";
    QTest::newRow("error empty") << 5 << 5 << "" << 5 << ""
                                 << "The probe failed";
    QTest::newRow("error text") << 5 << 5 << "sendto: No buffer space available" << 5
                                << "sendto: No buffer space available"
                                << "sendto: No buffer space available";
    // Messages belong to errors only.
    QTest::newRow("timeout ignores message") << 1 << 5 << "stray" << 1 << ""
                                             << "Request timed out";
    QTest::newRow("refused") << 6 << 5 << "" << 6 << ""
                             << "Connection refused: nothing listens on the port";
    QTest::newRow("unknown kind") << 9 << 5 << "" << 1 << ""
                                  << "Request timed out";
}

void PingResultModelTest::fromProbe() {
    QFETCH(int, kind);
    QFETCH(int, unreachable);
    QFETCH(QString, engineMessage);
    QFETCH(int, status);
    QFETCH(QString, stored);
    QFETCH(QString, worded);
    ProbeResult result;
    result.kind = static_cast<ProbeResult::Kind>(kind);
    result.unreachable = static_cast<ProbeResult::Unreachable>(unreachable);
    result.message = engineMessage.toStdString();
    const Sample s = PingResultModel::fromProbe(4, PingResultModel::ProbeTime{}, result);
    QCOMPARE(s.sequence, 4);
    QCOMPARE(s.attempt, 0);
    QCOMPARE(int(s.status), status);
    QCOMPARE(s.message, stored);
    QCOMPARE(PingResultModel::message(s), worded);
}

void PingResultModelTest::fromProbeCopiesFields() {
    ProbeResult result;
    result.kind = ProbeResult::Kind::TtlExpired;
    result.responder = corvane::proto::IpAddress::parse("2001:db8:0:0:0:0:0:1");
    result.roundTripMs = 3.25;
    result.replyTtl = 61;
    result.mtu = 1280;
    const Sample s = PingResultModel::fromProbe(
        1, PingResultModel::ProbeTime(std::chrono::microseconds(1'700'000'000'123'999LL)), result);
    QCOMPARE(s.responder, QStringLiteral("2001:db8::1"));
    QCOMPARE(s.ttl, 61);
    QCOMPARE(s.rttMs, 3.25); // kept whatever the status
    QCOMPARE(s.time, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123LL));
    QCOMPARE(s.time.timeSpec(), Qt::LocalTime);

    ProbeResult none;
    none.kind = ProbeResult::Kind::Timeout;
    const Sample t = PingResultModel::fromProbe(
        2, PingResultModel::ProbeTime(std::chrono::microseconds(1500)), none);
    QVERIFY(t.responder.isEmpty());
    QCOMPARE(t.ttl, -1);
    QCOMPARE(t.time.toMSecsSinceEpoch(), 1);
    QCOMPARE(t.time.timeSpec(), Qt::LocalTime);
}

void PingResultModelTest::formatRtt_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("en sub-ms") << "en_US" << 0.8421 << "0.842 ms";
    QTest::newRow("en 1") << "en_US" << 1.0 << "1.00 ms";
    QTest::newRow("en 4.2") << "en_US" << 4.2 << "4.20 ms";
    QTest::newRow("en 9.996 rounds up, keeps 2") << "en_US" << 9.996 << "10.00 ms";
    QTest::newRow("en 0.9996 keeps 3") << "en_US" << 0.9996 << "1.000 ms";
    QTest::newRow("en 10") << "en_US" << 10.0 << "10.0 ms";
    QTest::newRow("en grouping") << "en_US" << 1234.56 << "1,234.6 ms";
    QTest::newRow("en negative") << "en_US" << -2.0 << "-2.000 ms";
    QTest::newRow("de sub-ms") << "de_DE" << 0.8421 << "0,842 ms";
    QTest::newRow("de grouping") << "de_DE" << 1234.56 << "1.234,6 ms";
    QTest::newRow("C no grouping") << "C" << 1234.56 << "1234.6 ms";
    QTest::newRow("C 25.3") << "C" << 25.3 << "25.3 ms";
}

void PingResultModelTest::formatRtt() {
    QFETCH(QString, locale);
    QFETCH(double, ms);
    QFETCH(QString, text);
    QLocale::setDefault(localeNamed(locale));
    QCOMPARE(PingResultModel::formatRtt(ms), text);
}

void PingResultModelTest::formatShare_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("whole");
    QTest::addColumn<QString>("text");
    QTest::newRow("none of none") << "en_US" << 0 << 0 << "0%";
    QTest::newRow("none") << "en_US" << 0 << 7 << "0%";
    QTest::newRow("all") << "en_US" << 5 << 5 << "100%";
    QTest::newRow("third") << "en_US" << 1 << 3 << "33.3%";
    QTest::newRow("exactly 0.1") << "en_US" << 1 << 1000 << "0.1%";
    QTest::newRow("below 0.1") << "en_US" << 1 << 1001 << "<0.1%";
    QTest::newRow("above 99.9") << "en_US" << 1999 << 2000 << ">99.9%";
    QTest::newRow("99.94 is above") << "en_US" << 9994 << 10000 << ">99.9%";
    QTest::newRow("exactly 99.9") << "en_US" << 999 << 1000 << "99.9%";
    QTest::newRow("2.5") << "en_US" << 1 << 40 << "2.5%";
    QTest::newRow("de below") << "de_DE" << 1 << 2000 << "<0,1%";
    QTest::newRow("de third") << "de_DE" << 1 << 3 << "33,3%";
    QTest::newRow("C third") << "C" << 2 << 3 << "66.7%";
}

void PingResultModelTest::formatShare() {
    QFETCH(QString, locale);
    QFETCH(int, part);
    QFETCH(int, whole);
    QFETCH(QString, text);
    QLocale::setDefault(localeNamed(locale));
    QCOMPARE(PingResultModel::formatShare(part, whole), text);
}

void PingResultModelTest::percentiles_data() {
    QTest::addColumn<int>("percentile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("needed");
    QTest::newRow("0") << 0 << "Min" << 1;
    QTest::newRow("50") << 50 << "Median" << 1;
    QTest::newRow("75") << 75 << "p75" << 5;
    QTest::newRow("90") << 90 << "p90" << 11;
    QTest::newRow("95") << 95 << "p95" << 21;
    QTest::newRow("98") << 98 << "p98" << 51;
    QTest::newRow("99") << 99 << "p99" << 101;
    QTest::newRow("100") << 100 << "Max" << 1;
    QTest::newRow("51") << 51 << "p51" << 4;
}

void PingResultModelTest::percentiles() {
    QFETCH(int, percentile);
    QFETCH(QString, name);
    QFETCH(int, needed);
    QCOMPARE(PingResultModel::percentileName(percentile), name);
    QCOMPARE(PingResultModel::answersNeeded(percentile), needed);
}

void PingResultModelTest::appendSignalsRowsInserted() {
    PingResultModel model;
    SignalLog log(&model);
    model.append(reply(1, 10));
    model.append(sample(2, PingResultModel::Timeout));
    QCOMPARE(log.log, QStringList({"aboutToInsert 0-0", "inserted 0-0", "countChanged",
                                   "aboutToInsert 1-1", "inserted 1-1", "countChanged"}));
    QCOMPARE(model.count(), 2);
}

// A burst told as one insertion holds what the same samples appended one by
// one hold.
void PingResultModelTest::appendManyIsOneInsertion() {
    const std::vector<Sample> burst = {reply(2, 30), sample(3, PingResultModel::Timeout),
                                       reply(4, 10), reply(5, 20)};
    PingResultModel single;
    PingResultModel many;
    single.append(reply(1, 40));
    many.append(reply(1, 40));
    for (const Sample& s : burst)
        single.append(s);
    SignalLog log(&many);
    many.append(std::vector<Sample>());
    QVERIFY(log.log.isEmpty());
    many.append(burst);
    QCOMPARE(log.log, QStringList({"aboutToInsert 1-4", "inserted 1-4", "countChanged"}));
    QCOMPARE(many.count(), 5);
    QCOMPARE(many.sampleTimes(), single.sampleTimes());
    QCOMPARE(many.sortedRtts(), single.sortedRtts());
    QCOMPARE(many.rttMean(), single.rttMean());
    QCOMPARE(many.lossText(), single.lossText());
    QCOMPARE(many.toCsv(), single.toCsv());
    QCOMPARE(many.rttSeries().size(), single.rttSeries().size());
    QVERIFY(std::isnan(many.rttSeries()[2]));
}

void PingResultModelTest::clearResets() {
    PingResultModel model;
    SignalLog log(&model);
    model.clear();
    QVERIFY(log.log.isEmpty());
    model.append(reply(1, 10));
    log.log.clear();
    model.clear();
    QCOMPARE(log.log, QStringList({"aboutToReset", "reset", "countChanged"}));
    QCOMPARE(model.count(), 0);
    QVERIFY(model.sortedRtts().empty());
    QVERIFY(model.sampleTimes().empty());
    QVERIFY(model.rttSeries().empty());
    QVERIFY(!model.rttMean());
    QVERIFY(model.lossText().isEmpty());
}

void PingResultModelTest::modelTester() {
    PingResultModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 1; i <= 20; ++i)
        model.append(i % 3 ? reply(i, i) : sample(i, PingResultModel::Timeout));
    model.clear();
    model.append(reply(1, 1));
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

void PingResultModelTest::roles() {
    PingResultModel model;
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{257, "sequence"},
                                                        {258, "time"},
                                                        {259, "status"},
                                                        {260, "response"},
                                                        {261, "ttl"},
                                                        {262, "rtt"}}));
    model.append(reply(7, 12.5));
    model.append(sample(8, PingResultModel::Timeout));
    model.append(sample(9, PingResultModel::Unreachable, 3, QStringLiteral("192.0.2.1"), 250,
                        QStringLiteral("Destination host unreachable")));
    model.append(sample(10, PingResultModel::Reply, 0.5)); // a reply without a responder
    const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
    QCOMPARE(at(0, 257).toInt(), 7);
    QCOMPARE(at(0, 258).toString(),
             QDateTime::fromMSecsSinceEpoch(1'700'000'007'000LL).toString("HH:mm:ss"));
    QCOMPARE(at(0, 259).value<Status>(), PingResultModel::Reply);
    QCOMPARE(at(0, 260).toString(), QStringLiteral("192.0.2.1"));
    QCOMPARE(at(0, 261).toInt(), 57);
    QCOMPARE(at(0, 262).toString(), QStringLiteral("12.5 ms"));
    QCOMPARE(at(1, 260).toString(), QStringLiteral("Request timed out"));
    QCOMPARE(at(1, 261).toInt(), -1);
    QCOMPARE(at(1, 262).toString(), QString());
    QCOMPARE(at(2, 260).toString(), QStringLiteral("192.0.2.1: Destination host unreachable"));
    QCOMPARE(at(2, 262).toString(), QString());
    QCOMPARE(at(3, 260).toString(), QString());
    QCOMPARE(at(3, 262).toString(), QStringLiteral("0.500 ms"));
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(4), 257).isValid());
}

void PingResultModelTest::statistics() {
    PingResultModel model;
    for (double rtt : {30.0, 10.0, 40.0, 20.0})
        model.append(reply(model.count() + 1, rtt));
    QCOMPARE(model.rttPercentile(50), 25.0);
    QCOMPARE(model.rttPercentile(0), 10.0);
    QCOMPARE(model.rttPercentile(100), 40.0);
    QCOMPARE(model.rttPercentile(95), 38.5);
    QCOMPARE(model.rttMean(), 25.0);
    QCOMPARE(model.sortedRtts(), (std::vector<double>{10, 20, 30, 40}));
    QCOMPARE(model.rttSeries(), (std::vector<double>{30, 10, 40, 20}));
    // Interleaving reads and appends keeps the order.
    model.append(reply(5, 15));
    QCOMPARE(model.rttPercentile(0), 10.0);
    model.append(reply(6, 5));
    model.append(reply(7, 45));
    QCOMPARE(model.sortedRtts(), (std::vector<double>{5, 10, 15, 20, 30, 40, 45}));
    QCOMPARE(model.rttMean(), 165.0 / 7);
}

void PingResultModelTest::percentileClampsAndTies() {
    PingResultModel model;
    for (double rtt : {2.0, 2.0, 1.0, 2.0, 3.0})
        model.append(reply(model.count() + 1, rtt));
    QCOMPARE(model.rttPercentile(-5), 1.0);
    QCOMPARE(model.rttPercentile(150), 3.0);
    QCOMPARE(model.rttPercentile(50), 2.0);
    QCOMPARE(model.sortedRtts(), (std::vector<double>{1, 2, 2, 2, 3}));
    // A single answer is every percentile.
    PingResultModel one;
    one.append(reply(1, 7));
    QCOMPARE(one.rttPercentile(99), 7.0);
}

void PingResultModelTest::answerModes() {
    const Sample expired =
        sample(1, PingResultModel::TtlExpired, 4.5, QStringLiteral("192.0.2.254"), 254);
    PingResultModel replies(PingResultModel::RepliesOnly, nullptr);
    PingResultModel any(PingResultModel::AnyResponse, nullptr);
    replies.append(expired);
    any.append(expired);
    QVERIFY(!replies.isAnswer(expired));
    QVERIFY(any.isAnswer(expired));
    QVERIFY(replies.sortedRtts().empty());
    QVERIFY(std::isnan(replies.rttSeries().front()));
    QCOMPARE(replies.lossText(), QStringLiteral("Loss: 100% (1 of 1)"));
    QCOMPARE(any.sortedRtts(), (std::vector<double>{4.5}));
    QCOMPARE(any.rttSeries(), (std::vector<double>{4.5}));
    QCOMPARE(any.lossText(), QStringLiteral("Loss: 0% (0 of 1)"));
    // Round-trip texts are written for replies only.
    QCOMPARE(any.cellText(0, 4), QString());
    QVERIFY(any.toCsv().endsWith(
        QStringLiteral(",ttl_expired,192.0.2.254,254,,TTL expired in transit\r\n")));

    for (Status status :
         {PingResultModel::Unreachable, PingResultModel::PacketTooBig, PingResultModel::Refused})
        QVERIFY(any.isAnswer(sample(2, status)));
    for (Status status : {PingResultModel::Timeout, PingResultModel::Error})
        QVERIFY(!any.isAnswer(sample(2, status)));
}

void PingResultModelTest::sampleTimesNeverDecrease() {
    PingResultModel model;
    Sample early = reply(3, 1);
    early.time = QDateTime::fromMSecsSinceEpoch(1'000);
    Sample undated = reply(4, 1);
    undated.time = QDateTime();
    model.append(reply(5, 1));
    model.append(early);
    model.append(undated);
    const qint64 first = 1'700'000'005'000LL;
    QCOMPARE(model.sampleTimes(), (std::vector<qint64>{first, first, first}));
    // The row keeps its own time.
    QCOMPARE(model.samples()[1].time.toMSecsSinceEpoch(), 1'000);
    QCOMPARE(model.cellText(1, 1), QDateTime::fromMSecsSinceEpoch(1'000).toString("HH:mm:ss"));

    PingResultModel fresh;
    fresh.append(undated);
    QCOMPARE(fresh.sampleTimes(), (std::vector<qint64>{0}));
}

void PingResultModelTest::sortedRttsAcrossManyAppends() {
    // Enough answers between reads to take the bulk merge, with ties and a
    // repeat of the read in between.
    PingResultModel model;
    std::vector<double> expected;
    for (int i = 0; i < 500; ++i) {
        const double rtt = (i * 7919) % 101 / 4.0;
        model.append(reply(i + 1, rtt));
        expected.push_back(rtt);
        if (i == 250) QCOMPARE(model.sortedRtts().size(), size_t(251));
    }
    std::sort(expected.begin(), expected.end());
    QCOMPARE(model.sortedRtts(), expected);
    QCOMPARE(model.rttPercentile(0), expected.front());
    QCOMPARE(model.rttPercentile(100), expected.back());
    // One responder text is held once for the whole series.
    QVERIFY(model.samples()[0].responder.constData() == model.samples()[499].responder.constData());
}

void PingResultModelTest::lossText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("some") << "en_US" << 3 << 200 << "Loss: 1.5% (3 of 200)";
    QTest::newRow("none") << "en_US" << 0 << 5 << "Loss: 0% (0 of 5)";
    QTest::newRow("all") << "en_US" << 5 << 5 << "Loss: 100% (5 of 5)";
    QTest::newRow("grouped") << "en_US" << 1 << 1200 << "Loss: <0.1% (1 of 1,200)";
    QTest::newRow("de") << "de_DE" << 3 << 1200 << "Loss: 0,3% (3 of 1.200)";
}

void PingResultModelTest::lossText() {
    QFETCH(QString, locale);
    QFETCH(int, lost);
    QFETCH(int, total);
    QFETCH(QString, text);
    QLocale::setDefault(localeNamed(locale));
    PingResultModel model;
    for (int i = 0; i < total; ++i)
        model.append(i < lost ? sample(i + 1, PingResultModel::Timeout) : reply(i + 1, 1));
    QCOMPARE(model.lossText(), text);
}

void PingResultModelTest::emptyModel() {
    PingResultModel model;
    QCOMPARE(model.count(), 0);
    QVERIFY(model.lossText().isEmpty());
    QVERIFY(!model.rttPercentile(50));
    QVERIFY(!model.rttMean());
    QCOMPARE(model.toCsv(),
             QStringLiteral("sequence,time,status,responder,ttl,rtt_ms,message\r\n"));
    QVERIFY(model.columnText(0).isEmpty());
    QVERIFY(model.rowText(0).isEmpty());
    QVERIFY(model.cellText(0, 0).isEmpty());
    QVERIFY(model.addressText(0).isEmpty());
}

void PingResultModelTest::copyTexts() {
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    PingResultModel model;
    model.append(reply(1, 1234.5));
    model.append(sample(2, PingResultModel::Error, 0, {}, -1,
                        QStringLiteral("first line\r\nsecond\rthird\nfourth\tfifth")));
    const QString time1 = model.cellText(0, 1);
    const QString time2 = model.cellText(1, 1);
    QCOMPARE(model.cellText(0, 0), QStringLiteral("1"));
    QCOMPARE(model.cellText(0, 3), QStringLiteral("57"));
    QCOMPARE(model.cellText(0, 4), QStringLiteral("1,234.5 ms"));
    QCOMPARE(model.cellText(1, 3), QString()); // ttl -1
    QCOMPARE(model.cellText(0, 5), QString());
    QCOMPARE(model.cellText(-1, 0), QString());
    QCOMPARE(model.rowText(0), "1\t" + time1 + "\t192.0.2.1\t57\t1,234.5 ms");
    QCOMPARE(model.rowText(1), "2\t" + time2 + "\tfirst line second third fourth fifth\t\t");
    QCOMPARE(model.columnText(2),
             QStringLiteral("192.0.2.1\nfirst line second third fourth fifth"));
    QCOMPARE(model.columnText(0), QStringLiteral("1\n2"));
    QCOMPARE(model.columnText(5), QString());
    QCOMPARE(model.addressText(0), QStringLiteral("192.0.2.1"));
    QCOMPARE(model.addressText(1), QString());
    QCOMPARE(model.addressText(2), QString());
}

void PingResultModelTest::csv() {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE"))); // the CSV ignores the locale
    TimeZoneScope zone("UTC");
    PingResultModel model;
    model.append(reply(1, 12.3456));
    model.append(sample(2, PingResultModel::Timeout));
    model.append(sample(3, PingResultModel::Error, 0, {}, -1,
                        QStringLiteral("connect: \"odd\", really\nyes")));
    model.append(sample(4, PingResultModel::Unreachable, 2, QStringLiteral("2001:db8::1"), 63,
                        QStringLiteral("Destination port unreachable")));
    model.append(sample(5, PingResultModel::Reply, 1234.5, QStringLiteral("192.0.2.1")));
    QCOMPARE(model.toCsv(),
             QStringLiteral("sequence,time,status,responder,ttl,rtt_ms,message\r\n"
                            "1,2023-11-14T22:13:21.000Z,reply,192.0.2.1,57,12.346,\r\n"
                            "2,2023-11-14T22:13:22.000Z,timeout,,,,Request timed out\r\n"
                            "3,2023-11-14T22:13:23.000Z,error,,,,\"connect: \"\"odd\"\", "
                            "really\nyes\"\r\n"
                            "4,2023-11-14T22:13:24.000Z,unreachable,2001:db8::1,63,,"
                            "Destination port unreachable\r\n"
                            "5,2023-11-14T22:13:25.000Z,reply,192.0.2.1,,1234.500,\r\n"));
}

void PingResultModelTest::csvTimeUnderTwoZones_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("time");
    QTest::newRow("UTC") << QByteArray("UTC") << "2023-11-14T22:13:20.042Z";
    QTest::newRow("Berlin winter")
        << QByteArray("Europe/Berlin") << "2023-11-14T23:13:20.042+01:00";
    QTest::newRow("New York") << QByteArray("America/New_York") << "2023-11-14T17:13:20.042-05:00";
    QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << "2023-11-15T03:43:20.042+05:30";
}

void PingResultModelTest::csvTimeUnderTwoZones() {
    QFETCH(QByteArray, zone);
    QFETCH(QString, time);
    TimeZoneScope scope(zone.constData());
    ProbeResult result;
    result.kind = ProbeResult::Kind::Reply;
    result.roundTripMs = 0.25;
    PingResultModel model;
    model.append(PingResultModel::fromProbe(
        1, PingResultModel::ProbeTime(std::chrono::microseconds(1'700'000'000'042'700LL)), result));
    QCOMPARE(model.toCsv(), "sequence,time,status,responder,ttl,rtt_ms,message\r\n1," + time +
                                ",reply,,,0.250,\r\n");
}

QTEST_GUILESS_MAIN(PingResultModelTest)
#include "ping_result_model_test.moc"
