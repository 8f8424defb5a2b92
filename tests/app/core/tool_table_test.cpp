// The table of tools: one row per kind whose page and icons are in the module,
// every settings key the command line and the tools' links send naming a
// writable property of the tool's context, and every option's range, default
// and twin the same in the command table as in the context's own clamps; every
// bound a page asks for is in the table, and a table without rows stops.
#include "app/core/command_table.h"
#include "app/core/shared_engine.h"
#include "app/core/tool_table.h"
#include "app/discovery/discover_context.h"

#include "tests/support/fake_backends.h"
#include "tests/support/installed_fakes.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::app;

namespace {

// A fresh context of the kind, made as a tab makes it but started by nothing.
std::unique_ptr<ToolContext> freshContext(ToolContext::Kind kind) {
    const ToolRow* row = ToolTable::row(kind);
    if (!row) return nullptr;
    return std::unique_ptr<ToolContext>(row->create(QStringLiteral("tab"), nullptr, false));
}

// Why `key` cannot be set on the context, or nothing.
QString unsettable(const ToolContext& context, const QString& key) {
    const QMetaObject* meta = context.metaObject();
    const int index = meta->indexOfProperty(key.toUtf8().constData());
    if (index < 0) return QStringLiteral("%1 has no property %2").arg(meta->className(), key);
    if (!meta->property(index).isWritable())
        return QStringLiteral("%1's %2 is read-only").arg(meta->className(), key);
    return {};
}

// The enumeration of an enum-typed property value; invalid for other values.
QMetaEnum enumOf(const QVariant& value) {
    const QMetaType type = value.metaType();
    const QMetaObject* scope = type.metaObject();
    if (!scope || !(type.flags() & QMetaType::IsEnumeration)) return {};
    const QByteArray name = type.name();
    return scope->enumerator(scope->indexOfEnumerator(name.mid(name.lastIndexOf(':') + 1)));
}

// A property value as the command table spells its default: enums by key.
QString spelled(const QVariant& value) {
    const QMetaEnum meta = enumOf(value);
    return meta.isValid() ? QString::fromLatin1(meta.valueToKey(value.toInt())) : value.toString();
}

} // namespace

class ToolTableTest : public QObject {
    Q_OBJECT

    test::FakeBackends fakes_;

private slots:
    void initTestCase();
    void oneRowPerKind();
    void settingsKeysNameProperties_data();
    void settingsKeysNameProperties();
    void linksOfNetDiscovery();
    void optionsAgreeWithContexts_data();
    void optionsAgreeWithContexts();
    void pagesAskForOptionsOfTheTable();
    void unknownOptionFailsInQml();
    void emptyTableStopsTheProgram();
};

// No context made here reaches the system.
void ToolTableTest::initTestCase() {
    test::installFakes(fakes_);
}

void ToolTableTest::oneRowPerKind() {
    QList<int> kinds;
    ToolTable table;
    for (const ToolRow& row : ToolTable::rows()) {
        const QString kind = QString::number(row.kind);
        QVERIFY2(!kinds.contains(row.kind), qPrintable(kind));
        kinds.append(row.kind);
        QVERIFY2(QFile::exists(QStringLiteral(":/qt/qml/corvane/qml/") + table.page(row.kind)),
                 qPrintable(row.page));
        for (const char* size : {"16", "24"}) {
            QVERIFY2(QFile::exists(QStringLiteral(":/qt/qml/corvane/icons/tools/%1/%2")
                                       .arg(QLatin1String(size), table.icon(row.kind))),
                     qPrintable(row.icon));
        }
        const std::unique_ptr<ToolContext> context = freshContext(row.kind);
        QVERIFY(context);
        QCOMPARE(context->kind(), row.kind);
        QVERIFY(!ToolContext::toolName(row.kind).isEmpty());
        // Each tool stands in exactly one group of the start page.
        int groups = 0;
        for (int group = 0; group < 3; ++group)
            groups += int(table.startGroup(group).count(QVariant(int(row.kind))));
        QCOMPARE(groups, 1);
    }
    std::sort(kinds.begin(), kinds.end());
    QCOMPARE(kinds, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY(!ToolTable::row(ToolContext::NewTab));
    QCOMPARE(table.page(ToolContext::NewTab), QString());
    QCOMPARE(table.icon(12), QString());
    QVERIFY(table.startGroup(3).isEmpty());
}

// A key that names no property is skipped without a word when a tab opens, so
// a misspelt key would lose the setting silently: every key that can be sent
// has to be one.
void ToolTableTest::settingsKeysNameProperties_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    for (const CommandDefinition& command : commandTable()) {
        const QString name = command.names.first();
        if (!command.target.isEmpty())
            QTest::addRow("%s target", qPrintable(name)) << int(command.kind) << command.target;
        for (const CommandOption& option : command.options) {
            if (option.startsTool) continue; // taken out of the settings
            QTest::addRow("%s %s", qPrintable(name), qPrintable(option.flags.first()))
                << int(command.kind) << option.property;
        }
    }
    // The links of Quick Diagnostics' rows.
    QTest::newRow("diagnosis: ping the gateway") << int(ToolContext::Ping) << "target";
    QTest::newRow("diagnosis: query a server") << int(ToolContext::Dns) << "server";
    QTest::newRow("diagnosis: query the host") << int(ToolContext::Dns) << "name";
    QTest::newRow("diagnosis: trace the host") << int(ToolContext::Trace) << "target";
    QTest::newRow("diagnosis: trace's family") << int(ToolContext::Trace) << "family";
}

