// The shared export texts: one-line cells, CSV fields and records, ISO times,
// UTC offsets, time spans and the aligned text table with its joined rows and columns.
#include "app/core/export_text.h"

#include <QTest>
#include <QTimeZone>

using namespace corvane::app;

namespace {

// A result model as the templates see it: rows of cell texts.
struct TableModel {
    QList<QStringList> rows;
    int rowCount() const { return int(rows.size()); }
    QString cellText(int row, int column) const {
        return column < rows[row].size() ? rows[row][column] : QString();
    }
};

} // namespace

class ExportTextTest : public QObject {
    Q_OBJECT

private slots:
    void singleLine_data();
    void singleLine();
    void csvField_data();
    void csvField();
    void csvLine();
    void isoWithOffset_data();
    void isoWithOffset();
    void utcOffsetText_data();
    void utcOffsetText();
    void timeSpanText_data();
    void timeSpanText();
    void textTable_data();
    void textTable();
    void joinedRowAndColumn();
};

void ExportTextTest::singleLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "a  b "
                           << "a  b ";
    QTest::newRow("CR LF CR LF") << "a\r\n\r\nb"
                                 << "a  b";
    QTest::newRow("LF CR is no pair") << "a\n\rb"
                                      << "a  b";
    QTest::newRow("CR CR LF") << "a\r\r\nb"
                              << "a  b";
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    QTest::newRow("lone CR and LF") << "\ra\n"
                                    << " a ";
    QTest::newRow("empty") << ""
                           << "";
}

void ExportTextTest::singleLine() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(corvane::app::singleLine(text), expected);
}

void ExportTextTest::csvField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "abc"
                           << "abc";
    QTest::newRow("spaces and tab stay bare") << " a\tb "
                                              << " a\tb ";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("one quote") << "a\"b"
                               << "\"a\"\"b\"";
    QTest::newRow("only a quote") << "\""
                                  << "\"\"\"\"";
    QTest::newRow("LF") << "a\nb"
                        << "\"a\nb\"";
    QTest::newRow("CR") << "a\rb"
                        << "\"a\rb\"";
}

void ExportTextTest::csvField() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(corvane::app::csvField(text), expected);
}

void ExportTextTest::csvLine() {
    QCOMPARE(corvane::app::csvLine({}), "\r\n");
    QCOMPARE(corvane::app::csvLine({QString()}), "\r\n");
    QCOMPARE(corvane::app::csvLine({"a", QString(), "b,c", "say \"hi\"", "x\ny"}),
             "a,,\"b,c\",\"say \"\"hi\"\"\",\"x\ny\"\r\n");
}

void ExportTextTest::isoWithOffset_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");
    const QDate day(2024, 3, 30);
    const QTime at(9, 5, 7, 40);
    QTest::newRow("UTC") << QDateTime(day, at, QTimeZone::utc()) << "2024-03-30T09:05:07.040Z";
    QTest::newRow("zero offset") << QDateTime(day, at, QTimeZone(0)) << "2024-03-30T09:05:07.040Z";
    QTest::newRow("+5:45") << QDateTime(day, at, QTimeZone(20700))
                           << "2024-03-30T09:05:07.040+05:45";
    QTest::newRow("-3:30") << QDateTime(day, at, QTimeZone(-12600))
                           << "2024-03-30T09:05:07.040-03:30";
    QTest::newRow("+14") << QDateTime(day, at, QTimeZone(50400)) << "2024-03-30T09:05:07.040+14:00";
    QTest::newRow("-30 s keeps its sign")
        << QDateTime(day, at, QTimeZone(-30)) << "2024-03-30T09:05:07.040-00:00";
    QTest::newRow("seconds dropped")
        << QDateTime(day, at, QTimeZone(3659)) << "2024-03-30T09:05:07.040+01:00";
    const QTimeZone berlin("Europe/Berlin");
    if (berlin.isValid()) {
        QTest::newRow("zone in summer")
            << QDateTime(QDate(2024, 7, 1), at, berlin) << "2024-07-01T09:05:07.040+02:00";
    }
}

void ExportTextTest::isoWithOffset() {
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);
    QCOMPARE(corvane::app::isoWithOffset(time), expected);
    // Exports that write Qt's own ISO form at the time's offset give the same text.
    QCOMPARE(time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs), expected);
}

void ExportTextTest::utcOffsetText_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0 << "UTC";
    QTest::newRow("+30 s keeps its sign") << 30 << "UTC+00:00";
    QTest::newRow("-30 s keeps its sign") << -30 << "UTC-00:00";
    QTest::newRow("+1 h") << 3600 << "UTC+01:00";
    QTest::newRow("+5:30") << 19800 << "UTC+05:30";
    QTest::newRow("+5:45") << 20700 << "UTC+05:45";
    QTest::newRow("-3:30") << -12600 << "UTC-03:30";
    QTest::newRow("seconds dropped") << 3659 << "UTC+01:00";
    QTest::newRow("+14") << 50400 << "UTC+14:00";
    QTest::newRow("lowest 32-bit") << int(INT32_MIN) << "UTC-596523:14";
}

