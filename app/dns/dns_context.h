#pragma once
// The view model of a DNS Lookup tab: the name, server and extra types checked
// as they are typed, the query options, one engine DNS session at a time with
// its plan of queries, and the texts, dig-style text and exports of a lookup.

#include "app/core/tool_context.h"
#include "app/dns/dns_record_model.h"
#include "engine/dns_query_types.h"
#include "proto/dns_name.h"
#include "proto/dns_tables.h"
#include "proto/host_port.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class DnsContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DnsContexts are created by ToolTabModel")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(bool nameIsAddress READ nameIsAddress NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString queryName READ queryName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString moreTypes READ moreTypes WRITE setMoreTypes NOTIFY moreTypesChanged FINAL)
    Q_PROPERTY(QString moreTypesError READ moreTypesError NOTIFY moreTypesChanged FINAL)
    Q_PROPERTY(QStringList types READ types NOTIFY typesChanged FINAL)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged FINAL)
    Q_PROPERTY(QString serverError READ serverError NOTIFY serverChanged FINAL)
    Q_PROPERTY(QStringList systemServers READ systemServers NOTIFY systemServersChanged FINAL)
    Q_PROPERTY(QStringList systemServerInterfaces READ systemServerInterfaces NOTIFY
                   systemServersChanged FINAL)
    Q_PROPERTY(Transport transport READ transport WRITE setTransport NOTIFY transportChanged FINAL)
    Q_PROPERTY(QString dnsClass READ dnsClass WRITE setDnsClass NOTIFY dnsClassChanged FINAL)
    Q_PROPERTY(QStringList dnsClasses READ dnsClasses CONSTANT FINAL)
    Q_PROPERTY(bool recursionDesired READ recursionDesired WRITE setRecursionDesired NOTIFY
                   recursionDesiredChanged FINAL)
    Q_PROPERTY(bool authenticData READ authenticData WRITE setAuthenticData NOTIFY
                   authenticDataChanged FINAL)
    Q_PROPERTY(bool checkingDisabled READ checkingDisabled WRITE setCheckingDisabled NOTIFY
                   checkingDisabledChanged FINAL)
    Q_PROPERTY(bool edns READ edns WRITE setEdns NOTIFY ednsChanged FINAL)
    Q_PROPERTY(int udpPayloadSize READ udpPayloadSize WRITE setUdpPayloadSize NOTIFY
                   udpPayloadSizeChanged FINAL)
    Q_PROPERTY(bool dnssecOk READ dnssecOk WRITE setDnssecOk NOTIFY dnssecOkChanged FINAL)
    Q_PROPERTY(bool nsid READ nsid WRITE setNsid NOTIFY nsidChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int tries READ tries WRITE setTries NOTIFY triesChanged FINAL)
    Q_PROPERTY(bool probeCommonNames READ probeCommonNames WRITE setProbeCommonNames NOTIFY
                   probeCommonNamesChanged FINAL)
    Q_PROPERTY(
        QStringList probeNames READ probeNames WRITE setProbeNames NOTIFY probeNamesChanged FINAL)
    Q_PROPERTY(bool canQuery READ canQuery NOTIFY canQueryChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString sessionError READ sessionError NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QStringList notes READ notes NOTIFY sessionChanged FINAL)
    Q_PROPERTY(
        QString typeFilter READ typeFilter WRITE setTypeFilter NOTIFY typeFilterChanged FINAL)
    Q_PROPERTY(QStringList filterTypes READ filterTypes NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QStringList filterLabels READ filterLabels NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool hasResponse READ hasResponse NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString responseCode READ responseCode NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool responseOk READ responseOk NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString flagsText READ flagsText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString ednsText READ ednsText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString questionText READ questionText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString absentTypesText READ absentTypesText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString aliasText READ aliasText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString commonNamesText READ commonNamesText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(corvane::app::DnsRecordModel* records READ records CONSTANT FINAL)
    Q_PROPERTY(QString digText READ digText NOTIFY sessionChanged FINAL)
    // What the text view shows: digText with lines too long to lay out
    // quickly (a large TXT record's) broken into pieces.
    Q_PROPERTY(QString shownDigText READ shownDigText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool textView READ textView WRITE setTextView NOTIFY textViewChanged FINAL)

public:
    // Launch requests and tool links set it by key name.
    enum class Transport { UdpThenTcp = 0, Udp = 1, Tcp = 2 };
    Q_ENUM(Transport)

    enum QueryKind { Main = 0, Probe = 1, Wildcard = 2, Zone = 3 };

    // One planned query of a session with its outcome.
    struct Query {
        proto::DnsName name;
        proto::DnsType type = proto::DnsType::A;
        QueryKind kind = Main;
        QString label;      // the common label of a Probe
        int zoneQuery = -1; // index of the engine's zone follow-up for it
        bool dropped = false;
        std::optional<engine::DnsSent> lastSent;
        std::optional<engine::DnsAnswered> response;
        QString failure;
        // Made once from the response, as a large answer takes milliseconds
        // to word and is read again after every later answer: its rows, and
        // (of probes and the wildcard) its fingerprint.
        std::shared_ptr<const DnsRecordModel::AnswerRows> rows;
        std::optional<QStringList> answerFingerprint;
    };

    // One note of a session: its text and what it was raised for.
    struct Note {
        QString text;
        std::vector<proto::DnsType> types; // of Main queries
        QStringList zones;                 // zoneSubject of Zone queries
        bool probes = false;               // a Probe or Wildcard query
    };

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTimeoutMsDefault = 5000;
    static constexpr int kTriesMin = 1;
    static constexpr int kTriesMax = 10;
    static constexpr int kTriesDefault = 3;
    static constexpr int kUdpPayloadSizeMin = 512;
    static constexpr int kUdpPayloadSizeMax = 65535;
    static constexpr int kUdpPayloadSizeDefault = 1232;
    // Records worded or gathered in one turn of the event loop: the engine's
    // answers come in one batch, and 13 answers of 4,000 records held the
    // window for a third of a second; the rest waits for the next turns.
    static constexpr size_t kRecordsPerTurn = 3000;

    DnsContext(const QString& title, QObject* parent);
    ~DnsContext() override;

    // ---- Inputs and options ----
    QString name() const { return name_; }
    void setName(const QString& text);
    bool nameIsAddress() const { return nameIsAddress_; }
    QString queryName() const;
    QString nameError() const { return nameError_; }
    QString moreTypes() const { return moreTypes_; }
    void setMoreTypes(const QString& text);
    QString moreTypesError() const { return moreTypesError_; }
    QStringList types() const;
    QString server() const { return server_; }
    void setServer(const QString& text);
    QString serverError() const { return serverError_; }
    QStringList systemServers() const { return systemServers_; }
    QStringList systemServerInterfaces() const { return systemServerInterfaces_; }
    Transport transport() const { return transport_; }
    void setTransport(Transport value);
    QString dnsClass() const { return dnsClass_; }
    void setDnsClass(const QString& text);
    QStringList dnsClasses() const;
    bool recursionDesired() const { return recursionDesired_; }
    void setRecursionDesired(bool value);
    bool authenticData() const { return authenticData_; }
    void setAuthenticData(bool value);
    bool checkingDisabled() const { return checkingDisabled_; }
    void setCheckingDisabled(bool value);
    bool edns() const { return edns_; }
    void setEdns(bool value);
    int udpPayloadSize() const { return udpPayloadSize_; }
    void setUdpPayloadSize(int value);
    bool dnssecOk() const { return dnssecOk_; }
    void setDnssecOk(bool value);
    bool nsid() const { return nsid_; }
    void setNsid(bool value);
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int value);
    int tries() const { return tries_; }
    void setTries(int value);
    bool probeCommonNames() const { return probeCommonNames_; }
    void setProbeCommonNames(bool value);
    QStringList probeNames() const;
    void setProbeNames(const QStringList& list);
    bool canQuery() const;
    bool running() const { return running_; }

    static std::vector<proto::DnsType> usualTypes();
    std::vector<proto::DnsType> typesToAsk() const;
    bool isReverse() const;

    // Reads the system's servers off the GUI thread; the lists change (and
    // systemServersChanged comes) when the read finishes with other servers.
    Q_INVOKABLE void refreshSystemServers();
    Q_INVOKABLE void editProbeNames(const QStringList& names);
    Q_INVOKABLE void resetOptions();
    Q_INVOKABLE void copyRecord(int row, bool wholeRecord);
    Q_INVOKABLE void query();
    Q_INVOKABLE void start() { query(); }
    Q_INVOKABLE void stop();

    // ---- Session ----
    void handleEvent(const engine::DnsEvent& event);
    QString tryNote(const engine::DnsTryFailed& failed) const;
    QString failureMessage(const engine::DnsFailed& failed) const;

    const std::vector<Query>& queries() const { return queries_; }
    const std::vector<Note>& sessionNotes() const { return sessionNotes_; }
    const engine::DnsQueryOptions& sessionOptions() const { return sessionOptions_; }
    bool shouldProbe() const;
    bool sessionProbed() const;
    int mainQueryCount() const;
    int queryCount() const;
    int doneCount() const;
    bool isDone(const Query& query) const;
    bool isProbeFound(const Query& query) const;
    const Query* wildcardQuery() const;
    bool wildcardChecked() const;
    std::optional<QStringList> wildcardFingerprint() const;
    bool mainHasRecordOfType(proto::DnsType type) const;
    std::optional<std::uint16_t> commonRcode() const;
    bool hasResponse() const;

    static QString endpointText(const proto::IpAddress& address, std::uint16_t port);
    static QString zoneSubject(const Query& query);
    static QString typeText(proto::DnsType type);
    static bool answersName(const proto::DnsMessage& message, const Query& query);
    static QStringList fingerprint(const proto::DnsMessage& message, const Query& query);
    // The answered query's fingerprint, as made when its answer came.
    static QStringList fingerprintOf(const Query& query);
    static std::optional<proto::DnsName> childName(const QString& label,
                                                   const proto::DnsName& parent);
    static QString flagWords(const proto::DnsMessage& message);

    // ---- Response texts ----
    QString statusText() const;
    QString sessionError() const { return sessionError_; }
    QStringList notes() const;
    QString typeFilter() const { return typeFilter_; }
    void setTypeFilter(const QString& text);
    QStringList filterTypes() const;
    QStringList filterLabels() const;
    QString responseCode() const;
    bool responseOk() const;
    QString summaryText() const;
    QString flagsText() const;
    QString ednsText() const;
    QString questionText() const;
    QString absentTypesText() const;
    QString aliasText() const;
    QString commonNamesText() const;
    const Query* focusedQuery() const;

    // ---- Dig-style text and exports ----
    DnsRecordModel* records() { return &records_; }
    const DnsRecordModel* records() const { return &records_; }
    QString digText() const;
    QString shownDigText() const { return shownText(digText()); }
    // A line without break opportunities costs a text area time that grows
    // with the square of its length; shown lines are broken after this many
    // characters.
    static constexpr int kShownLineLimit = 1024;
    // `text` with each line longer than kShownLineLimit broken into pieces,
    // never inside a surrogate pair.
    static QString shownText(const QString& text);
    QString digArguments(const Query* focused) const;
    QStringList digLines(const Query& query) const;
    bool textView() const { return textView_; }
    void setTextView(bool value);

    bool isBusy() const override { return running_; }
    QString progressText() const override;
    double progress() const override;
    bool hasResults() const override { return hasResponse(); }
    // Both finish the rows still being made first, so that they hold every answer.
    QString resultsCsv() const override;
    QString resultsText() const override;
    // True while answers that came wait to be worded or gathered into the rows.
    bool recordsPending() const;
    // Makes the waiting rows at once.
    void finishRecords();
    QString exportTitle() const override;
    QString exportSubject() const override { return sessionName_; }

