// The trace hop model: outcomes and retries folded into rows, responders,
// round and probe loss, carried loss, the shared scale, rows past a shorter
// path kept with their history, reverse names and the copy texts.

#include "app/trace/trace_hop_model.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using corvane::app::PingResultModel;
using corvane::app::TraceHopModel;
using Sample = PingResultModel::Sample;
using Status = PingResultModel::Status;

namespace {

Sample outcome(int round, Status status, double rttMs = 0, const QString& responder = {},
               const QString& message = {}) {
    Sample s;
    s.sequence = round;
    s.time = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL + round * 1000LL);
    s.status = status;
    s.responder = responder;
    s.rttMs = rttMs;
    s.message = message;
    return s;
}

Sample answer(int round, double rttMs, const QString& from) {
    return outcome(round, PingResultModel::TtlExpired, rttMs, from);
}

Sample silence(int round) {
    return outcome(round, PingResultModel::Timeout);
}

// Feeds one round at a hop as the trace context does: time-outs retried up to
// the third attempt, then the final outcome.
void feedRound(TraceHopModel& model, int ttl, int timeouts, const Sample& final) {
    int attempt = 1;
    for (; attempt <= timeouts && attempt < 3; ++attempt)
        model.addOutcome(ttl, silence(final.sequence), attempt, true);
    model.addOutcome(ttl, final, attempt, false);
}

QVariant role(const TraceHopModel& model, int row, int r) {
    return model.data(model.index(row), r);
}

// The signals of an update, in order, with rows and roles.
class SignalLog : public QObject {
public:
    explicit SignalLog(TraceHopModel* model) {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    log << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    log << QStringLiteral("removed %1-%2").arg(first).arg(last);
                });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { log << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    QStringList names;
                    for (int r : roles)
                        names << QString::number(r);
                    log << QStringLiteral("data %1-%2 [%3]")
                               .arg(from.row())
                               .arg(to.row())
                               .arg(names.join(QLatin1Char(',')));
                });
        connect(model, &TraceHopModel::countChanged, this,
                [this] { log << QStringLiteral("count"); });
        connect(model, &TraceHopModel::scaleChanged, this,
                [this] { log << QStringLiteral("scale"); });
        connect(model, &TraceHopModel::pathLengthChanged, this,
                [this] { log << QStringLiteral("path"); });
    }
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

const QString kR1 = QStringLiteral("198.51.100.1");
const QString kR2 = QStringLiteral("198.51.100.2");
const QString kR3 = QStringLiteral("198.51.100.3");
const QString kFilterNote =
    QStringLiteral("\n\nRouters often filter or limit ICMP replies.\nOther traffic may still "
                   "reach its destination without loss.");

} // namespace

class TraceHopModelTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void emptyModel();
    void rowsGrowAndUpdateInPlace();
    void attempts_data();
    void attempts();
    void outOfRangeOutcomesIgnored();
    void respondersByCount();
    void carriedLoss_data();
    void carriedLoss();
    void scale_data();
    void scale();
    void shorterPathKeepsRowsBeyond();
    void lateAnswerTakesThePlaceOfItsTimeout();
    void namesReachEveryRowOfTheAddress();
    void texts();
    void probeTip();
    void clearDropsSeriesAndNames();
};

void TraceHopModelTest::emptyModel() {
    TraceHopModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.scaleMs(), 0.0);
    QCOMPARE(model.scaleText(), QString());
    QCOMPARE(model.series(1), nullptr);
    QCOMPARE(model.host(1), QString());
    QCOMPARE(model.roleNames().value(257), QByteArray("ttl"));
    QCOMPARE(model.roleNames().value(270), QByteArray("carriedLoss"));
    QCOMPARE(model.roleNames().value(278), QByteArray("worstMs"));
    QCOMPARE(model.roleNames().value(279), QByteArray("beyondPath"));
    SignalLog log(&model);
    model.clear(); // nothing to clear: no reset
    model.setHopCount(-3);
    QCOMPARE(log.take(), QStringList());
}

