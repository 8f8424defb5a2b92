#pragma once
// The view model of a Whois tab: the target classified as it is typed (domain
// name, address or AS number), one engine whois session along the referral
// chain, and the servers' answers as one text of blocks headed by the server.

#include "app/core/tool_context.h"
#include "engine/whois_types.h"
#include "proto/ip_address.h"
#include "proto/whois_referral.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::app {

// The base by its full name: the QML type registration resolves it only so.
class WhoisContext : public corvane::app::ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WhoisContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(QString targetError READ targetError NOTIFY targetChanged FINAL)
    Q_PROPERTY(QString query READ queryText NOTIFY targetChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(bool canStart READ canStart NOTIFY canStartChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QString sessionError READ sessionError NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString responseText READ responseText NOTIFY responseTextChanged FINAL)
    // What the page shows: responseText with direction controls written out
    // and lines too long to lay out quickly broken into pieces. The page reads it once and then
    // follows responseAppended and responseCleared.
    Q_PROPERTY(QString shownText READ shownText NOTIFY responseTextChanged FINAL)
    Q_PROPERTY(int shownLength READ shownLength NOTIFY responseTextChanged FINAL)

public:
    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kTimeoutMsDefault = 10000;
    // A line without break opportunities costs a wrapped text area time that
    // grows with the square of its length (a 1 MiB line about 18 s); shown
    // lines are broken into pieces of at most this many characters.
    static constexpr int kShownLineLimit = 1024;
    // The page hands its text area the shown text in pieces of at most this
    // many characters, one a turn of the event loop: a wrapped text area lays
    // out 1 MiB in about 300 ms, and a piece this size in a few.
    static constexpr int kShownPieceLimit = 16384;

    // The server every session asks first: the engine's own first server.
    static inline const proto::WhoisServer firstServer{std::string(engine::defaultWhoisServerHost),
                                                       engine::whoisPort};

    WhoisContext(const QString& title, QObject* parent);
    ~WhoisContext() override;

    QString target() const { return target_; }
    void setTarget(const QString& text);
    QString targetError() const { return targetError_; }
    const std::string& query() const { return query_; }
    QString queryText() const { return QString::fromStdString(query_); }
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms);
    bool canStart() const { return !query_.empty() && !running_; }
    bool running() const { return running_; }
    QString sessionError() const { return sessionError_; }
    QString statusText() const;
    QString responseText() const { return responseText_; }
    QString shownText() const { return shownText_; }

    // The shown text from shownStart to shownEnd without the breaks added
    // for showing: responseText's part, direction controls written out.
    Q_INVOKABLE QString responseTextBetween(int shownStart, int shownEnd) const;
    // The shown text from `shownStart` on, at most kShownPieceLimit
    // characters, ending after a line feed where the limit cuts a line.
    Q_INVOKABLE QString shownTextPiece(int shownStart) const;
    int shownLength() const { return static_cast<int>(shownText_.size()); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    // One engine event of the current session, on the GUI thread.
    void handleEvent(const engine::WhoisEvent& event);
    void appendResponse(const QString& block);
    void showIanaAnswer();
    QString failureMessage(const engine::WhoisFailed& failed) const;
    static QString decodeResponse(const std::string& raw);

    bool isBusy() const override { return running_; }
    QString progressText() const override;
    QString exportSubject() const override { return subject_; }

signals:
    void targetChanged();
    void timeoutMsChanged();
    void canStartChanged();
    void runningChanged();
    void sessionChanged();
    void responseTextChanged();
    // The shown form of what appendResponse added, separator included.
    void responseAppended(const QString& shownPart);
    // The text was emptied for a new run.
    void responseCleared();

private:
    void setRunning(bool running);

    QString target_;
    std::string query_; // UTF-8
    QString targetError_;
    int timeoutMs_ = kTimeoutMsDefault;
    bool running_ = false;
    std::uint64_t sessionId_ = 0;
    QString subject_;
    QString askedServer_;
    int answerCount_ = 0;
    QString heldAnswer_;
    QString sessionError_;
    QString responseText_;
    QString shownText_;
    // Positions in shownText_ of the line feeds added for showing, ascending.
    std::vector<int> shownBreaks_;
};

// The display text of a server: the host alone on port 43, else with its port.
QString serverText(const proto::WhoisServer& server);
// The first line of a block: the server, and the address it was reached at
// when its host is a name.
QString blockHeader(const proto::WhoisServer& server,
                    const std::optional<proto::IpAddress>& address);

} // namespace corvane::app
