// A real socket watch inside the test's namespace: listeners and connections
// the test makes on loopback show up as rows with their owner, state and the
// name the namespace's hosts file gives, and go away when closed.
#include "app/connections/connections_context.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using corvane::app::ConnectionsContext;

namespace {

sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

quint16 portOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

} // namespace

class ConnectionsWatchTest : public QObject {
    Q_OBJECT

private slots:
    void watchesLoopbackSockets();
};

void ConnectionsWatchTest::watchesLoopbackSockets() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in any = loopback(0);
    QCOMPARE(bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    QCOMPARE(listen(listener, 4), 0);
    const quint16 listenPort = portOf(listener);
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target = loopback(listenPort);
    QCOMPARE(::connect(client, reinterpret_cast<sockaddr*>(&target), sizeof target), 0);
    const quint16 clientPort = portOf(client);

    ConnectionsContext context("Connections", nullptr);
    context.setIntervalMs(200);
    context.setListening(true);
    const auto& model = context.model();
    const QString listenKey = QStringLiteral("tcp|127.0.0.1|%1|").arg(listenPort);
    const QString clientKey =
        QStringLiteral("tcp|127.0.0.1|%1|127.0.0.1|%2").arg(clientPort).arg(listenPort);
    QTRY_VERIFY_WITH_TIMEOUT(model.rowOf(listenKey) >= 0 && model.rowOf(clientKey) >= 0, 5000);
    const int row = model.rowOf(clientKey);
    QCOMPARE(model.cellText(row, 6), QStringLiteral("Established"));
    QCOMPARE(model.shownAt(row).entry.pid, int(getpid()));
    QCOMPARE(model.cellText(model.rowOf(listenKey), 6), QStringLiteral("Listening"));
    QTRY_COMPARE_WITH_TIMEOUT(model.nameAt(model.rowOf(clientKey)), QStringLiteral("localhost"),
                              5000);
    QVERIFY(context.errorText().isEmpty());

    context.setFilter(QStringLiteral(":%1").arg(listenPort));
    QVERIFY(model.rowOf(clientKey) >= 0);
    ::close(client);
    ::close(listener);
    QTRY_VERIFY_WITH_TIMEOUT(model.rowOf(listenKey) < 0, 5000);
}

QTEST_MAIN(ConnectionsWatchTest)
#include "connections_watch_test.moc"