signals:
    void nameChanged();
    void moreTypesChanged();
    void typesChanged();
    void serverChanged();
    void systemServersChanged();
    void transportChanged();
    void dnsClassChanged();
    void recursionDesiredChanged();
    void authenticDataChanged();
    void checkingDisabledChanged();
    void ednsChanged();
    void udpPayloadSizeChanged();
    void dnssecOkChanged();
    void nsidChanged();
    void timeoutMsChanged();
    void triesChanged();
    void probeCommonNamesChanged();
    void probeNamesChanged();
    void canQueryChanged();
    void runningChanged();
    void sessionChanged();
    void typeFilterChanged();
    void textViewChanged();

private:
    // Tells the bindings that the session changed, once for the events of a turn.
    void sessionChangedThisTurn();
    void setRunning(bool running);
    void addNote(const Query& query, const QString& text);
    void addResponseNotes(const Query& query);
    void dropProbesOfMissingName();
    std::vector<int> unsentProbes() const;
    void updateRecords();
    // Words and gathers what waits while this turn's budget lasts (all of it
    // with `all`); true when rows were set.
    bool advanceRecords(bool all);
    void dropPendingRecords();
    void applySystemServers(const QStringList& servers, const QStringList& interfaces);
    QString sessionClassName() const;
    QString sessionNameText() const;

    // Inputs and options.
    QString name_;
    std::optional<proto::DnsName> parsedName_;
    bool nameIsAddress_ = false;
    QString nameError_;
    QString moreTypes_;
    std::vector<proto::DnsType> extraTypes_;
    QString moreTypesError_;
    QString server_;
    std::optional<proto::HostPort> parsedServer_;
    QString serverError_;
    QStringList systemServers_;
    QStringList systemServerInterfaces_;
    Transport transport_ = Transport::UdpThenTcp;
    QString dnsClass_ = QStringLiteral("IN");
    bool recursionDesired_ = true;
    bool authenticData_ = true;
    bool checkingDisabled_ = false;
    bool edns_ = true;
    int udpPayloadSize_ = kUdpPayloadSizeDefault;
    bool dnssecOk_ = false;
    bool nsid_ = false;
    int timeoutMs_ = kTimeoutMsDefault;
    int tries_ = kTriesDefault;
    bool probeCommonNames_ = true;
    std::optional<QStringList> tabProbeNames_;
    QString typeFilter_;
    bool textView_ = false;
    bool running_ = false;
    bool serverReadRunning_ = false;
    bool serverReadAgain_ = false;

    // Session state.
    std::uint64_t sessionId_ = 0;
    bool probesDropped_ = false;
    QString sessionName_;
    QString sessionServer_;
    proto::DnsName sessionDnsName_;
    engine::DnsQueryOptions sessionOptions_;
    std::vector<Query> queries_;
    std::optional<engine::DnsSent> lastSent_;
    QStringList askedServers_;
    QString sessionError_;
    std::vector<Note> sessionNotes_;
    double elapsedMs_ = 0;
    // Of all gathered rows, the filter aside: how many, their types, their aliases.
    size_t keptCount_ = 0;
    std::vector<DnsRecordModel::TypeCount> typeCounts_;
    std::vector<DnsRecordModel::Record> aliasRecords_;
    // What the gathered rows were last made from.
    std::vector<std::shared_ptr<const DnsRecordModel::AnswerRows>> recordsFrom_;
    std::vector<proto::DnsType> recordsAsked_;
    QString recordsFilter_;
    // Answered queries whose rows are not yet worded, the first partly in wording_.
    std::deque<int> unworded_;
    std::shared_ptr<DnsRecordModel::AnswerRows> wording_;
    // The rows need gathering again (an answer's rows came, or the filter changed).
    bool recordsDirty_ = false;
    // The gathering under way, from what it was started for.
    std::optional<DnsRecordModel::Gathering> gathering_;
    std::vector<std::shared_ptr<const DnsRecordModel::AnswerRows>> gatheringFrom_;
    std::vector<proto::DnsType> gatheringAsked_;
    QString gatheringFilter_;
    size_t turnBudget_ = kRecordsPerTurn;
    // Gives a new turn its budget and goes on with what waits.
    QTimer recordsTimer_;
    bool sessionChangePosted_ = false;
    DnsRecordModel records_;
};

} // namespace corvane::app
