// Qt Quick Test runner with the program's own QML modules on the import path,
// `testLan`, a fixture that joins the test's namespace to an Ethernet segment
// for the pages that need a local network, and `fetches`, the addresses the
// engine was asked to load over the network (none of them is sent).
#include "app/core/controls_style.h"
#include "app/probe/ping_result_model.h"
#include "tests/support/qt_namespace.h"
#include "tests/support/test_lan.h"

#include <QDateTime>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QtQuickTest>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A segment with this namespace on it as eth0 and no other machine: what a
// discovery finds there is nothing, but it can start.
class TestLanFixture : public QObject {
    Q_OBJECT
    // Why no segment can be made here; empty inside the test harness.
    Q_PROPERTY(QString missing READ missing CONSTANT)

public:
    QString missing() const {
        return corvane::test::inNamespace() ? QString() : corvane::test::namespaceMissing();
    }

    // Joins the segment with the given MAC and addresses (CIDR form) on eth0,
    // leaving any segment joined before; returns the error, or nothing.
    Q_INVOKABLE QString join(const QString& mac, const QStringList& addresses) {
        leave();
        if (!missing().isEmpty()) return missing();
        try {
            net_ = std::make_unique<corvane::test::TestNetwork>();
            lan_ = std::make_unique<corvane::test::TestLan>(*net_, mac.toStdString(),
                                                            std::initializer_list<std::string>{});
            for (const QString& cidr : addresses)
                net_->addAddress(corvane::test::TestNetwork::self, "eth0", cidr.toStdString());
        } catch (const std::exception& error) {
            leave();
            return QString::fromStdString(error.what());
        }
        return {};
    }

    // Adds a host on the joined segment with the given MAC and addresses
    // (CIDR form); returns the error, or nothing.
    Q_INVOKABLE QString addHost(const QString& name, const QString& mac, const QString& address) {
        if (!lan_) return QStringLiteral("no segment joined");
        try {
            lan_->addHost(name.toStdString(), mac.toStdString(), {address.toStdString()});
        } catch (const std::exception& error) {
            return QString::fromStdString(error.what());
        }
        return {};
    }

    // Removes the segment and eth0 with it.
    Q_INVOKABLE void leave() {
        lan_.reset();
        net_.reset();
    }

private:
    std::unique_ptr<corvane::test::TestNetwork> net_;
    std::unique_ptr<corvane::test::TestLan> lan_;
};

// What the engine's loads asked for, in order; each is answered by an empty
// data address, so nothing leaves the process.
class FetchLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList urls READ urls)

public:
    QStringList urls() const {
        const QMutexLocker hold(&mutex_);
        return urls_;
    }
    Q_INVOKABLE void clear() {
        const QMutexLocker hold(&mutex_);
        urls_.clear();
    }
    void add(const QUrl& url) {
        const QMutexLocker hold(&mutex_);
        urls_.append(url.toString());
    }

private:
    mutable QMutex mutex_;
    QStringList urls_;
};

class RecordingAccessManager : public QNetworkAccessManager {
public:
    RecordingAccessManager(FetchLog* log, QObject* parent)
        : QNetworkAccessManager(parent), log_(log) {}

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        log_->add(request.url());
        return QNetworkAccessManager::createRequest(
            operation, QNetworkRequest(QUrl(QStringLiteral("data:,"))), data);
    }

private:
    FetchLog* log_;
};

class RecordingFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit RecordingFactory(FetchLog* log) : log_(log) {}
    QNetworkAccessManager* create(QObject* parent) override {
        return new RecordingAccessManager(log_, parent);
    }

private:
    FetchLog* log_;
};

// `pingFeed`: a burst of probes into a ping series faster than any engine sends.
class PingFeed : public QObject {
    Q_OBJECT
public:
    // `count` replies from 198.51.100.N, numbered on from the series' end, as one insertion.
    Q_INVOKABLE void append(QObject* results, int count) {
        auto* model = qobject_cast<corvane::app::PingResultModel*>(results);
        if (!model) return;
        std::vector<corvane::app::PingResultModel::Sample> samples(count);
        const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
        for (int i = 0; i < count; ++i) {
            auto& sample = samples[i];
            sample.sequence = model->count() + i + 1;
            sample.time = start.addMSecs(sample.sequence);
            sample.status = corvane::app::PingResultModel::Reply;
            sample.responder = QStringLiteral("198.51.100.%1").arg(sample.sequence % 250 + 1);
            sample.ttl = sample.sequence % 200;
            sample.rttMs = sample.sequence % 1000 / 10.0;
        }
        model->append(samples);
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    // As the program does: a desktop's Controls style must not reach Qt's own
    // QML (its file dialog) in the tests either.
    void applicationAvailable() { corvane::app::chooseControlsStyle(); }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("testLan"), &lan_);
        engine->rootContext()->setContextProperty(QStringLiteral("fetches"), &fetches_);
        engine->rootContext()->setContextProperty(QStringLiteral("pingFeed"), &pingFeed_);
        engine->setNetworkAccessManagerFactory(&factory_);
    }

private:
    TestLanFixture lan_;
    FetchLog fetches_;
    PingFeed pingFeed_;
    RecordingFactory factory_{&fetches_};
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(corvane, Setup)

#include "quick_test_main.moc"
