// The DNS record model: rows from answers (duplicates, section order), alias
// chains, section headings, the copy texts, and changes under the model tester.

#include "app/dns/dns_record_model.h"
#include "proto/dns_message.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using corvane::app::DnsRecordModel;
using corvane::proto::DnsClass;
using corvane::proto::DnsMessage;
using corvane::proto::DnsName;
using corvane::proto::DnsRecord;
using corvane::proto::DnsType;
using Record = DnsRecordModel::Record;

namespace {

DnsRecord rr(const char* owner, DnsType type, const char* text, uint32_t ttl = 300,
             bool malformed = false) {
    DnsRecord r;
    r.name = *DnsName::fromText(owner);
    r.type = type;
    r.dnsClass = DnsClass::IN;
    r.ttl = ttl;
    r.setText(text, malformed);
    return r;
}

DnsMessage answers(std::vector<DnsRecord> records) {
    DnsMessage m;
    m.qr = true;
    m.answers = std::move(records);
    // Authority records are never listed.
    m.authorities.push_back(rr("example.", DnsType::SOA, "ns. host. 1 2 3 4 5"));
    return m;
}

QStringList shape(const std::vector<Record>& rows) {
    QStringList list;
    for (const Record& r : rows)
        list << QStringLiteral("%1 %2 %3%4")
                    .arg(r.name, r.typeName, r.value, r.zone.isEmpty() ? QString() : " @" + r.zone);
    return list;
}

Record row(DnsType type, const QString& name, const QString& value, bool malformed = false,
           const QString& zone = {}) {
    Record r;
    r.type = type;
    r.name = name;
    r.ttl = 60;
    r.dnsClass = QStringLiteral("IN");
    r.typeName = QString::fromStdString(corvane::proto::dnsTypeName(type));
    r.value = value;
    r.malformed = malformed;
    r.zone = zone;
    return r;
}

} // namespace

class DnsRecordModelTest : public QObject {
    Q_OBJECT

private slots:
    void byTypeOrderAndDuplicates();
    void zonesSortAfterTheName();
    void gatheringKeepsToItsBudget_data();
    void gatheringKeepsToItsBudget();
    void aliasChain_data();
    void aliasChain();
    void sectionsAndRoles();
    void copyTexts();
    void changesKeepRows();
    void shownValues_data();
    void shownValues();
};

void DnsRecordModelTest::byTypeOrderAndDuplicates() {
    QVERIFY(DnsRecordModel::byType({}, {DnsType::A}).empty());
    const DnsMessage empty = answers({});
    QVERIFY(DnsRecordModel::byType({{&empty, {}}}, {DnsType::A}).empty());

    const DnsMessage first = answers({rr("www.example.", DnsType::A, "192.0.2.1"),
                                      rr("www.example.", DnsType::RRSIG, "A 13 2 300 ..."),
                                      rr("www.example.", DnsType::CNAME, "web.example."),
                                      rr("WWW.Example.", DnsType::A, "192.0.2.1", 30),
                                      rr("www.example.", DnsType::DNAME, "other.")});
    const DnsMessage second = answers({rr("www.example.", DnsType::A, "192.0.2.1"),
                                       rr("www.example.", DnsType::MX, "10 mx.example."),
                                       rr("www.example.", DnsType::CNAME, "web.example.")});
    const auto rows =
        DnsRecordModel::byType({{&first, {}}, {&second, QStringLiteral("example.")}},
                               {DnsType::A, DnsType::AAAA, DnsType::CNAME, DnsType::MX});
    // CNAME, DNAME, then asked order, then unasked types by number; the first
    // copy of a record wins, with its own letter case, answer and zone.
    QCOMPARE(shape(rows),
             (QStringList{"www.example. CNAME web.example.", "www.example. DNAME other.",
                          "www.example. A 192.0.2.1", "www.example. MX 10 mx.example. @example.",
                          "www.example. RRSIG A 13 2 300 ..."}));
    QCOMPARE(rows[2].ttl, 300u);
    QCOMPARE(rows[0].dnsClass, QStringLiteral("IN"));

    // Differing only in case: one row, the first spelling kept.
    const DnsMessage mixed = answers({rr("Mail.Example.", DnsType::A, "192.0.2.9"),
                                      rr("mail.example.", DnsType::A, "192.0.2.9")});
    const auto one = DnsRecordModel::byType({{&mixed, {}}}, {DnsType::A});
    QCOMPARE(shape(one), QStringList{"Mail.Example. A 192.0.2.9"});
}