void ExportTextTest::utcOffsetText() {
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QCOMPARE(corvane::app::utcOffsetText(offset), expected);
}

void ExportTextTest::timeSpanText_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("expected");
    const QTimeZone plus2(7200);
    const QTimeZone plus1(3600);
    const QDate day(2024, 3, 30);
    QTest::newRow("both ends the same")
        << QDateTime(day, QTime(9, 5, 7), plus2) << QDateTime(day, QTime(9, 5, 7, 400), plus2)
        << "2024-03-30 09:05:07 UTC+02:00";
    QTest::newRow("within one day")
        << QDateTime(day, QTime(9, 5, 7), plus2) << QDateTime(day, QTime(10, 0, 0), plus2)
        << "2024-03-30 09:05:07 \u2013 10:00:00 UTC+02:00";
    QTest::newRow("across midnight") << QDateTime(day, QTime(23, 59, 0), plus2)
                                     << QDateTime(day.addDays(1), QTime(0, 1, 0), plus2)
                                     << "2024-03-30 23:59:00 \u2013 2024-03-31 00:01:00 UTC+02:00";
    QTest::newRow("offset changes")
        << QDateTime(day, QTime(1, 30, 0), plus1) << QDateTime(day, QTime(3, 30, 0), plus2)
        << "2024-03-30 01:30:00 UTC+01:00 \u2013 2024-03-30 03:30:00 "
           "UTC+02:00";
    QTest::newRow("end before start") << QDateTime(day, QTime(12, 0, 0), QTimeZone::utc())
                                      << QDateTime(day, QTime(11, 0, 0), QTimeZone::utc())
                                      << "2024-03-30 12:00:00 \u2013 11:00:00 UTC";
    // Europe/Berlin leaves summer time on 2024-10-27 at 03:00 (back to 02:00).
    const QTimeZone berlin("Europe/Berlin");
    if (berlin.isValid()) {
        QTest::newRow("zone across its change")
            << QDateTime(QDate(2024, 10, 27), QTime(1, 0, 0), berlin)
            << QDateTime(QDate(2024, 10, 27), QTime(4, 0, 0), berlin)
            << "2024-10-27 01:00:00 UTC+02:00 \u2013 2024-10-27 04:00:00 UTC+01:00";
    }
}

void ExportTextTest::timeSpanText() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, expected);
    QCOMPARE(corvane::app::timeSpanText(start, end), expected);
}

void ExportTextTest::textTable_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heads");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no rows, not even the title") << "Ping"
                                                 << "#|RTT" << QList<QStringList>{} << "";
    QTest::newRow("columns padded to widest plus 2")
        << "Ping"
        << "#|Time|RTT"
        << QList<QStringList>{{"1", "12:00:00", "1.2 ms"}, {"10", "12:00:01", "15 ms"}}
        << "Ping\n"
           "#   Time      RTT\n"
           "1   12:00:00  1.2 ms\n"
           "10  12:00:01  15 ms\n";
    QTest::newRow("trailing empty cells dropped, empty row bare")
        << "T"
        << "a|b|c" << QList<QStringList>{{"x", "", ""}, {"", "", ""}, {"", "y", ""}}
        << "T\n"
           "a  b  c\n"
           "x\n"
           "\n"
           "   y\n";
    QTest::newRow("empty title starts with LF") << ""
                                                << "h" << QList<QStringList>{{"v"}} << "\nh\nv\n";
    QTest::newRow("line break in a cell")
        << "T"
        << "a|b" << QList<QStringList>{{"x\r\ny", "z"}} << "T\na    b\nx y  z\n";
    QTest::newRow("empty head keeps its column")
        << "T"
        << "a||c" << QList<QStringList>{{"1", "2", "3"}} << "T\na     c\n1  2  3\n";
}

void ExportTextTest::textTable() {
    QFETCH(QString, title);
    QFETCH(QString, heads);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, expected);
    QCOMPARE(corvane::app::textTable(TableModel{rows}, title, heads), expected);
}

void ExportTextTest::joinedRowAndColumn() {
    const TableModel model{{{"a", "b\tc", ""}, {"d", "e\nf", "g"}}};
    QCOMPARE(joinedRowText(model, 0, 3), QString("a\tb c\t"));
    QCOMPARE(joinedRowText(model, 1, 3), QString("d\te f\tg"));
    QCOMPARE(joinedRowText(model, 2, 3), QString());
    QCOMPARE(joinedRowText(model, -1, 3), QString());
    QCOMPARE(joinedColumnText(model, 1, 3), QString("b c\ne f"));
    QCOMPARE(joinedColumnText(model, 2, 3), QString("\ng"));
    QCOMPARE(joinedColumnText(model, 3, 3), QString());
    QCOMPARE(joinedColumnText(model, -1, 3), QString());
    QCOMPARE(joinedColumnText(TableModel{}, 0, 3), QString());
}

QTEST_APPLESS_MAIN(ExportTextTest)
#include "export_text_test.moc"