void TraceHopModelTest::rowsGrowAndUpdateInPlace() {
    TraceHopModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(&model);
    model.setHopCount(2);
    QCOMPARE(log.take(), QStringList({"inserted 0-1", "count", "path", "data 0-1 [270]"}));
    QCOMPARE(model.count(), 2);
    QVERIFY(model.series(1) && model.series(2) && model.series(1) != model.series(2));
    QVERIFY(!model.series(1)->parent());
    QCOMPARE(QJSEngine::objectOwnership(model.series(1)), QJSEngine::CppOwnership);

    // A retry still to come touches only the probe-loss roles of its row.
    model.addOutcome(2, silence(1), 1, true);
    QCOMPARE(log.take(), QStringList({"data 1-1 [267,268,269]"}));
    // A final outcome changes its whole row, then the carried loss of all, and
    // the scale once an answer exists.
    model.addOutcome(2, answer(1, 12.5, kR2), 2, false);
    QCOMPARE(log.take(), QStringList({"data 1-1 []", "data 0-1 [270]", "scale"}));
    QCOMPARE(model.series(2)->count(), 1);
    QCOMPARE(model.series(2)->samples().back().attempt, 2);
    model.addOutcome(1, answer(1, 1.5, kR1), 1, false);
    QCOMPARE(log.take(), QStringList({"data 0-0 []", "data 0-1 [270]"}));
    QCOMPARE(role(model, 0, TraceHopModel::HostRole).toString(), kR1);
    QCOMPARE(role(model, 1, TraceHopModel::LastRole).toString(), QStringLiteral("12.5 ms"));
    QCOMPARE(role(model, 1, TraceHopModel::LastMsRole).toDouble(), 12.5);
    QCOMPARE(role(model, 1, TraceHopModel::BeyondPathRole).toBool(), false);
    QVERIFY(!role(model, 0, 999).isValid());
    QVERIFY(!model.data(model.index(5), TraceHopModel::TtlRole).isValid());
}

void TraceHopModelTest::attempts_data() {
    QTest::addColumn<QList<int>>("timeouts"); // time-outs before each round's final outcome
    QTest::addColumn<QList<int>>("finals");   // Status of each round's final outcome
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("lostRounds");
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("probeLoss");
    QTest::addColumn<double>("probeLossShare");
    QTest::addColumn<QString>("last");
    QTest::addColumn<double>("lastMs");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("filterNote");

    QTest::newRow("answer on the third attempt")
        << QList<int>{2} << QList<int>{int(PingResultModel::TtlExpired)} << 1 << 0 << "0%"
        << "66.7%" << 2.0 / 3 << "20.0 ms" << 20.0 << "" << kR1 << true;
    QTest::newRow("three time-outs")
        << QList<int>{3} << QList<int>{int(PingResultModel::Timeout)} << 1 << 1 << "100%"
        << "100%" << 1.0 << "*" << -1.0 << ""
        << "no reply" << true;
    QTest::newRow("error is final at once")
        << QList<int>{0} << QList<int>{int(PingResultModel::Error)} << 1 << 1 << "100%"
        << "100%" << 1.0 << "*" << -1.0 << "Couldn't send: test"
        << "no reply" << false;
    QTest::newRow("unreachable answers with a note")
        << QList<int>{0} << QList<int>{int(PingResultModel::Unreachable)} << 1 << 0 << "0%"
        << "0%" << 0.0 << "20.0 ms" << 20.0 << "Destination host unreachable" << kR1 << false;
    QTest::newRow("a later answer clears the note")
        << QList<int>{0, 0}
        << QList<int>{int(PingResultModel::Refused), int(PingResultModel::Reply)} << 2 << 0 << "0%"
        << "0%" << 0.0 << "20.0 ms" << 20.0 << "" << kR1 << false;
    QTest::newRow("one round of three lost")
        << QList<int>{0, 3, 1}
        << QList<int>{int(PingResultModel::Reply), int(PingResultModel::Timeout),
                      int(PingResultModel::Reply)}
        << 3 << 1 << "33.3%"
        << "66.7%" << 4.0 / 6 << "20.0 ms" << 20.0 << "" << kR1 << true;
}