void DnsRecordModelTest::zonesSortAfterTheName() {
    const DnsMessage zoneB = answers({rr("b.", DnsType::NS, "ns.b.")});
    const DnsMessage zoneA = answers({rr("a.", DnsType::NS, "ns.a.")});
    const DnsMessage own = answers({rr("x.a.", DnsType::NS, "ns.x.a.")});
    const auto rows = DnsRecordModel::byType(
        {{&zoneB, QStringLiteral("b.")}, {&zoneA, QStringLiteral("a.")}, {&own, {}}},
        {DnsType::NS});
    QCOMPARE(shape(rows), (QStringList{"x.a. NS ns.x.a.", "a. NS ns.a. @a.", "b. NS ns.b. @b."}));
}

void DnsRecordModelTest::gatheringKeepsToItsBudget_data() {
    QTest::addColumn<size_t>("budget");
    QTest::addColumn<QString>("only");
    QTest::newRow("1 a step") << size_t(1) << QString();
    QTest::newRow("7 a step") << size_t(7) << QString();
    QTest::newRow("100 a step") << size_t(100) << QString();
    QTest::newRow("100 a step, MX only") << size_t(100) << QStringLiteral("MX");
    QTest::newRow("unlimited") << SIZE_MAX << QString();
}

// A gathering copies no more rows a step than it looks at, whatever the
// slices, and ends as the whole gathered at once, with counts of every type.
void DnsRecordModelTest::gatheringKeepsToItsBudget() {
    QFETCH(size_t, budget);
    QFETCH(QString, only);
    std::vector<DnsRecord> a, mx;
    for (int i = 0; i < 300; ++i)
        a.push_back(
            rr("big.example.", DnsType::A, qPrintable(QStringLiteral("192.0.2.%1").arg(i % 250))));
    for (int i = 0; i < 200; ++i)
        mx.push_back(
            rr("big.example.", DnsType::MX, qPrintable(QStringLiteral("%1 mx.example.").arg(i))));
    mx.push_back(rr("big.example.", DnsType::CNAME, "web.example."));
    const DnsMessage first = answers(a), second = answers(mx);
    const auto firstRows = DnsRecordModel::answerRows(first, {});
    const auto secondRows = DnsRecordModel::answerRows(second, QStringLiteral("example."));
    const std::vector<DnsType> asked{DnsType::MX, DnsType::A};
    const auto whole = DnsRecordModel::gatheredByType({&firstRows, &secondRows}, asked);
    QCOMPARE(whole.size(), size_t(250 + 200 + 1));

    const auto filter =
        only.isEmpty() ? std::nullopt : corvane::proto::parseDnsType(only.toStdString());
    DnsRecordModel::Gathering gathering({&firstRows, &secondRows}, asked, filter);
    size_t steps = 0;
    for (bool done = false; !done; ++steps) {
        QVERIFY(steps < 10000);
        size_t left = budget;
        done = gathering.step(left);
    }
    // 501 rows looked at, then 451 kept put in order (one step) and copied.
    if (budget != SIZE_MAX)
        QVERIFY2(steps >= (501 + 451) / budget, qPrintable(QString::number(steps)));
    else
        QCOMPARE(steps, size_t(1));
    std::vector<Record> expected;
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected),
                 [&](const Record& r) { return !filter || r.type == *filter; });
    QVERIFY(gathering.takeRows() == expected);
    QCOMPARE(gathering.keptCount(), whole.size());
    QStringList counts;
    for (const auto& t : gathering.typeCounts())
        counts << QStringLiteral("%1 %2").arg(t.typeName).arg(t.count);
    QCOMPARE(counts, (QStringList{"CNAME 1", "MX 200", "A 250"}));
    QCOMPARE(shape(gathering.takeAliases()),
             QStringList{"big.example. CNAME web.example. @example."});
}

void DnsRecordModelTest::aliasChain_data() {
    QTest::addColumn<QStringList>("cnames"); // "owner>target" pairs
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("no rows") << QStringList{} << QStringList{"a.example."};
    QTest::newRow("one alias") << QStringList{"a.example.>b.example."}
                               << QStringList{"a.example.", "b.example."};
    QTest::newRow("two links, case ignored")
        << QStringList{"B.example.>c.example.", "a.example.>b.example."}
        << QStringList{"a.example.", "b.example.", "c.example."};
    QTest::newRow("loop ends at the repeat")
        << QStringList{"a.example.>b.example.", "b.example.>A.example."}
        << QStringList{"a.example.", "b.example.", "A.example."};
    QTest::newRow("self loop") << QStringList{"a.example.>a.example."}
                               << QStringList{"a.example.", "a.example."};
    QTest::newRow("unparsable target ends it")
        << QStringList{"a.example.>b..example."} << QStringList{"a.example."};
    QTest::newRow("unparsable owner passed over")
        << QStringList{"a..example.>x.", "a.example.>b.example."}
        << QStringList{"a.example.", "b.example."};
}

