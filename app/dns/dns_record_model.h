#pragma once
// The record list of a DNS Lookup tab: answer records as flat rows grouped
// into type sections, with the texts for copying and exporting them.

#include "app/core/result_columns.h"
#include "proto/dns_message.h"
#include "proto/dns_name.h"
#include "proto/dns_tables.h"

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::app {

class DnsRecordModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DnsRecordModels belong to a DnsContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    struct Record {
        proto::DnsType type = proto::DnsType::A;
        QString name; // presentation text, case kept
        std::uint32_t ttl = 0;
        QString dnsClass;
        QString typeName;
        QString value;
        bool malformed = false;
        QString zone; // empty for rows of the looked-up name itself

        friend bool operator==(const Record&, const Record&) = default;
    };

    struct Answer {
        const proto::DnsMessage* message = nullptr; // not owned
        QString zone;
    };

    // One answer's rows in answer order with their duplicate keys: made once
    // per answer, as an answer of thousands of records takes milliseconds to
    // word, and the rows are gathered again after every later answer.
    struct AnswerRows {
        std::vector<Record> rows;
        std::vector<QString> keys;
    };

    enum Role {
        SectionRole = Qt::UserRole + 1,
        NameRole,
        TtlRole,
        DnsClassRole,
        TypeRole,
        ValueRole,
        MalformedRole,
        ShownValueRole,
    };
    Q_ENUM(Role)

    // The cells of a row, in the order of the list's columns.
    enum Column { NameColumn, TtlColumn, ClassColumn, TypeColumn, DataColumn };
    Q_ENUM(Column)
    static constexpr int kColumnCount = DataColumn + 1;
    // The list's columns and the CSV export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }
    // The list shows at most this many characters of a record's data (and
    // its tool tip as many): a text item lays out all of its text, and a
    // 64 KiB TXT record took it seconds and a hundred megabytes; copies,
    // exports and the text view keep the whole data.
    static constexpr int kShownValueLimit = 1024;

    // `value` cut to kShownValueLimit characters, never inside a surrogate
    // pair, with an ellipsis where it was cut.
    static QString shownValue(const QString& value);

    explicit DnsRecordModel(QObject* parent = nullptr);
    ~DnsRecordModel() override;

    // The answer-section records of all answers, duplicates dropped (the
    // first wins), CNAME and DNAME first, then by asked type, then the rest.
    static std::vector<Record> byType(const std::vector<Answer>& answers,
                                      const std::vector<proto::DnsType>& askedTypes);
    static AnswerRows answerRows(const proto::DnsMessage& message, const QString& zone);
    // Words up to `count` more records of `message` into `made`; true once
    // all are, so that a large answer can be worded over several turns.
    static bool appendAnswerRows(AnswerRows& made, const proto::DnsMessage& message,
                                 const QString& zone, size_t count);

    // How many kept rows have a type, in the order the types first come.
    struct TypeCount {
        QString typeName;
        int count = 0;
    };

    // The duplicates of answers' rows dropped a slice at a time, then the
    // rows put in their sections a slice at a time: gatheredByType over
    // several turns, none of which copies or looks at more than its budget.
    class Gathering {
    public:
        // `only`: the rows given are those of this type; the counts and
        // aliases are of all kept rows.
        Gathering(std::vector<const AnswerRows*> answers, std::vector<proto::DnsType> askedTypes,
                  std::optional<proto::DnsType> only = std::nullopt);
        // Looks at, puts in order or copies up to `budget` more rows, taking
        // them off it; true once done.
        bool step(size_t& budget);
        // Once step() is done: the rows in their sections.
        std::vector<Record> takeRows() { return std::move(rows_); }
        size_t keptCount() const { return kept_.size(); }
        const std::vector<TypeCount>& typeCounts() const { return typeCounts_; }
        // The kept CNAME rows in order, for the alias chain.
        std::vector<Record> takeAliases() { return std::move(aliases_); }

    private:
        void putInOrder();

        std::vector<const AnswerRows*> answers_;
        std::vector<proto::DnsType> askedTypes_;
        std::optional<proto::DnsType> only_;
        size_t answer_ = 0;
        size_t row_ = 0;
        std::vector<const Record*> kept_;
        QSet<QString> seen_;
        bool ordered_ = false;
        std::vector<size_t> order_;
        size_t copied_ = 0;
        std::vector<Record> rows_;
        std::vector<Record> aliases_;
        std::vector<TypeCount> typeCounts_;
    };
    static std::vector<Record> gatheredByType(const std::vector<const AnswerRows*>& answers,
                                              const std::vector<proto::DnsType>& askedTypes);
    // The CNAME chain from `name`; its first entry is the name itself, a loop
    // ends with the repeated name.
    static QStringList aliasChain(const std::vector<Record>& records, const proto::DnsName& name);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    const std::vector<Record>& rows() const { return rows_; }
    // Rows that stay keep their place: what changed is removed and inserted,
    // and rows whose heading's count changed say so, so that the list keeps
    // its rows, its place and its delegates as later answers come.
    void setRecords(std::vector<Record> rows);
    void clear();

    Q_INVOKABLE QString recordText(int row) const;
    Q_INVOKABLE QString dataText(int row) const;
    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    QString sectionText(int row) const;

    std::vector<Record> rows_;
    // Per row: how many rows share its type and zone, for its heading.
    std::vector<int> sectionSizes_;
};

} // namespace corvane::app