void TraceHopModelTest::attempts() {
    QFETCH(QList<int>, timeouts);
    QFETCH(QList<int>, finals);
    TraceHopModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setHopCount(1);
    for (int i = 0; i < finals.size(); ++i) {
        const Status status = Status(finals[i]);
        Sample final = outcome(i + 1, status);
        if (status == PingResultModel::Error) final.message = QStringLiteral("Couldn't send: test");
        if (status == PingResultModel::Unreachable)
            final.message = QStringLiteral("Destination host unreachable");
        if (status != PingResultModel::Timeout && status != PingResultModel::Error) {
            final.responder = kR1;
            final.rttMs = 20;
        }
        feedRound(model, 1, timeouts[i], final);
    }
    QTEST(role(model, 0, TraceHopModel::RoundsRole).toInt(), "rounds");
    QTEST(role(model, 0, TraceHopModel::LostRoundsRole).toInt(), "lostRounds");
    QTEST(role(model, 0, TraceHopModel::LossRole).toString(), "loss");
    QTEST(role(model, 0, TraceHopModel::ProbeLossRole).toString(), "probeLoss");
    QFETCH(double, probeLossShare);
    QVERIFY(qFuzzyCompare(role(model, 0, TraceHopModel::ProbeLossShareRole).toDouble() + 1,
                          probeLossShare + 1));
    QTEST(role(model, 0, TraceHopModel::LastRole).toString(), "last");
    QTEST(role(model, 0, TraceHopModel::LastMsRole).toDouble(), "lastMs");
    QTEST(role(model, 0, TraceHopModel::NoteRole).toString(), "note");
    QTEST(model.host(1), "host");
    QFETCH(bool, filterNote);
    QCOMPARE(role(model, 0, TraceHopModel::ProbeTipRole).toString().endsWith(kFilterNote),
             filterNote);
    // The series holds one sample per round, with the attempt it came on.
    PingResultModel* series = model.series(1);
    QCOMPARE(series->count(), finals.size());
    for (int i = 0; i < finals.size(); ++i)
        QCOMPARE(series->samples()[size_t(i)].attempt,
                 finals[i] == int(PingResultModel::Timeout) ? 3 : timeouts[i] + 1);
}

void TraceHopModelTest::outOfRangeOutcomesIgnored() {
    TraceHopModel model(nullptr);
    model.setHopCount(2);
    SignalLog log(&model);
    model.addOutcome(0, answer(1, 1, kR1), 1, false);
    model.addOutcome(65, answer(1, 1, kR1), 1, false); // past the highest TTL
    model.addOutcome(1, answer(1, 1, kR1), 0, false);
    model.addOutcome(1, answer(1, 1, kR1), 4, false);
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(role(model, 0, TraceHopModel::ProbeLossRole).toString(), QString());
    QCOMPARE(role(model, 0, TraceHopModel::ProbeTipRole).toString(), QString());
}

void TraceHopModelTest::respondersByCount() {
    TraceHopModel model(nullptr);
    model.setHopCount(1);
    int round = 0;
    for (int i = 0; i < 3; ++i) {
        model.addOutcome(1, answer(++round, 1, kR1), 1, false);
        model.addOutcome(1, answer(++round, 1, kR2), 1, false);
    }
    // A tie keeps the first to answer on top.
    QCOMPARE(model.host(1), kR1);
    QCOMPARE(model.addressText(0), kR1);
    QCOMPARE(role(model, 0, TraceHopModel::OtherRespondersRole).toInt(), 1);
    QCOMPARE(role(model, 0, TraceHopModel::RespondersRole).toString(),
             QStringLiteral("198.51.100.1 (3×)\n198.51.100.2 (3×)"));
    model.addOutcome(1, answer(++round, 1, kR2), 1, false);
    QCOMPARE(model.host(1), kR2);
    QCOMPARE(role(model, 0, TraceHopModel::HostRole).toString(), kR2);
    QCOMPARE(role(model, 0, TraceHopModel::RespondersRole).toString(),
             QStringLiteral("198.51.100.2 (4×)\n198.51.100.1 (3×)"));
    QCOMPARE(role(model, 0, TraceHopModel::AnsweredRole).toBool(), true);
}

