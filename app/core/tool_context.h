#pragma once
// The base of every tool's view model: the tab's kind and title, its busy
// state, the copy and export operations, and the hop of engine events to the
// GUI thread.

#include "app/core/assign.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace corvane::app {

class ToolContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ToolContexts are created by ToolTabModel")
    Q_PROPERTY(Kind kind READ kind CONSTANT FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY hasResultsChanged FINAL)
    Q_PROPERTY(bool busy READ isBusy NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)

public:
    // Stored as plain integers in settings maps, launch requests and roles.
    enum Kind {
        Ping = 0,
        Trace = 1,
        Connections = 2,
        Interfaces = 3,
        Dns = 4,
        PortScan = 5,
        Discover = 6,
        Whois = 7,
        PathMtu = 8,
        Diagnose = 9,
        Wifi = 10,
        NewTab = 11,
    };
    Q_ENUM(Kind)

    ToolContext(Kind kind, const QString& title, QObject* parent);
    ~ToolContext() override;

    Kind kind() const { return kind_; }
    QString title() const { return title_; }
    void setTitle(const QString& title);

    virtual bool isBusy() const;
    virtual QString progressText() const;
    // Fraction done from 0 to 1; negative means indeterminate.
    virtual double progress() const;
    virtual bool hasResults() const;
    virtual QString resultsCsv() const;
    virtual QString resultsText() const;
    Q_INVOKABLE virtual QString exportTitle() const;
    // The target part of suggested export file names.
    virtual QString exportSubject() const;

    Q_INVOKABLE QString suggestedExportName(const QString& extension = QStringLiteral("csv")) const;
    Q_INVOKABLE void copyResultsAsCsv() const;
    Q_INVOKABLE void copyResultsAsText() const;
    Q_INVOKABLE void copyResultText(const QString& text) const;
    Q_INVOKABLE QString exportResultsAsCsv(const QUrl& file) const;
    Q_INVOKABLE QString exportResultsAsText(const QUrl& file) const;

    // The kind's display name in the current language (looked up at each call).
    static QString toolName(Kind kind);
    // Writes `text` as UTF-8 through a save file; empty on success, else
    // "Couldn't save %1: %2". A failed save leaves an existing file intact.
    static QString saveText(const QUrl& file, const QString& text);

signals:
    void titleChanged();
    void hasResultsChanged();
    void progressChanged();
    void openToolRequested(corvane::app::ToolContext::Kind kind, const QVariantMap& settings,
                           bool start = false);

protected:
    // The session generation: bump it on every start, stop and session
    // failure, so queued events of the session before are dropped.
    std::uint64_t generation() const { return generation_; }
    std::uint64_t bumpGeneration() { return ++generation_; }

    // Wraps `apply` into an engine callback. The callback runs on the engine's
    // loop thread; it copies the event and queues it to the GUI thread, where
    // `apply(event)` runs only while this context lives and its generation is
    // still the one current when the callback was made. So: bump first, then
    // make the callback for the new session.
    template <typename Event, typename Apply>
    std::function<void(const Event&)> guiCallback(Apply apply) {
        QPointer<ToolContext> self(this);
        const std::uint64_t made = generation_;
        return [self, made, apply = std::move(apply)](const Event& event) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;
            QMetaObject::invokeMethod(
                app,
                [self, made, apply, copy = Event(event)]() {
                    if (self && self->generation_ == made) apply(copy);
                },
                Qt::QueuedConnection);
        };
    }

private:
    const Kind kind_;
    QString title_;
    std::uint64_t generation_ = 0;
};

} // namespace corvane::app
