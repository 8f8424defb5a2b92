// Asks the download server, at most once a day, for the newest release and
// tells whether it is newer than the running program.
#pragma once

#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QQmlEngine;
class QJSEngine;

namespace corvane::app {

const QLoggingCategory& lcUpdates();

class UpdateChecker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY latestVersionChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(QUrl downloadsUrl READ downloadsUrl CONSTANT)

public:
    using Version = std::array<std::uint32_t, 3>;
    static constexpr qint64 kMaximumAnswerBytes = 65536;
    static constexpr qint64 kCheckIntervalMs = 86'400'000;
    static constexpr int kTransferTimeoutMs = 15000;

    // An empty feed URL turns the check off: no request is ever made.
    UpdateChecker(std::unique_ptr<QSettings> settings, QUrl feedUrl, QObject* parent = nullptr);
    ~UpdateChecker() override;

    static UpdateChecker* instance();
    static UpdateChecker* create(QQmlEngine*, QJSEngine*);
    static std::optional<Version> parseVersion(const QString& text);
    static Version currentVersion();
    static QString packagePlatform();
    static QString packageArchitecture();
    static std::optional<QString> latestVersionIn(const QByteArray& bytes);

    bool checkIfDue(const QDateTime& now);
    bool updateAvailable() const;
    QString latestVersion() const { return latestVersion_; }
    QUrl downloadsUrl() const;
    QDateTime lastCheck() const { return lastCheck_; }
    void setLatestVersion(const QString& text);
    void save();

signals:
    void latestVersionChanged();
    void checkFinished(bool answered);

private:
    void finished(QNetworkReply* reply);

    std::unique_ptr<QSettings> settings_;
    QUrl feedUrl_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    QDateTime lastCheck_;
    QString latestVersion_;
};

} // namespace corvane::app
