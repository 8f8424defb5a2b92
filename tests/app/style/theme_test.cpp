// The theme's fonts follow the application's and the system's fonts when read.
#include "style/theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QtTest>

using corvane::app::Theme;

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void captionFontIsDemiBold_data() {
        QTest::addColumn<int>("weight");
        QTest::newRow("bold") << int(QFont::Bold);
        QTest::newRow("normal") << int(QFont::Normal);
        QTest::newRow("light") << int(QFont::Light);
    }

    void captionFontIsDemiBold() {
        QFETCH(int, weight);
        const QFont saved = QGuiApplication::font();
        QFont font = saved;
        font.setWeight(QFont::Weight(weight));
        font.setPointSize(17);
        QGuiApplication::setFont(font);
        const Theme theme;
        const QFont caption = theme.captionFont();
        QGuiApplication::setFont(saved);
        QCOMPARE(caption.weight(), QFont::DemiBold);
        QCOMPARE(caption.pointSize(), 17);
        QCOMPARE(caption.family(), font.family());
    }

    void fixedFontFallsBackToTheSystemFont() {
        for (const char* family : {"Cascadia Mono", "Consolas", "Menlo"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
                QSKIP("a preferred monospaced family is installed");
        const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont fixed = Theme().fixedFont();
        QCOMPARE(fixed.family(), system.family());
        QCOMPARE(fixed.pointSizeF(), system.pointSizeF());
    }

    void coloursAreOpaqueAndFixed() {
        const Theme theme;
        QCOMPARE(theme.accent(), QColor(0xa6, 0xc4, 0xff, 0xff));
        const QMetaObject* meta = theme.metaObject();
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 21);
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QVERIFY2(property.isConstant() && !property.isWritable() && property.isFinal(),
                     property.name());
            if (property.metaType() == QMetaType::fromType<QColor>())
                QCOMPARE(property.read(&theme).value<QColor>().alpha(), 255);
        }
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
