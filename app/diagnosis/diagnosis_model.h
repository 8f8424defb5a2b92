#pragma once
// The checks of one Quick Diagnostics run as rows: each check's verdict, title,
// worded outcome, evidence and links, with the copy and export texts.

#include "app/core/tool_context.h"
#include "engine/diagnosis_types.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvane::app {

class DiagnosisModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DiagnosisModels belong to a DiagnoseContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    // The engine's verdict numbers.
    enum class Verdict { Pass = 0, Warning = 1, Fail = 2, Info = 3, Skipped = 4 };
    Q_ENUM(Verdict)

    enum Role {
        VerdictRole = Qt::UserRole + 1,
        VerdictTextRole,
        TitleRole,
        SummaryRole,
        DetailsRole,
        ActionsRole,
    };

    // One link of a row: the tool it opens, with the settings for that tool's
    // context.
    struct Action {
        ToolContext::Kind kind = ToolContext::Interfaces;
        QVariantMap settings;
        QString label;
        bool start = false;
    };

    // One check as shown.
    struct Row {
        engine::DiagnosisCheckKind kind = engine::DiagnosisCheckKind::Interfaces;
        Verdict verdict = Verdict::Skipped;
        QString title;
        QString summary;
        QString details; // lines joined by LF
        QString address; // one address per line, for copying
        std::vector<Action> actions;
    };

    explicit DiagnosisModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }

    void append(const Row& row);
    void clear();

    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString addressText(int row) const;
    QString toText() const;
    QString toCsv() const;

    // Words one finished check; `port` is the TCP port its session tried on
    // the outside host.
    static Row describe(const engine::DiagnosisCheck& check, unsigned short port);

    static QString titleOf(engine::DiagnosisCheckKind kind, const QString& host);
    static QString verdictText(Verdict verdict);
    static QString kindKeyword(engine::DiagnosisCheckKind kind);
    static QString verdictKeyword(Verdict verdict);

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    std::vector<Row> rows_;
};

} // namespace corvane::app