void TraceHopModelTest::carriedLoss_data() {
    // Per hop: rounds lost of 10; -1 for a hop without rounds.
    QTest::addColumn<QList<int>>("lost");
    QTest::addColumn<QList<double>>("carried");
    QTest::newRow("a limiting router carries nothing")
        << QList<int>{5, 0, 2} << QList<double>{0, 0, 0.2};
    QTest::newRow("loss reaching the end") << QList<int>{5, 3, 2} << QList<double>{0.2, 0.2, 0.2};
    QTest::newRow("hop without rounds") << QList<int>{4, -1, 4} << QList<double>{0.4, 0, 0.4};
    QTest::newRow("nothing answered") << QList<int>{10, 10} << QList<double>{1, 1};
}

void TraceHopModelTest::carriedLoss() {
    QFETCH(QList<int>, lost);
    QFETCH(QList<double>, carried);
    TraceHopModel model(nullptr);
    model.setHopCount(int(lost.size()));
    for (int hop = 0; hop < lost.size(); ++hop) {
        if (lost[hop] < 0) continue;
        for (int round = 1; round <= 10; ++round) {
            model.addOutcome(hop + 1,
                             round <= lost[hop] ? outcome(round, PingResultModel::Error)
                                                : answer(round, 1, kR1),
                             1, false);
        }
    }
    for (int hop = 0; hop < lost.size(); ++hop)
        QCOMPARE(role(model, hop, TraceHopModel::CarriedLossRole).toDouble(), carried[hop]);
}

void TraceHopModelTest::scale_data() {
    QTest::addColumn<double>("worst");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    QTest::newRow("37.2") << 37.2 << 40.0 << "40 ms";
    QTest::newRow("0.42") << 0.42 << 0.5 << "0.5 ms";
    QTest::newRow("100") << 100.0 << 100.0 << "100 ms";
    QTest::newRow("101") << 101.0 << 200.0 << "200 ms";
    QTest::newRow("7.9") << 7.9 << 8.0 << "8 ms";
    QTest::newRow("8.1") << 8.1 << 10.0 << "10 ms";
    QTest::newRow("2.3") << 2.3 << 2.5 << "2.5 ms";
    QTest::newRow("1234") << 1234.0 << 2000.0 << "2,000 ms";
}

void TraceHopModelTest::scale() {
    QFETCH(double, worst);
    TraceHopModel model(nullptr);
    model.setHopCount(2);
    QSignalSpy changed(&model, &TraceHopModel::scaleChanged);
    // Silence and errors leave the scale alone.
    model.addOutcome(1, outcome(1, PingResultModel::Error), 1, false);
    QCOMPARE(model.scaleMs(), 0.0);
    QCOMPARE(model.scaleText(), QString());
    model.addOutcome(1, answer(2, worst / 2, kR1), 1, false);
    model.addOutcome(2, answer(2, worst, kR2), 1, false);
    QTEST(model.scaleMs(), "scale");
    QTEST(model.scaleText(), "text");
    QVERIFY(changed.count() >= 1 && changed.count() <= 2);
}

