// Update checker against an HTTP server on loopback: when a check is due, what
// it asks, how it reads the answer, and the size limit.
#include "app/core/update_checker.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using corvane::app::UpdateChecker;

namespace {

// Answers every request with one fixed status and body, and keeps the request
// lines it saw. With `silent` it reads requests and never answers.
class FeedServer : public QObject {
public:
    FeedServer() {
        QVERIFY(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url() const {
        return QUrl(QString("http://127.0.0.1:%1/downloads/latest.json").arg(server_.serverPort()));
    }

    int status = 200;
    QByteArray body;
    bool silent = false;
    bool announceLength = true;
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket* socket) {
        buffer_[socket] += socket->readAll();
        if (!buffer_[socket].contains("\r\n\r\n")) return;
        requests.append(buffer_.take(socket));
        if (silent) return;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
        if (announceLength) answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n" + body;
        socket->write(answer);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffer_;
};

const QDateTime kNow = QDateTime(QDate(2026, 12, 26), QTime(12, 0), Qt::UTC);

} // namespace

class UpdateCheckerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString ini_;
    std::unique_ptr<QSettings> settings() {
        return std::make_unique<QSettings>(ini_, QSettings::IniFormat);
    }
    // Runs one check against `server` and returns whether it was answered.
    bool check(UpdateChecker& checker) {
        QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
        if (!checker.checkIfDue(kNow)) return false;
        if (!finished.wait(10000)) return false;
        return finished.first().first().toBool();
    }

private slots:
    void init() {
        ini_ = dir_.filePath(QString::number(QRandomGenerator::global()->generate()) + ".ini");
    }

