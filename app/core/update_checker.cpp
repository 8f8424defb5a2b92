// Update check: one GET of a small JSON document, stored under "updates/".
#include "app/core/update_checker.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUrlQuery>

namespace corvane::app {

Q_LOGGING_CATEGORY(lcUpdatesCategory, "corvane.updates")

const QLoggingCategory& lcUpdates() {
    return lcUpdatesCategory();
}

namespace {

const QString kLastCheckKey = QStringLiteral("updates/lastCheck");
const QString kLatestVersionKey = QStringLiteral("updates/latestVersion");
constexpr UpdateChecker::Version kCurrentVersion = {1, 0, 3};
QPointer<UpdateChecker> gChecker;

} // namespace

UpdateChecker::UpdateChecker(std::unique_ptr<QSettings> settings, QUrl feedUrl, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), feedUrl_(std::move(feedUrl)) {
    if (!settings_) return;
    lastCheck_ = settings_->value(kLastCheckKey).toDateTime();
    const QString stored = settings_->value(kLatestVersionKey).toString();
    if (parseVersion(stored)) latestVersion_ = stored;
}

UpdateChecker::~UpdateChecker() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

UpdateChecker* UpdateChecker::instance() {
    if (gChecker.isNull()) {
        std::unique_ptr<QSettings> settings;
        if (!QCoreApplication::organizationName().isEmpty())
            settings = std::make_unique<QSettings>();
        gChecker =
            new UpdateChecker(std::move(settings), QUrl(QStringLiteral(CORVANE_UPDATE_FEED_URL)),
                              QCoreApplication::instance());
    }
    return gChecker.data();
}

UpdateChecker* UpdateChecker::create(QQmlEngine*, QJSEngine*) {
    UpdateChecker* checker = instance();
    QJSEngine::setObjectOwnership(checker, QJSEngine::CppOwnership);
    return checker;
}

std::optional<UpdateChecker::Version> UpdateChecker::parseVersion(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() > 3) return std::nullopt;
    Version version = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty() || part.size() > 9) return std::nullopt;
        std::uint32_t value = 0;
        for (QChar c : part) {
            if (c < u'0' || c > u'9') return std::nullopt;
            value = value * 10 + std::uint32_t(c.unicode() - u'0');
        }
        version[size_t(i)] = value;
    }
    return version;
}

UpdateChecker::Version UpdateChecker::currentVersion() {
    return kCurrentVersion;
}

QString UpdateChecker::packagePlatform() {
    return QStringLiteral("linux");
}

QString UpdateChecker::packageArchitecture() {
    const QString cpu = QSysInfo::buildCpuArchitecture();
    if (cpu == QLatin1String("arm64")) return QStringLiteral("arm64");
    if (cpu == QLatin1String("x86_64")) return QStringLiteral("x64");
    return {};
}

std::optional<QString> UpdateChecker::latestVersionIn(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue latest = document.object().value(QLatin1String("latest"));
    if (latest.isNull()) return QString();
    if (!latest.isObject()) return std::nullopt;
    const QString version = latest.toObject().value(QLatin1String("version")).toString();
    if (!parseVersion(version)) return std::nullopt;
    return version;
}

bool UpdateChecker::updateAvailable() const {
    if (latestVersion_.isEmpty()) return false;
    const auto latest = parseVersion(latestVersion_);
    return latest && *latest > kCurrentVersion;
}

QUrl UpdateChecker::downloadsUrl() const {
    if (feedUrl_.isEmpty()) return {};
    QUrl url = feedUrl_.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    url.setPath(QStringLiteral("/downloads"));
    return url;
}

bool UpdateChecker::checkIfDue(const QDateTime& now) {
    if (reply_) return false;
    if (feedUrl_.isEmpty() || !feedUrl_.isValid()) return false;
    if (packageArchitecture().isEmpty()) return false;
    const bool due =
        !lastCheck_.isValid() || lastCheck_ > now || lastCheck_.msecsTo(now) >= kCheckIntervalMs;
    if (!due) return false;

    lastCheck_ = now;
    save();
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();

    QUrl url = feedUrl_;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("1.0.3"));
    query.addQueryItem(QStringLiteral("platform"), packagePlatform());
    query.addQueryItem(QStringLiteral("architecture"), packageArchitecture());
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("corvane/1.0.3"));
    request.setTransferTimeout(kTransferTimeoutMs);

    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        if (received > kMaximumAnswerBytes || total > kMaximumAnswerBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return true;
}

void UpdateChecker::finished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply_ == reply) reply_.clear();

    std::optional<QString> answer;
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcUpdates) << "The update check failed:" << reply->errorString();
    } else if (const int status =
                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
               status == 200) {
        const QByteArray body = reply->read(kMaximumAnswerBytes + 1);
        if (body.size() <= kMaximumAnswerBytes) answer = latestVersionIn(body);
        if (!answer) qCDebug(lcUpdates) << "The update check's answer wasn't one";
    } else {
        qCDebug(lcUpdates) << "The update check answered with HTTP status" << status;
    }
    if (answer) setLatestVersion(*answer);
    emit checkFinished(answer.has_value());
}

void UpdateChecker::setLatestVersion(const QString& text) {
    const QString next = parseVersion(text) ? text : QString();
    if (next == latestVersion_) return;
    latestVersion_ = next;
    save();
    emit latestVersionChanged();
}

void UpdateChecker::save() {
    if (!settings_) return;
    settings_->setValue(kLastCheckKey, lastCheck_);
    settings_->setValue(kLatestVersionKey, latestVersion_);
    settings_->sync();
}

} // namespace corvane::app