void TraceHopModelTest::shorterPathKeepsRowsBeyond() {
    TraceHopModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setHopCount(4);
    for (int ttl = 1; ttl <= 4; ++ttl)
        model.addOutcome(ttl, answer(1, 10.0 * ttl, QStringLiteral("198.51.100.%1").arg(ttl)), 1,
                         false);
    model.addOutcome(4, outcome(2, PingResultModel::Error), 1, false);
    QPointer<PingResultModel> fourth = model.series(4);
    QCOMPARE(model.scaleMs(), 40.0);

    // A stray answer at hop 2 ends the path there: rows 3 and 4 stay, beyond it.
    SignalLog log(&model);
    model.setHopCount(2);
    QCOMPARE(log.take(), QStringList({"data 2-3 []", "path", "data 0-3 [270]"}));
    QCOMPARE(model.count(), 4);
    QCOMPARE(model.pathLength(), 2);
    QCOMPARE(role(model, 1, TraceHopModel::BeyondPathRole).toBool(), false);
    QCOMPARE(role(model, 2, TraceHopModel::BeyondPathRole).toBool(), true);
    QCOMPARE(role(model, 3, TraceHopModel::BeyondPathRole).toBool(), true);
    QCOMPARE(model.series(4), fourth.data());
    QCOMPARE(role(model, 3, TraceHopModel::LossRole).toString(), QStringLiteral("50.0%"));
    // Loss past the end of the path is carried by none; the bars keep one scale.
    QCOMPARE(role(model, 3, TraceHopModel::CarriedLossRole).toDouble(), 0.0);
    QCOMPARE(model.scaleMs(), 40.0);
    QCOMPARE(model.cellText(3, 1),
             QStringLiteral("198.51.100.4: The probe failed (beyond the path)"));
    // Outcomes past the path are taken where they were probed (a probe under
    // way when the path's end became known); a TTL past the rows adds rows up
    // to it, beyond the path (below): the page tells every probe the export does.
    model.addOutcome(3, answer(2, 1, kR3), 1, false);
    QCOMPARE(model.series(3)->count(), 2);
    QCOMPARE(model.pathLength(), 2);

    // The path grows back hop by hop; each row comes back with its history.
    log.take();
    model.setHopCount(3);
    QCOMPARE(log.take(), QStringList({"data 2-2 []", "path", "data 0-3 [270]"}));
    model.setHopCount(5);
    QCOMPARE(log.take(),
             QStringList({"inserted 4-4", "data 3-3 []", "count", "path", "data 0-4 [270]"}));
    QCOMPARE(model.series(4), fourth.data());
    QCOMPARE(model.series(4)->count(), 2);
    QCOMPARE(role(model, 3, TraceHopModel::BeyondPathRole).toBool(), false);
    QCOMPARE(model.cellText(3, 1), QStringLiteral("198.51.100.4: The probe failed"));
    QCOMPARE(role(model, 4, TraceHopModel::RoundsRole).toInt(), 0);
    model.setHopCount(5);
    QCOMPARE(log.take(), QStringList());
    model.addOutcome(7, answer(2, 2, kR3), 1, false);
    QCOMPARE(model.count(), 7);
    QCOMPARE(model.pathLength(), 5);
    QCOMPARE(log.take().mid(0, 2), QStringList({"inserted 5-6", "count"}));
    QCOMPARE(role(model, 6, TraceHopModel::BeyondPathRole).toBool(), true);
    QCOMPARE(model.series(7)->count(), 1);
    QCOMPARE(role(model, 5, TraceHopModel::RoundsRole).toInt(), 0);
}

