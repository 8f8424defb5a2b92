// Column geometry: fitting in automatic mode, normalising input, and the
// user's widths in manual mode.
#include "app/core/table_columns.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using corvane::app::TableColumns;
using Widths = QList<qreal>;

class TableColumnsTest : public QObject {
    Q_OBJECT

private slots:
    void freshObjectIsEmpty() {
        TableColumns columns;
        QCOMPARE(columns.widths(), Widths{});
        QCOMPARE(columns.contentWidth(), 0.0);
        QCOMPARE(columns.visibleColumnCount(), 0);
    }

    void fitting_data() {
        QTest::addColumn<Widths>("initial");
        QTest::addColumn<Widths>("minimum");
        QTest::addColumn<double>("available");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<Widths>("expected");
        QTest::newRow("shrink in proportion to slack")
            << Widths{100, 200} << Widths{50, 50} << 180.0 << 0 << -1 << Widths{70, 110};
        QTest::newRow("stops at minimums")
            << Widths{100, 200} << Widths{50, 50} << 50.0 << 0 << -1 << Widths{50, 50};
        QTest::newRow("no available width yet")
            << Widths{100, 200, 30} << Widths{50, 60} << 0.0 << 0 << -1 << Widths{50, 60, 1};
        QTest::newRow("stretch column takes spare")
            << Widths{100, 200} << Widths{} << 500.0 << 1 << -1 << Widths{100, 400};
        QTest::newRow("no valid stretch column: first grows")
            << Widths{100, 200} << Widths{} << 500.0 << 7 << -1 << Widths{300, 200};
        QTest::newRow("stretch column capped, rest to the next")
            << Widths{4000, 100} << Widths{} << 4300.0 << 0 << -1 << Widths{4096, 204};
        QTest::newRow("hidden column neither shrinks nor grows")
            << Widths{100, 200, 300} << Widths{50, 50, 50} << 180.0 << 0 << 2 << Widths{70, 110, 0};
        QTest::newRow("hidden stretch column")
            << Widths{100, 200} << Widths{} << 500.0 << 1 << 1 << Widths{500, 0};
        QTest::newRow("hidden index past the end hides nothing")
            << Widths{100, 200} << Widths{} << 300.0 << 0 << 5 << Widths{100, 200};
    }
    void fitting() {
        QFETCH(Widths, initial);
        QFETCH(Widths, minimum);
        QFETCH(double, available);
        QFETCH(int, stretch);
        QFETCH(int, hidden);
        QFETCH(Widths, expected);
        TableColumns columns;
        columns.setMinimumWidths(minimum);
        columns.setStretchColumn(stretch);
        columns.setHiddenColumn(hidden);
        columns.setAvailableWidth(available);
        columns.setInitialWidths(initial);
        QCOMPARE(columns.widths(), expected);
        double sum = 0;
        for (double w : expected)
            sum += w;
        QCOMPARE(columns.contentWidth(), sum);
    }

    void normalisesGivenWidths() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        TableColumns columns;
        columns.setInitialWidths({0, -3, nan, 5000, 10.5, -0.5});
        QCOMPARE(columns.initialWidths(), (Widths{1, 1, 1, 4096, 11, 1}));
        QSignalSpy config(&columns, &TableColumns::configurationChanged);
        QSignalSpy widths(&columns, &TableColumns::widthsChanged);
        columns.setInitialWidths({0.7, 1, 1, 9999, 11.2, 1});
        columns.setAvailableWidth(0.4);
        columns.setAvailableWidth(nan);
        columns.setStretchColumn(0);
        columns.setHiddenColumn(-7);
        QCOMPARE(config.count(), 0);
        QCOMPARE(widths.count(), 0);
    }

    void hiddenColumnChangesVisibleCount() {
        TableColumns columns;
        QSignalSpy visible(&columns, &TableColumns::visibleColumnCountChanged);
        columns.setInitialWidths({10, 20, 30});
        QCOMPARE(columns.visibleColumnCount(), 3);
        columns.setHiddenColumn(1);
        QCOMPARE(columns.visibleColumnCount(), 2);
        columns.setHiddenColumn(9);
        QCOMPARE(columns.visibleColumnCount(), 3);
        QCOMPARE(visible.count(), 3);
    }

    void manualModeKeepsUserWidths() {
        TableColumns columns;
        columns.setInitialWidths({100, 200});
        columns.setMinimumWidths({50, 50});
        columns.setAvailableWidth(180);
        QSignalSpy config(&columns, &TableColumns::configurationChanged);
        columns.resizeColumn(0, 120.4);
        QCOMPARE(columns.widths(), (Widths{120, 110}));
        QCOMPARE(config.count(), 0);
        columns.setAvailableWidth(1000);
        QCOMPARE(columns.widths(), (Widths{120, 110}));
        columns.resizeColumn(1, 10);
        columns.resizeColumn(0, 9000);
        QCOMPARE(columns.widths(), (Widths{4096, 50}));
        columns.resetColumn(0);
        QCOMPARE(columns.widths(), (Widths{100, 50}));
        columns.reset();
        QCOMPARE(columns.widths(), (Widths{800, 200}));
    }

    void ignoredUserInputStaysAutomatic() {
        TableColumns columns;
        columns.setInitialWidths({100, 200});
        columns.resizeColumn(0, std::numeric_limits<double>::quiet_NaN());
        columns.resizeColumn(2, 50);
        columns.resetColumn(-1);
        columns.setAvailableWidth(600);
        QCOMPARE(columns.widths(), (Widths{400, 200}));
    }

    void hiddenColumnInManualMode() {
        TableColumns columns;
        columns.setInitialWidths({100, 200, 300});
        columns.setAvailableWidth(600);
        columns.setHiddenColumn(2);
        columns.resizeColumn(0, 80);
        QCOMPARE(columns.widths(), (Widths{80, 200, 0}));
        columns.setHiddenColumn(-1);
        QCOMPARE(columns.widths(), (Widths{80, 200, 300}));
        columns.setHiddenColumn(1);
        QCOMPARE(columns.widths(), (Widths{80, 0, 300}));
    }

    void fromQml() {
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQmlComponent component(&engine);
        component.setData("import corvane 254.0\n"
                          "TableColumns { initialWidths: [100, 200.4]; minimumWidths: [50];"
                          " availableWidth: 500; stretchColumn: 1 }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* columns = qobject_cast<TableColumns*>(object.get());
        QVERIFY(columns);
        QCOMPARE(columns->widths(), (Widths{100, 400}));
        QCOMPARE(object->property("contentWidth").toDouble(), 500.0);
    }

    void columnCountChangesInManualMode() {
        TableColumns columns;
        columns.setInitialWidths({100, 200, 300});
        columns.setAvailableWidth(600);
        columns.resizeColumn(1, 150);
        columns.setInitialWidths({100, 200});
        QCOMPARE(columns.widths(), (Widths{100, 150}));
        columns.setInitialWidths({100, 200, 40, 60});
        QCOMPARE(columns.widths(), (Widths{100, 150, 40, 60}));
        columns.setInitialWidths({});
        columns.setInitialWidths({100, 200});
        QCOMPARE(columns.widths(), (Widths{400, 200})); // fitted again: manual mode ended
    }
};

QTEST_MAIN(TableColumnsTest)
#include "table_columns_test.moc"
