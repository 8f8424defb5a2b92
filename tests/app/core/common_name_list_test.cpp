// The common-name list: cleaning, the stored value and when it is written.
#include "app/core/common_name_list.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane::app;

namespace {

const QString kKey = QStringLiteral("dns/commonNames");

} // namespace

class CommonNameListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void normalizedLists_data();
    void normalizedLists();
    void limitCountsKeptNamesOnly();
    void defaults();
    void unchangedNamesWriteNothing();
    void emptyListStaysEmpty();
    void loadCleansWithoutWritingBack();
    void storeWithoutKeyLoadsDefaults();
    void singleStringReadsAsOneName();
    void detachingBringsBackDefaults();
    void sharedInstance();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("names.ini")); }
    std::unique_ptr<QSettings> store() const {
        return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void CommonNameListTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void CommonNameListTest::normalizedLists_data() {
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");

    const QString label63(63, QLatin1Char('a'));
    const QString label64(64, QLatin1Char('a'));
    const QString longName = QStringList(4, label63).join(QLatin1Char('.')); // 257 wire bytes
    const QString longest =
        QStringList{label63, label63, label63, QString(61, QLatin1Char('b'))}.join(
            QLatin1Char('.')); // 255 wire bytes

    QTest::newRow("trim, case, invalid, empty, repeat")
        << QStringList{" WWW ", "www", "Mail", "a..b", "", "ns1"}
        << QStringList{"www", "mail", "ns1"};
    QTest::newRow("label length") << QStringList{label64, label63} << QStringList{label63};
    QTest::newRow("name length") << QStringList{longName, longest} << QStringList{longest};
    QTest::newRow("dotted and escaped texts kept as typed")
        << QStringList{"a.b", "trailing.", ".", "x\\.y", "\\065bc", "in ner"}
        << QStringList{"a.b", "trailing.", ".", "x\\.y", "\\065bc", "in ner"};
    QTest::newRow("broken escapes and empty labels")
        << QStringList{"end\\", "\\25", "\\256", ".lead", "a..b", "   "} << QStringList{};
    QTest::newRow("repeat after cleaning only")
        << QStringList{"Mail", "mail.", "MAIL"} << QStringList{"mail", "mail."};
}

void CommonNameListTest::normalizedLists() {
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    QCOMPARE(CommonNameList::normalized(input), expected);
}

// Only kept names count toward the limit; the walk stops once 100 are kept.
void CommonNameListTest::limitCountsKeptNamesOnly() {
    QStringList input;
    QStringList expected;
    for (int i = 0; i < 150; ++i) {
        input.append(QStringLiteral("host%1").arg(i));
        if (i == 10) input.append({QStringLiteral("bad..name"), QStringLiteral("HOST3")});
        if (expected.size() < 100) expected.append(QStringLiteral("host%1").arg(i));
    }
    QCOMPARE(CommonNameList::normalized(input), expected);
}

void CommonNameListTest::defaults() {
    const QStringList defaults = CommonNameList::defaultNames();
    QCOMPARE(defaults.size(), 30);
    QCOMPARE(defaults.first(), QStringLiteral("www"));
    QCOMPARE(defaults.at(19), QStringLiteral("m"));
    QCOMPARE(defaults.last(), QStringLiteral("help"));
    QCOMPARE(CommonNameList::normalized(defaults), defaults);

    CommonNameList list;
    QCOMPARE(list.names(), defaults);
    QVERIFY(list.isDefault());
    QStringList reordered = defaults;
    reordered.move(0, 1);
    list.setNames(reordered);
    QVERIFY(!list.isDefault());
    QCOMPARE(list.defaults(), defaults);
}

void CommonNameListTest::unchangedNamesWriteNothing() {
    CommonNameList list;
    list.setSettings(store());
    QSignalSpy changed(&list, &CommonNameList::namesChanged);

    QStringList sameAfterCleaning = CommonNameList::defaultNames();
    sameAfterCleaning[0] = QStringLiteral(" WWW");
    sameAfterCleaning.append(QStringLiteral("mail"));
    list.setNames(sameAfterCleaning);
    list.resetToDefaults();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!QSettings(iniPath(), QSettings::IniFormat).contains(kKey));

    list.setNames({QStringLiteral("Intranet"), QStringLiteral("www")});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(kKey).toStringList(),
             (QStringList{"intranet", "www"}));
    list.resetToDefaults();
    QCOMPARE(changed.count(), 2);
    QVERIFY(list.isDefault());
}

void CommonNameListTest::emptyListStaysEmpty() {
    {
        CommonNameList list;
        list.setSettings(store());
        list.setNames({});
        QVERIFY(list.names().isEmpty());
        QVERIFY(!list.isDefault());
    }
    CommonNameList next;
    QSignalSpy changed(&next, &CommonNameList::namesChanged);
    next.setSettings(store());
    QVERIFY(next.names().isEmpty());
    QCOMPARE(changed.count(), 1);
    QVERIFY(!next.isDefault());
}

void CommonNameListTest::loadCleansWithoutWritingBack() {
    const QStringList raw{" Intranet", "intranet", "x..y", "wiki"};
    QSettings(iniPath(), QSettings::IniFormat).setValue(kKey, raw);
    CommonNameList list;
    list.setSettings(store());
    QCOMPARE(list.names(), (QStringList{"intranet", "wiki"}));
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(kKey).toStringList(), raw);
}

void CommonNameListTest::storeWithoutKeyLoadsDefaults() {
    QSettings(iniPath(), QSettings::IniFormat).setValue(QStringLiteral("other/key"), 1);
    CommonNameList list;
    QSignalSpy changed(&list, &CommonNameList::namesChanged);
    list.setSettings(store());
    QVERIFY(list.isDefault());
    QCOMPARE(changed.count(), 0);
    QVERIFY(!QSettings(iniPath(), QSettings::IniFormat).contains(kKey));
}

void CommonNameListTest::singleStringReadsAsOneName() {
    QSettings(iniPath(), QSettings::IniFormat).setValue(kKey, QStringLiteral("Intranet"));
    CommonNameList list;
    list.setSettings(store());
    QCOMPARE(list.names(), QStringList{"intranet"});
}

void CommonNameListTest::detachingBringsBackDefaults() {
    CommonNameList* shared = CommonNameList::instance();
    CommonNameList::useSettingsFile(iniPath());
    shared->setNames({QStringLiteral("wiki")});
    QSignalSpy changed(shared, &CommonNameList::namesChanged);

    CommonNameList::useSettingsFile(QString());
    QVERIFY(shared->isDefault());
    QCOMPARE(changed.count(), 1);
    shared->setNames({QStringLiteral("intranet")}); // in memory only now
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(kKey).toStringList(),
             QStringList{"wiki"});

    CommonNameList::useSettingsFile(iniPath());
    QCOMPARE(shared->names(), QStringList{"wiki"});
    CommonNameList::useSettingsFile(QString());
}

void CommonNameListTest::sharedInstance() {
    // The test sets no organisation name, so the shared list has no store of its own.
    CommonNameList* shared = CommonNameList::instance();
    QCOMPARE(shared, CommonNameList::instance());
    QCOMPARE(shared->parent(), QCoreApplication::instance());
    QCOMPARE(CommonNameList::create(nullptr, nullptr), shared);
    QCOMPARE(QJSEngine::objectOwnership(shared), QJSEngine::CppOwnership);
}

QTEST_GUILESS_MAIN(CommonNameListTest)
#include "common_name_list_test.moc"