void TraceHopModelTest::lateAnswerTakesThePlaceOfItsTimeout() {
    TraceHopModel model(nullptr);
    model.setHopCount(2);
    // Round 1: three time-outs close the round as lost; the late answer to the
    // third takes its place.
    feedRound(model, 2, 3, silence(1));
    QCOMPARE(role(model, 1, TraceHopModel::LostRoundsRole).toInt(), 1);
    const Sample late = outcome(1, PingResultModel::Unreachable, 3000, kR2,
                                QStringLiteral("Destination host unreachable"));
    QSignalSpy reset(model.series(2), &QAbstractItemModel::modelReset);
    model.addOutcome(2, late, 3, false, true);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(role(model, 1, TraceHopModel::RoundsRole).toInt(), 1);
    QCOMPARE(role(model, 1, TraceHopModel::LostRoundsRole).toInt(), 0);
    QCOMPARE(role(model, 1, TraceHopModel::ProbeLossRole).toString(), QStringLiteral("66.7%"));
    QCOMPARE(role(model, 1, TraceHopModel::NoteRole).toString(),
             QStringLiteral("Destination host unreachable"));
    QCOMPARE(model.host(2), kR2);
    QCOMPARE(model.series(2)->samples().back().attempt, 3);

    // Round 2: a time-out on attempt 1 with its retry under way; the late
    // answer to attempt 1 is the round's outcome.
    model.addOutcome(2, silence(2), 1, true);
    model.addOutcome(2, outcome(2, PingResultModel::Unreachable, 3000, kR2), 1, false, true);
    QCOMPARE(role(model, 1, TraceHopModel::RoundsRole).toInt(), 2);
    QCOMPARE(role(model, 1, TraceHopModel::LostRoundsRole).toInt(), 0);
    QCOMPARE(role(model, 1, TraceHopModel::ProbeLossRole).toString(), QStringLiteral("50.0%"));
    QCOMPARE(role(model, 1, TraceHopModel::RespondersRole).toString(),
             QStringLiteral("198.51.100.2 (2×)"));
}

void TraceHopModelTest::namesReachEveryRowOfTheAddress() {
    TraceHopModel model(nullptr);
    model.setHopCount(3);
    model.addOutcome(1, answer(1, 1, kR1), 1, false);
    model.addOutcome(2, answer(1, 1, kR2), 1, false);
    model.addOutcome(3, answer(1, 1, kR1), 1, false);
    SignalLog log(&model);
    model.setName(kR1, QStringLiteral("gw.example"));
    QCOMPARE(log.take(), QStringList({"data 0-0 [258,261]", "data 2-2 [258,261]"}));
    QCOMPARE(model.host(1), QStringLiteral("gw.example [198.51.100.1]"));
    QCOMPARE(model.host(3), QStringLiteral("gw.example [198.51.100.1]"));
    QCOMPARE(model.host(2), kR2);
    QCOMPARE(model.addressText(0), kR1);
    // An empty name leaves the address alone.
    model.setName(kR2, QString());
    QCOMPARE(log.take(), QStringList({"data 1-1 [258,261]"}));
    QCOMPARE(model.describe(kR2), kR2);
    QCOMPARE(model.describe(QStringLiteral("192.0.2.7")), QStringLiteral("192.0.2.7"));
}

void TraceHopModelTest::texts() {
    TraceHopModel model(nullptr);
    model.setHopCount(3);
    model.addOutcome(1, answer(1, 0.456, kR1), 1, false);
    model.addOutcome(1, answer(2, 1.5, kR1), 1, false);
    model.addOutcome(1, answer(3, 1.2, kR2), 1, false);
    model.addOutcome(1,
                     outcome(4, PingResultModel::Unreachable, 2, kR1,
                             QStringLiteral("Destination host\r\nunreachable")),
                     1, false);
    model.addOutcome(2, silence(1), 1, true);
    model.setName(kR1, QStringLiteral("gw.example"));
    QCOMPARE(model.cellText(0, 1),
             QStringLiteral("gw.example [198.51.100.1]: Destination host\r\nunreachable +1"));
    QCOMPARE(model.rowText(0), QStringLiteral("1\tgw.example [198.51.100.1]: Destination host "
                                              "unreachable +1\t0%\t0%\t4\t2.00 ms\t1.29 ms\t"
                                              "0.456 ms\t2.00 ms"));
    QCOMPARE(model.rowText(1), QStringLiteral("2\t\t\t100%\t0\t\t\t\t"));
    QCOMPARE(model.columnText(0), QStringLiteral("1\n2\n3"));
    QCOMPARE(model.columnText(3), QStringLiteral("0%\n100%\n"));
    QCOMPARE(model.cellText(-1, 0), QString());
    QCOMPARE(model.cellText(3, 0), QString());
    QCOMPARE(model.cellText(0, 9), QString());
    QCOMPARE(model.rowText(3), QString());
    QCOMPARE(model.columnText(9), QString());
    QCOMPARE(model.columnText(-1), QString());
    QCOMPARE(model.addressText(1), QString());
    QCOMPARE(model.addressText(7), QString());
    QCOMPARE(role(model, 0, TraceHopModel::AverageMsRole).toDouble(), (0.456 + 1.5 + 1.2 + 2) / 4);
    QCOMPARE(role(model, 0, TraceHopModel::BestMsRole).toDouble(), 0.456);
    QCOMPARE(role(model, 0, TraceHopModel::WorstMsRole).toDouble(), 2.0);
    QCOMPARE(role(model, 1, TraceHopModel::AverageMsRole).toDouble(), -1.0);
    QCOMPARE(role(model, 1, TraceHopModel::AverageRole).toString(), QString());
    QCOMPARE(role(model, 1, TraceHopModel::LossShareRole).toDouble(), 0.0);
}