    void parseVersion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        QTest::addColumn<quint32>("patch");
        QTest::newRow("three parts") << "1.0.10" << true << 1u << 0u << 10u;
        QTest::newRow("one part") << "2" << true << 2u << 0u << 0u;
        QTest::newRow("leading zeros") << "01.002.3" << true << 1u << 2u << 3u;
        QTest::newRow("nine digits") << "999999999" << true << 999999999u << 0u << 0u;
        QTest::newRow("empty") << "" << false << 0u << 0u << 0u;
        QTest::newRow("four parts") << "1.2.3.4" << false << 0u << 0u << 0u;
        QTest::newRow("letter") << "v1.2" << false << 0u << 0u << 0u;
        QTest::newRow("empty part") << "1..2" << false << 0u << 0u << 0u;
        QTest::newRow("ten digits") << "1234567890" << false << 0u << 0u << 0u;
        QTest::newRow("sign") << "+1" << false << 0u << 0u << 0u;
        QTest::newRow("space") << "1. 2" << false << 0u << 0u << 0u;
    }
    void parseVersion() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto version = UpdateChecker::parseVersion(text);
        QCOMPARE(version.has_value(), valid);
        if (!valid) return;
        QFETCH(quint32, major);
        QFETCH(quint32, minor);
        QFETCH(quint32, patch);
        QCOMPARE(*version, (UpdateChecker::Version{major, minor, patch}));
    }

    void noFeedUrlNeverAsks() {
        UpdateChecker checker(settings(), QUrl(), nullptr);
        QVERIFY(!checker.checkIfDue(kNow));
        QVERIFY(!checker.lastCheck().isValid());
        QVERIFY(checker.downloadsUrl().isEmpty());
    }

    void asksWithVersionPlatformAndArchitecture() {
        if (UpdateChecker::packageArchitecture().isEmpty()) QSKIP("no package for this CPU");
        FeedServer server;
        server.body = R"({"latest": {"version": "1.0.10"}})";
        UpdateChecker checker(settings(), server.url(), nullptr);
        QSignalSpy changed(&checker, &UpdateChecker::latestVersionChanged);
        QVERIFY(check(checker));
        QCOMPARE(checker.latestVersion(), "1.0.10");
        QVERIFY(checker.updateAvailable());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(server.requests.size(), 1);
        const QByteArray request = server.requests.first();
        QVERIFY2(request.startsWith("GET /downloads/latest.json?version=1.0.3&platform=linux"
                                    "&architecture=" +
                                    UpdateChecker::packageArchitecture().toLatin1() + " HTTP/1.1"),
                 request.constData());
        QVERIFY(request.contains("User-Agent: corvane/1.0.3\r\n"));
        QCOMPARE(checker.downloadsUrl().path(), "/downloads");
        QVERIFY(!checker.downloadsUrl().hasQuery());

        UpdateChecker reread(settings(), server.url(), nullptr);
        QCOMPARE(reread.latestVersion(), "1.0.10");
        QCOMPARE(reread.lastCheck(), kNow);
    }

    void readsTheAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("available");
        const QString old = "1.1"; // stored before each check
        QTest::newRow("same version")
            << 200 << QByteArray(R"({"latest":{"version":"1.0.3"}})") << true << "1.0.3" << false;
        QTest::newRow("major only")
            << 200 << QByteArray(R"({"latest":{"version":"2"}})") << true << "2" << true;
        QTest::newRow("older") << 200 << QByteArray(R"({"latest":{"version":"1.0.2"}})") << true
                               << "1.0.2" << false;
        QTest::newRow("no release clears")
            << 200 << QByteArray(R"({"latest":null})") << true << "" << false;
        QTest::newRow("empty object") << 200 << QByteArray("{}") << false << old << true;
        QTest::newRow("latest is a string")
            << 200 << QByteArray(R"({"latest":"2.0"})") << false << old << true;
        QTest::newRow("four parts")
            << 200 << QByteArray(R"({"latest":{"version":"2.0.0.1"}})") << false << old << true;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << old << true;
        QTest::newRow("not found")
            << 404 << QByteArray(R"({"latest":{"version":"9"}})") << false << old << true;
        QTest::newRow("server error") << 500 << QByteArray() << false << old << true;
    }
    void readsTheAnswer() {
        if (UpdateChecker::packageArchitecture().isEmpty()) QSKIP("no package for this CPU");
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        QFETCH(QString, latest);
        QFETCH(bool, available);
        FeedServer server;
        server.status = status;
        server.body = body;
        UpdateChecker checker(settings(), server.url(), nullptr);
        checker.setLatestVersion("1.1");
        QCOMPARE(check(checker), answered);
        QCOMPARE(checker.latestVersion(), latest);
        QCOMPARE(checker.updateAvailable(), available);
    }

    void sizeLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("answered");
        QTest::newRow("exactly the limit") << 65536 << true << true;
        QTest::newRow("one byte more") << 65537 << true << false;
        QTest::newRow("one byte more, unannounced") << 65537 << false << false;
        QTest::newRow("far more, unannounced") << 400000 << false << false;
    }
    void sizeLimit() {
        if (UpdateChecker::packageArchitecture().isEmpty()) QSKIP("no package for this CPU");
        QFETCH(int, size);
        QFETCH(bool, announced);
        QFETCH(bool, answered);
        FeedServer server;
        server.announceLength = announced;
        server.body = R"({"latest":{"version":"3.0"}})";
        server.body += QByteArray(size - server.body.size(), ' ');
        UpdateChecker checker(nullptr, server.url(), nullptr);
        QCOMPARE(check(checker), answered);
        QCOMPARE(checker.latestVersion(), answered ? "3.0" : "");
    }

    void dueOncePerDay() {
        if (UpdateChecker::packageArchitecture().isEmpty()) QSKIP("no package for this CPU");
        FeedServer server;
        server.silent = true;
        const auto checkerLastChecked = [&](const QDateTime& last) {
            {
                QSettings store(ini_, QSettings::IniFormat);
                store.setValue("updates/lastCheck", last);
                store.setValue("updates/latestVersion", "not a version");
            }
            return std::make_unique<UpdateChecker>(settings(), server.url(), nullptr);
        };
        QVERIFY(checkerLastChecked(kNow.addMSecs(-86'400'000))->checkIfDue(kNow));
        QVERIFY(!checkerLastChecked(kNow.addMSecs(-86'399'999))->checkIfDue(kNow));
        QVERIFY(checkerLastChecked(kNow.addSecs(3600))->checkIfDue(kNow));
        auto checker = checkerLastChecked(QDateTime());
        QCOMPARE(checker->latestVersion(), QString());
        QVERIFY(checker->checkIfDue(kNow));
        QCOMPARE(QSettings(ini_, QSettings::IniFormat).value("updates/lastCheck").toDateTime(),
                 kNow);
        // A check in flight refuses another and stores nothing.
        QVERIFY(!checker->checkIfDue(kNow.addDays(3)));
        QCOMPARE(QSettings(ini_, QSettings::IniFormat).value("updates/lastCheck").toDateTime(),
                 kNow);
        QTRY_VERIFY(!server.requests.isEmpty());
        checker.reset(); // destroying it aborts the request in flight
    }
};

QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "update_checker_test.moc"