void DnsRecordModelTest::aliasChain() {
    QFETCH(QStringList, cnames);
    QFETCH(QStringList, chain);
    std::vector<Record> rows{row(DnsType::A, "a.example.", "192.0.2.1")};
    for (const QString& pair : cnames) {
        const QStringList parts = pair.split('>');
        rows.push_back(row(DnsType::CNAME, parts[0], parts[1]));
    }
    QCOMPARE(DnsRecordModel::aliasChain(rows, *DnsName::fromText("a.example")), chain);
}

void DnsRecordModelTest::sectionsAndRoles() {
    DnsRecordModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(
        {row(DnsType::A, "x.", "192.0.2.1"), row(DnsType::A, "x.", "192.0.2.2"),
         row(DnsType::A, "x.", "192.0.2.3"), row(DnsType::NS, "z.", "ns1.z.", false, "z."),
         row(DnsType::NS, "z.", "ns2.z.", false, "z."), row(DnsType::A, "x.", "bad", true)});
    const auto roles = model.roleNames();
    QCOMPARE(roles.value(257), QByteArray("section"));
    QCOMPARE(roles.value(263), QByteArray("malformed"));
    auto at = [&](int r, int role) { return model.data(model.index(r), role); };
    QCOMPARE(at(0, DnsRecordModel::SectionRole).toString(), QStringLiteral("A (4)"));
    QCOMPARE(at(2, DnsRecordModel::SectionRole).toString(), QStringLiteral("A (4)"));
    QCOMPARE(at(3, DnsRecordModel::SectionRole).toString(),
             QStringLiteral("NS of the zone z. (2)"));
    QCOMPARE(at(1, Qt::DisplayRole).toString(), QStringLiteral("x."));
    QCOMPARE(at(1, DnsRecordModel::TtlRole), QVariant(60u));
    QCOMPARE(at(3, DnsRecordModel::TypeRole).toString(), QStringLiteral("NS"));
    QCOMPARE(at(3, DnsRecordModel::ValueRole).toString(), QStringLiteral("ns1.z."));
    QCOMPARE(at(5, DnsRecordModel::MalformedRole), QVariant(true));
    QVERIFY(!at(0, Qt::DecorationRole).isValid());
    QVERIFY(!model.data(model.index(6), DnsRecordModel::NameRole).isValid());
    QCOMPARE(model.rowCount(model.index(0)), 0);
}

void DnsRecordModelTest::copyTexts() {
    DnsRecordModel model;
    model.setRecords({row(DnsType::AAAA, "x.", "2001:db8::1"), row(DnsType::A, "x.", "bad", true),
                      row(DnsType::MX, "x.", "10 mx."), row(DnsType::TXT, "x.", "\"a\tb\nc\"")});
    QCOMPARE(model.recordText(0), QStringLiteral("x.\t60\tIN\tAAAA\t2001:db8::1"));
    QCOMPARE(model.recordText(3), QStringLiteral("x.\t60\tIN\tTXT\t\"a\tb\nc\""));
    QCOMPARE(model.rowText(3), QStringLiteral("x.\t60\tIN\tTXT\t\"a b c\""));
    QCOMPARE(model.dataText(2), QStringLiteral("10 mx."));
    QCOMPARE(model.cellText(1, 1), QStringLiteral("60"));
    QCOMPARE(model.columnText(3), QStringLiteral("AAAA\nA\nMX\nTXT"));
    QCOMPARE(model.addressText(0), QStringLiteral("2001:db8::1"));
    QCOMPARE(model.addressText(1), QString()); // malformed A
    QCOMPARE(model.addressText(2), QString()); // MX
    for (const QString& text :
         {model.cellText(0, 5), model.columnText(-1), model.columnText(5), model.recordText(4),
          model.recordText(-1), model.dataText(4), model.rowText(4), model.addressText(-1)})
        QCOMPARE(text, QString());
}