void ToolTableTest::settingsKeysNameProperties() {
    QFETCH(int, kind);
    QFETCH(QString, key);
    const std::unique_ptr<ToolContext> context = freshContext(ToolContext::Kind(kind));
    QVERIFY(context);
    const QString why = unsettable(*context, key);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void ToolTableTest::linksOfNetDiscovery() {
    const std::unique_ptr<ToolContext> discover = freshContext(ToolContext::Discover);
    QSignalSpy requests(discover.get(), &ToolContext::openToolRequested);
    auto* machines = qobject_cast<DiscoverContext*>(discover.get());
    QVERIFY(machines);
    for (ToolContext::Kind kind : {ToolContext::PortScan, ToolContext::Ping, ToolContext::PathMtu})
        machines->openToolOn(kind, QStringLiteral("198.51.100.7"));
    QCOMPARE(requests.count(), 3);
    for (const QList<QVariant>& request : requests) {
        const auto kind = request[0].value<ToolContext::Kind>();
        const std::unique_ptr<ToolContext> opened = freshContext(kind);
        QVERIFY(opened);
        const QVariantMap settings = request[1].toMap();
        QVERIFY(!settings.isEmpty());
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            const QString why = unsettable(*opened, it.key());
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }
}

// The command line refuses what lies outside an option's range, the context
// clamps into it, and the page's control offers it (tst_option_bounds.qml):
// all three have to be the same range.
void ToolTableTest::optionsAgreeWithContexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("flag");
    for (const CommandDefinition& command : commandTable()) {
        for (const CommandOption& option : command.options) {
            QTest::addRow("%s %s", qPrintable(command.names.first()),
                          qPrintable(option.flags.first()))
                << int(command.kind) << option.flags.first();
        }
    }
}