void TraceHopModelTest::probeTip() {
    TraceHopModel model(nullptr);
    model.setHopCount(2);
    model.addOutcome(2, silence(1), 1, true);
    QCOMPARE(role(model, 1, TraceHopModel::ProbeTipRole).toString(),
             QStringLiteral("Unanswered packets: 1 of 1 (including retries)") + kFilterNote);
    model.addOutcome(2, answer(1, 5, kR2), 2, false);
    for (int round = 2; round <= 22; ++round) {
        if (round % 7 == 0) {
            feedRound(model, 2, 3, silence(round));
        } else {
            feedRound(model, 2, round % 3, answer(round, 5, kR2));
        }
    }
    // Rounds 3..22: on the first attempt 5 and 6 minus the silent ones...
    int retries = 0, first = 0, second = 0, third = 0, none = 0;
    for (int round = 3; round <= 22; ++round) {
        if (round % 7 == 0) {
            retries += 2;
            ++none;
        } else {
            retries += round % 3;
            (round % 3 == 0 ? first : round % 3 == 1 ? second : third)++;
        }
    }
    const auto* hop = model.hop(2);
    QCOMPARE(role(model, 1, TraceHopModel::ProbeTipRole).toString(),
             QStringLiteral("Unanswered packets: %1 of %2 (including retries)\n\nRecent rounds: 20 "
                            "· Retries: %3\nFirst attempt: %4\nSecond attempt: %5\nThird attempt: "
                            "%6\nNo reply: %7")
                     .arg(hop->unansweredAttempts)
                     .arg(hop->attempts)
                     .arg(retries)
                     .arg(first)
                     .arg(second)
                     .arg(third)
                     .arg(none) +
                 kFilterNote);

    // Without any time-out there is no router note.
    model.addOutcome(1, outcome(1, PingResultModel::Error), 1, false);
    QCOMPARE(role(model, 0, TraceHopModel::ProbeTipRole).toString(),
             QStringLiteral("Unanswered packets: 1 of 1 (including retries)\n\nRecent rounds: 1 · "
                            "Retries: 0\nFirst attempt: 0\nSecond attempt: 0\nThird attempt: 0\nNo "
                            "reply: 1"));
}

void TraceHopModelTest::clearDropsSeriesAndNames() {
    TraceHopModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setHopCount(2);
    model.addOutcome(2, answer(1, 30, kR2), 1, false);
    model.setName(kR2, QStringLiteral("far.example"));
    QPointer<PingResultModel> series = model.series(2);
    SignalLog log(&model);
    model.clear();
    QCOMPARE(log.take(), QStringList({"reset", "count", "path", "scale"}));
    QVERIFY(series.isNull());
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.pathLength(), 0);
    QCOMPARE(model.describe(kR2), kR2);
    // Names alone are cleared too.
    model.setName(kR1, QStringLiteral("near.example"));
    model.clear();
    QCOMPARE(log.take(), QStringList({"reset"}));
    QCOMPARE(model.describe(kR1), kR1);
}

QTEST_GUILESS_MAIN(TraceHopModelTest)
#include "trace_hop_model_test.moc"