// What the model says of a change, in order: rows removed and inserted,
// headings changed, a reset, the count.
QStringList changesOf(DnsRecordModel& model, std::vector<Record> rows) {
    QStringList log;
    QObject guard;
    auto span = [](const QModelIndex&, int first, int last) {
        return QStringLiteral("%1-%2").arg(first).arg(last);
    };
    QObject::connect(
        &model, &QAbstractItemModel::rowsRemoved, &guard,
        [&](const QModelIndex& p, int f, int l) { log << "removed " + span(p, f, l); });
    QObject::connect(
        &model, &QAbstractItemModel::rowsInserted, &guard,
        [&](const QModelIndex& p, int f, int l) { log << "inserted " + span(p, f, l); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &guard,
                     [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         QVERIFY(roles == QList<int>{DnsRecordModel::SectionRole});
                         log << QStringLiteral("headings %1-%2").arg(from.row()).arg(to.row());
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &guard, [&] { log << "reset"; });
    QObject::connect(&model, &DnsRecordModel::countChanged, &guard, [&] { log << "count"; });
    model.setRecords(std::move(rows));
    return log;
}

// Later answers change only what they bring: the rows that stay keep their
// place (so the list keeps its rows and where it is), and a section that grows
// has its rows' headings say the new count.
void DnsRecordModelTest::changesKeepRows() {
    DnsRecordModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Record a1 = row(DnsType::A, "x.", "192.0.2.1");
    const Record a2 = row(DnsType::A, "x.", "192.0.2.2");
    const Record ns = row(DnsType::NS, "x.", "ns.x.");
    const Record mx = row(DnsType::MX, "x.", "10 mx.x.");
    QSignalSpy counts(&model, &DnsRecordModel::countChanged);
    model.clear(); // empty already: nothing
    QCOMPARE(counts.size(), 0);
    QCOMPARE(changesOf(model, {a1, mx}), (QStringList{"inserted 0-1", "count"}));
    QCOMPARE(changesOf(model, {a1, mx}), QStringList{});
    QCOMPARE(changesOf(model, {a1, a2, mx}),
             (QStringList{"inserted 1-1", "headings 0-0", "count"}));
    QCOMPARE(model.data(model.index(0), DnsRecordModel::SectionRole).toString(),
             QStringLiteral("A (2)"));
    QCOMPARE(changesOf(model, {a1, a2, ns, mx}), (QStringList{"inserted 2-2", "count"}));
    // The same count with other data: the row is replaced, the count stays.
    Record other = ns;
    other.value = QStringLiteral("ns2.x.");
    QCOMPARE(changesOf(model, {a1, a2, other, mx}), (QStringList{"removed 2-2", "inserted 2-2"}));
    QCOMPARE(model.cellText(2, 4), QStringLiteral("ns2.x."));
    QCOMPARE(changesOf(model, {a2, other, mx}),
             (QStringList{"removed 0-0", "headings 0-0", "count"}));
    QCOMPARE(model.data(model.index(0), DnsRecordModel::SectionRole).toString(),
             QStringLiteral("A (1)"));
    QCOMPARE(changesOf(model, {}), (QStringList{"removed 0-2", "count"}));
    QCOMPARE(model.count(), 0);
}

void DnsRecordModelTest::shownValues_data() {
    const int limit = DnsRecordModel::kShownValueLimit;
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    const QString full(limit, QLatin1Char('a'));
    QTest::newRow("short") << QStringLiteral("\"v=spf1 -all\"")
                           << QStringLiteral("\"v=spf1 -all\"");
    QTest::newRow("at the limit") << full << full;
    QTest::newRow("one over") << full + "b" << full + QChar(0x2026);
    QTest::newRow("64 KiB") << QString(65536, QLatin1Char('c'))
                            << QString(limit, QLatin1Char('c')) + QChar(0x2026);
    // A pair across the cut stays whole, on the far side of it.
    const QString pair = QStringLiteral("\U0001F600");
    QTest::newRow("surrogate pair across the cut")
        << full.left(limit - 1) + pair + "d" << full.left(limit - 1) + QChar(0x2026);
}

// The list's rows show a record's data cut short; the copies keep it whole.
void DnsRecordModelTest::shownValues() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    DnsRecordModel model;
    model.setRecords({row(DnsType::TXT, "x.", value)});
    QCOMPARE(model.data(model.index(0), DnsRecordModel::ShownValueRole).toString(), shown);
    QCOMPARE(model.roleNames().value(DnsRecordModel::ShownValueRole), QByteArray("shownValue"));
    QCOMPARE(model.data(model.index(0), DnsRecordModel::ValueRole).toString(), value);
    QCOMPARE(model.dataText(0), value);
    QCOMPARE(model.cellText(0, 4), value);
}

QTEST_GUILESS_MAIN(DnsRecordModelTest)
#include "dns_record_model_test.moc"