void ToolTableTest::optionsAgreeWithContexts() {
    QFETCH(int, kind);
    QFETCH(QString, flag);
    const CommandDefinition* command = nullptr;
    for (const CommandDefinition& definition : commandTable()) {
        if (definition.kind == kind) command = &definition;
    }
    QVERIFY(command);
    const CommandOption* option = canonicalOption(*command, flag);
    QVERIFY(option);
    const std::unique_ptr<ToolContext> context = freshContext(ToolContext::Kind(kind));
    QVERIFY(context);
    const QByteArray property = option->property.toUtf8();
    const QVariant initial = context->property(property.constData());

    if (flag.startsWith(QLatin1String("--no-"))) {
        // A twin: the negation of the option right before it.
        const qsizetype at = option - command->options.constData();
        QVERIFY(at > 0);
        const CommandOption& negated = command->options[at - 1];
        if (option->value.typeId() == QMetaType::Bool) {
            QCOMPARE(flag, QStringLiteral("--no-") + negated.flags.first().mid(2));
            QCOMPARE(option->property, negated.property);
            QCOMPARE(option->value, QVariant(!negated.value.toBool()));
            QCOMPARE(option->defaultValue, negated.defaultValue);
            QVERIFY(option->implies.isEmpty());
        }
    }
    if (option->startsTool) return; // no setting of the context

    if (option->maximum != 0) {
        QCOMPARE(initial.toInt(), option->defaultValue.toInt());
        for (int value : {option->minimum, option->maximum}) {
            context->setProperty(property.constData(), value);
            QCOMPARE(context->property(property.constData()).toInt(), value);
        }
        context->setProperty(property.constData(), option->minimum - 1);
        QCOMPARE(context->property(property.constData()).toInt(), option->minimum);
        context->setProperty(property.constData(), option->maximum + 1);
        QCOMPARE(context->property(property.constData()).toInt(), option->maximum);
        // The options pane's reset leaves the option alone or sets its default.
        const int changed = option->minimum != initial.toInt() ? option->minimum : option->maximum;
        context->setProperty(property.constData(), changed);
        if (context->metaObject()->indexOfMethod("resetOptions()") >= 0) {
            QVERIFY(QMetaObject::invokeMethod(context.get(), "resetOptions"));
            const int reset = context->property(property.constData()).toInt();
            QVERIFY2(reset == changed || reset == initial.toInt(),
                     qPrintable(QString::number(reset)));
        }
    } else if (!option->choices.isEmpty()) {
        QCOMPARE(initial.toInt(), int(option->choices.indexOf(option->defaultValue.toString())));
        const int last = int(option->choices.size()) - 1;
        if (const QMetaEnum meta = enumOf(initial); meta.isValid()) {
            // An enumeration: one word per value.
            QCOMPARE(meta.keyCount(), last + 1);
        } else {
            context->setProperty(property.constData(), last + 1);
            QCOMPARE(context->property(property.constData()).toInt(), last);
        }
    } else if (option->nameList) {
        // Its default is the saved list, not a value of the table.
        QVERIFY(!option->defaultValue.isValid());
    } else if (option->value.isValid() && option->value.typeId() == QMetaType::Bool) {
        QCOMPARE(initial.toBool(), option->defaultValue.toBool());
    } else {
        QCOMPARE(spelled(initial), option->defaultValue.toString());
    }
}

// Every ToolTable.minimum and .maximum in the module's QML names a tool and an
// integer option of its row: a misspelt property would give the page 0.
void ToolTableTest::pagesAskForOptionsOfTheTable() {
    static const QRegularExpression asked(QStringLiteral(
        R"re(ToolTable\.(?:minimum|maximum)\(\s*ToolContext\.(\w+)\s*,\s*"([^"]*)"\s*\))re"));
    static const QRegularExpression anyAsk(
        QStringLiteral(R"re(ToolTable\.(?:minimum|maximum)\()re"));
    const QMetaEnum kinds = QMetaEnum::fromType<ToolContext::Kind>();
    int seen = 0;
    QDirIterator files(QStringLiteral(":/qt/qml/corvane/qml"), {QStringLiteral("*.qml")});
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Every ask is one this test can read: a tool by name, a property in quotes.
        QCOMPARE(text.count(asked), text.count(anyAsk));
        for (auto it = asked.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString where = path + QStringLiteral(": ") + match.captured(0);
            bool known = false;
            const int kind = kinds.keyToValue(match.captured(1).toLatin1().constData(), &known);
            QVERIFY2(known, qPrintable(where));
            QVERIFY2(ToolTable::integerOption(kind, match.captured(2)), qPrintable(where));
            ++seen;
        }
    }
    QVERIFY(seen > 0);
}

void ToolTableTest::unknownOptionFailsInQml() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import corvane
        QtObject {
            function ask(property) {
                try {
                    return String(ToolTable.minimum(ToolContext.Ping, property))
                } catch (error) {
                    return error.message
                }
            }
        })",
                      QUrl());
    const std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    for (const auto& [property, answer] :
         {std::pair{"ttl", "1"},
          {"tll", "ToolTable: ToolContext.Ping has no integer option \"tll\""}}) {
        QVariant result;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "ask", Q_RETURN_ARG(QVariant, result),
                                          Q_ARG(QVariant, QString::fromLatin1(property))));
        QCOMPARE(result.toString(), QString::fromLatin1(answer));
    }
}

// A program that links the application without app/tools.cpp has no rows: it
// stops at the first read, saying what it lacks, instead of showing no tools.
void ToolTableTest::emptyTableStopsTheProgram() {
    int output[2];
    QVERIFY(::pipe(output) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ToolTable::setRows({});
        ToolTable::row(ToolContext::Ping);
        ::_exit(0);
    }
    ::close(output[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(output[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(!(WIFEXITED(status) && WEXITSTATUS(status) == 0), said.constData());
    QVERIFY2(said.contains("app/tools.cpp"), said.constData());
}

QTEST_MAIN(ToolTableTest)
#include "tool_table_test.moc"
