// The peer check for Qt's local sockets, apart from the rest: the program's
// hand-over links no Qt Network.
#include "app/core/single_instance.h"

#include <QLocalSocket>

namespace corvane::app {

bool SingleInstance::peerIsSameUser(const QLocalSocket& socket) {
    return peerIsSameUser(socket.socketDescriptor());
}

} // namespace corvane::app
