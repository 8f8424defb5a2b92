// Target history: trimming, letter case, the 30-entry cap, the store, and the
// suggestion model's ordering and signals.
#include "app/core/target_history.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using corvane::app::TargetHistory;
using corvane::app::TargetSuggestionModel;

class TargetHistoryTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString file_;
    TargetHistory* history() { return TargetHistory::instance(); }
    QStringList stored() const {
        return QSettings(file_, QSettings::IniFormat).value("targets/recent").toStringList();
    }
    void seed(const QStringList& entries) {
        {
            QSettings settings(file_, QSettings::IniFormat);
            settings.setValue("targets/recent", entries);
        }
        TargetHistory::useSettingsFile(file_);
    }

private slots:
    void init() {
        file_ = dir_.filePath(QString::number(QRandomGenerator::global()->generate()) + ".ini");
        TargetHistory::useSettingsFile(QString());
        TargetHistory::useSettingsFile(file_);
    }

    void addTrimsAndIgnoresBlank() {
        QSignalSpy spy(history(), &TargetHistory::entriesChanged);
        history()->add("   ");
        history()->add("");
        QCOMPARE(spy.count(), 0);
        history()->add("  example.org \t");
        QCOMPARE(history()->entries(), QStringList{"example.org"});
        QCOMPARE(stored(), QStringList{"example.org"});
        QCOMPARE(spy.count(), 1);
    }

    void addHandlesLetterCaseAndDuplicates() {
        seed({"a.example", "Host.example", "b.example", "HOST.example"});
        QSignalSpy spy(history(), &TargetHistory::entriesChanged);
        history()->add("a.example"); // already first, same case: nothing
        QCOMPARE(spy.count(), 0);
        history()->add("host.EXAMPLE");
        QCOMPARE(history()->entries(), (QStringList{"host.EXAMPLE", "a.example", "b.example"}));
        QCOMPARE(spy.count(), 1);
        history()->add("HOST.example"); // first but other case: replaces it
        QCOMPARE(history()->entries(), (QStringList{"HOST.example", "a.example", "b.example"}));
        QCOMPARE(stored(), history()->entries());
        QCOMPARE(spy.count(), 2);
    }

    void keepsThirtyNewestFirst() {
        for (int i = 1; i <= 31; ++i)
            history()->add(QString("host%1").arg(i));
        QCOMPARE(history()->entries().size(), 30);
        QCOMPARE(history()->entries().first(), "host31");
        QCOMPARE(history()->entries().last(), "host2");
        QCOMPARE(stored(), history()->entries());

        // A longer stored list loads as its first 30; an identical one emits nothing.
        QStringList many;
        for (int i = 0; i < 40; ++i)
            many << QString("n%1").arg(i);
        seed(many);
        QCOMPARE(history()->entries(), many.mid(0, 30));
        QSignalSpy spy(history(), &TargetHistory::entriesChanged);
        seed(many.mid(0, 30));
        QCOMPARE(spy.count(), 0);
    }

    void removeAndClear() {
        seed({"x.example", "X.EXAMPLE", "y.example"});
        QSignalSpy spy(history(), &TargetHistory::entriesChanged);
        history()->remove("z.example");
        history()->remove("  ");
        QCOMPARE(spy.count(), 0);
        history()->remove(" x.Example ");
        QCOMPARE(history()->entries(), QStringList{"y.example"});
        QCOMPARE(stored(), QStringList{"y.example"});
        history()->clear();
        QCOMPARE(history()->entries(), QStringList{});
        QCOMPARE(stored(), QStringList{});
        QCOMPARE(spy.count(), 2);
        history()->clear();
        QCOMPARE(spy.count(), 2);
    }

    void emptySettingsPathWorksInMemory() {
        history()->add("kept.example");
        QSignalSpy spy(history(), &TargetHistory::entriesChanged);
        TargetHistory::useSettingsFile(QString());
        QCOMPARE(history()->entries(), QStringList{});
        QCOMPARE(spy.count(), 1);
        history()->add("memory.example");
        QCOMPARE(stored(), QStringList{"kept.example"});
    }

    void matching_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blank") << " " << QStringList{"abc", "xab", "AB", "b.ab.c"};
        QTest::newRow("prefix before contains, never equal")
            << "ab" << QStringList{"abc", "xab", "b.ab.c"};
        QTest::newRow("letter case ignored") << "B" << QStringList{"b.ab.c", "abc", "xab", "AB"};
        QTest::newRow("no match") << "zz" << QStringList{};
    }
    void matching() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        seed({"abc", "xab", "AB", "b.ab.c"});
        QCOMPARE(history()->matching(text), expected);
    }

    void suggestionModelFollowsHistory() {
        seed({"alpha.example", "beta.example"});
        TargetSuggestionModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.roleNames().value(Qt::UserRole + 1), "entry");
        QCOMPARE(model.data(model.index(1), Qt::UserRole + 1).toString(), "beta.example");
        QCOMPARE(model.data(model.index(1), Qt::DisplayRole).toString(), "beta.example");
        QCOMPARE(model.entryAt(-1), QString());
        QCOMPARE(model.entryAt(2), QString());

        QSignalSpy filterSpy(&model, &TargetSuggestionModel::filterChanged);
        QSignalSpy countSpy(&model, &TargetSuggestionModel::countChanged);
        QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
        model.setFilter("alp");
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.entryAt(0), "alpha.example");
        model.setFilter("alp");
        QCOMPARE(filterSpy.count(), 1);
        QCOMPARE(countSpy.count(), 1);
        QCOMPARE(resetSpy.count(), 1);

        history()->add("gamma.example"); // no change in what matches "alp"
        QCOMPARE(resetSpy.count(), 1);
        history()->add("alpine.example");
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.entryAt(0), "alpine.example");
        QCOMPARE(resetSpy.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TargetHistoryTest)
#include "target_history_test.moc"
