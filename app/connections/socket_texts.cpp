// The socket model's words: state texts and phases, roles, cells, copies,
// the row tooltip with its since sentence, and the CSV export.
#include "app/connections/socket_model.h"

#include "app/core/export_text.h"
#include "app/core/visible_text.h"
#include "proto/port_list.h"

#include <QLocale>

#include <iterator>

namespace corvane::app {

namespace {

using Entry = net::SocketEntry;

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QString serviceOf(const Entry& entry, quint16 port) {
    if (entry.protocol != Entry::Protocol::Tcp) return {};
    const std::string_view name = proto::tcpServiceName(port);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString endpointText(const proto::IpAddress& address, const QString& text, quint16 port) {
    const QString host = address.isV6() ? QLatin1Char('[') + text + QLatin1Char(']') : text;
    return host + QLatin1Char(':') + QString::number(port);
}

QString serviceSuffix(const Entry& entry, quint16 port) {
    const QString service = serviceOf(entry, port);
    return service.isEmpty() ? QString() : QStringLiteral(" (") + service + QLatin1Char(')');
}

bool unspecified(const proto::IpAddress& address) {
    const int used = address.isV4() ? 4 : 16;
    for (int i = 0; i < used; ++i)
        if (address.bytes[size_t(i)] != 0) return false;
    return true;
}

// A process name as the window and copies show it; exports keep it as it came.
QString shownProcess(const std::string& name) {
    return withVisibleDirectionMarks(QString::fromStdString(name));
}

QString portCell(const QString& port, const QString& service) {
    return service.isEmpty() ? port : port + QLatin1Char(' ') + service;
}

using Sort = SocketModel::Column;

// The list's columns in cell order: widths at the style's default font, and
// the widest texts of the cells that are not elided.
constexpr ResultColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("SocketList", "Protocol"), 76, 48, "UDP", int(Sort::Protocol)},
    {QT_TRANSLATE_NOOP("SocketList", "Process"), 160, 80, nullptr, int(Sort::Process)},
    {QT_TRANSLATE_NOOP("SocketList", "Local address"), 150, 80, nullptr, int(Sort::LocalAddress)},
    {QT_TRANSLATE_NOOP("SocketList", "Local port"), 90, 52, "65535", int(Sort::LocalPort)},
    {QT_TRANSLATE_NOOP("SocketList", "Remote address"), 180, 80, nullptr, int(Sort::RemoteAddress)},
    {QT_TRANSLATE_NOOP("SocketList", "Remote port"), 90, 52, "65535", int(Sort::RemotePort)},
    {QT_TRANSLATE_NOOP("SocketList", "State"), 110, 64, nullptr, int(Sort::State)},
    {QT_TRANSLATE_NOOP("SocketList", "Since"), 90, 60, "00:00:00", int(Sort::Since)},
    {QT_TRANSLATE_NOOP("SocketList", "Name"), 180, 80, nullptr, int(Sort::Name)},
};
static_assert(std::size(kColumns) == SocketModel::NameCell + 1);
constexpr const char* kCsvKeys[] = {
    "protocol",    "local_address", "local_port", "remote_address", "remote_port",
    "remote_name", "state",         "since",      "process",        "pid"};

} // namespace

const ResultTable& SocketModel::columns() {
    static const ResultTable table{"SocketList", kColumns, kCsvKeys};
    return table;
}

QString SocketModel::stateText(State state) {
    switch (state) {
    case State::None:
        return {};
    case State::Closed:
        return tr("Closed");
    case State::Listen:
        return tr("Listening");
    case State::SynSent:
        return tr("SYN sent");
    case State::SynReceived:
        return tr("SYN received");
    case State::Established:
        return tr("Established");
    case State::FinWait1:
        return tr("FIN wait 1");
    case State::FinWait2:
        return tr("FIN wait 2");
    case State::CloseWait:
        return tr("Close wait");
    case State::Closing:
        return tr("Closing");
    case State::LastAck:
        return tr("Last ACK");
    case State::TimeWait:
        return tr("Time wait");
    case State::DeleteTcb:
        return tr("Being deleted");
    case State::Unknown:
        return tr("Unknown");
    }
    return {};
}

QString SocketModel::stateKeyword(State state) {
    switch (state) {
    case State::None:
        return {};
    case State::Closed:
        return QStringLiteral("closed");
    case State::Listen:
        return QStringLiteral("listen");
    case State::SynSent:
        return QStringLiteral("syn_sent");
    case State::SynReceived:
        return QStringLiteral("syn_received");
    case State::Established:
        return QStringLiteral("established");
    case State::FinWait1:
        return QStringLiteral("fin_wait_1");
    case State::FinWait2:
        return QStringLiteral("fin_wait_2");
    case State::CloseWait:
        return QStringLiteral("close_wait");
    case State::Closing:
        return QStringLiteral("closing");
    case State::LastAck:
        return QStringLiteral("last_ack");
    case State::TimeWait:
        return QStringLiteral("time_wait");
    case State::DeleteTcb:
        return QStringLiteral("delete_tcb");
    case State::Unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

QString SocketModel::stateDescription(State state) {
    switch (state) {
    case State::None:
        return {};
    case State::Closed:
        return tr("the socket is neither connected nor listening.");
    case State::Listen:
        return tr("it waits for connections.");
    case State::SynSent:
        return tr("this computer asked to connect, and waits for an answer. Connections that "
                  "stay in this state point to a host that's down, or to a firewall that drops "
                  "them.");
    case State::SynReceived:
        return tr("the other end asked to connect, and this computer answered; the handshake "
                  "isn't done yet.");
    case State::Established:
        return tr("the connection is open.");
    case State::FinWait1:
        return tr("this computer closed its side, and waits for the other end to acknowledge "
                  "that.");
    case State::FinWait2:
        return tr("this computer closed its side; the other end hasn't closed its own yet.");
    case State::CloseWait:
        return tr("the other end closed its side; the program here hasn't closed its own yet. "
                  "Connections that pile up in this state point to a program that doesn't close "
                  "them.");
    case State::Closing:
        return tr("both ends closed their sides at once, and wait for each other's "
                  "acknowledgment.");
    case State::LastAck:
        return tr("the other end closed its side first, then this computer; it waits for the "
                  "last acknowledgment.");
    case State::TimeWait:
        return tr("the connection is closed. The system holds on to its ports for a while, so "
                  "that packets still on the way don't reach a new connection between them.");
    case State::DeleteTcb:
        return tr("the system is deleting the connection.");
    case State::Unknown:
        return tr("the system has it in a state that TCP doesn't have.");
    }
    return {};
}

SocketModel::Phase SocketModel::phaseOf(State state) {
    switch (state) {
    case State::Listen:
        return Phase::Listening;
    case State::SynSent:
    case State::SynReceived:
        return Phase::Opening;
    case State::Established:
        return Phase::Open;
    case State::CloseWait:
        return Phase::CloseWait;
    case State::Closed:
    case State::FinWait1:
    case State::FinWait2:
    case State::Closing:
    case State::LastAck:
    case State::TimeWait:
    case State::DeleteTcb:
        return Phase::Closing;
    case State::None:
    case State::Unknown:
        return Phase::None;
    }
    return Phase::None;
}

QString SocketModel::protocolText(net::SocketEntry::Protocol protocol) {
    return protocol == Entry::Protocol::Tcp ? QStringLiteral("TCP") : QStringLiteral("UDP");
}

QString SocketModel::sinceText(const Row& row) {
    const QString s = row.since.toString(kTimeFormat);
    if (!row.sinceFrom.isValid()) return tr("There at the first read, at %1").arg(s);
    const QString f = row.sinceFrom.toString(kTimeFormat);
    if (f == s) {
        if (row.changedFrom) return tr("Changed from %1 at %2").arg(stateText(*row.changedFrom), s);
        return tr("Showed up at %1").arg(s);
    }
    if (row.changedFrom)
        return tr("Changed from %1 between %2 and %3").arg(stateText(*row.changedFrom), f, s);
    return tr("Showed up between %1 and %2").arg(f, s);
}

int SocketModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> SocketModel::roleNames() const {
    return {{KeyRole, "key"},
            {ProtocolRole, "protocol"},
            {LocalAddressRole, "localAddress"},
            {LocalPortRole, "localPort"},
            {LocalServiceRole, "localService"},
            {RemoteAddressRole, "remoteAddress"},
            {RemotePortRole, "remotePort"},
            {RemoteServiceRole, "remoteService"},
            {NameRole, "name"},
            {SocketStateRole, "socketState"},
            {PhaseRole, "phase"},
            {SinceRole, "since"},
            {SinceFirstReadRole, "sinceFirstRead"},
            {ListeningRole, "listening"},
            {DetailsRole, "details"},
            {ProcessRole, "process"},
            {ProcessIdRole, "processId"}};
}

QVariant SocketModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant SocketModel::heldData(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int at = index.row();
    const Row& row = shownAt(at);
    const Entry& e = row.entry;
    switch (role) {
    case Qt::DisplayRole:
        return rowText(at);
    case KeyRole:
        return row.key;
    case ProtocolRole:
        return protocolText(e.protocol);
    case LocalAddressRole:
        return row.localText;
    case LocalPortRole:
        return QString::number(e.localPort);
    case LocalServiceRole:
        return serviceOf(e, e.localPort);
    case RemoteAddressRole:
        return row.remoteText;
    case RemotePortRole:
        return e.remoteAddress ? QString::number(e.remotePort) : QString();
    case RemoteServiceRole:
        return e.remoteAddress ? serviceOf(e, e.remotePort) : QString();
    case NameRole:
        return nameOf(row);
    case SocketStateRole:
        return stateText(e.state);
    case PhaseRole:
        return QVariant::fromValue(phaseOf(e.state));
    case SinceRole:
        return row.since.toString(kTimeFormat);
    case SinceFirstReadRole:
        return !row.sinceFrom.isValid();
    case ListeningRole:
        return !e.remoteAddress.has_value();
    case DetailsRole:
        return details(at);
    case ProcessRole:
        return shownProcess(e.processName);
    case ProcessIdRole:
        return e.pid != 0 ? QString::number(e.pid) : QString();
    default:
        return {};
    }
}

QString SocketModel::nameOf(const Row& row) const {
    if (!namesShown_ || row.nameKey.isEmpty()) return {};
    return names_.value(row.nameKey);
}

QString SocketModel::nameAt(int row) const {
    if (row < 0 || row >= count()) return {};
    return nameOf(shownAt(row));
}

QString SocketModel::rowText(int at) const {
    if (at < 0 || at >= count()) return {};
    const Row& row = shownAt(at);
    const Entry& e = row.entry;
    QStringList parts{protocolText(e.protocol),
                      endpointText(e.localAddress, row.localText, e.localPort)};
    if (e.remoteAddress) {
        QString remote = endpointText(*e.remoteAddress, row.remoteText, e.remotePort);
        const QString name = nameOf(row);
        if (!name.isEmpty()) remote += QStringLiteral(" (") + name + QLatin1Char(')');
        parts.append(remote);
    } else {
        parts.append(QStringLiteral("*"));
    }
    const QString state = stateText(e.state);
    if (!state.isEmpty()) parts.append(state);
    if (e.pid != 0) {
        parts.append(e.processName.empty() ? tr("process %1").arg(e.pid)
                                           : shownProcess(e.processName) + QStringLiteral(" (") +
                                                 QString::number(e.pid) + QLatin1Char(')'));
    }
    return parts.join(QStringLiteral("  "));
}

QString SocketModel::details(int at) const {
    if (at < 0 || at >= count()) return {};
    const Row& row = shownAt(at);
    const Entry& e = row.entry;
    const QString protocol = protocolText(e.protocol);
    QStringList lines;
    if (e.remoteAddress) {
        lines.append(tr("A %1 connection between this computer's %2 and %3")
                         .arg(protocol,
                              endpointText(e.localAddress, row.localText, e.localPort) +
                                  serviceSuffix(e, e.localPort),
                              endpointText(*e.remoteAddress, row.remoteText, e.remotePort) +
                                  serviceSuffix(e, e.remotePort)));
        const QString name = nameOf(row);
        if (!name.isEmpty()) lines.append(tr("%1 is %2").arg(row.remoteText, name));
    } else if (!unspecified(e.localAddress)) {
        const QString local = endpointText(e.localAddress, row.localText, e.localPort) +
                              serviceSuffix(e, e.localPort);
        lines.append(e.state == State::Listen
                         ? tr("A %1 socket that listens on %2").arg(protocol, local)
                         : tr("A %1 socket on %2").arg(protocol, local));
    } else {
        const QString port = QString::number(e.localPort) + serviceSuffix(e, e.localPort);
        lines.append(e.state == State::Listen
                         ? tr("A %1 socket that listens on port %2 of all of this computer's "
                              "addresses")
                               .arg(protocol, port)
                         : tr("A %1 socket on port %2 of all of this computer's addresses")
                               .arg(protocol, port));
    }
    if (e.state != State::None)
        lines.append(tr("%1: %2").arg(stateText(e.state), stateDescription(e.state)));
    if (e.pid != 0) {
        const QString name = shownProcess(e.processName);
        const QString path = shownProcess(e.processPath);
        const QString pid = QString::number(e.pid);
        if (name.isEmpty())
            lines.append(tr("Opened by process %1").arg(pid));
        else if (path.isEmpty())
            lines.append(tr("Opened by %1, process %2").arg(name, pid));
        else
            lines.append(tr("Opened by %1, process %2: %3").arg(name, pid, path));
    }
    lines.append(sinceText(row));
    return lines.join(QLatin1Char('\n'));
}

QString SocketModel::keyAt(int row) const {
    if (row < 0 || row >= count()) return {};
    return shownAt(row).key;
}

int SocketModel::rowOf(const QString& key) const {
    for (int row = 0; row < count(); ++row)
        if (shownAt(row).key == key) return row;
    return -1;
}

bool SocketModel::hasRemoteEndAt(int row) const {
    if (row < 0 || row >= count()) return false;
    return shownAt(row).entry.remoteAddress.has_value();
}

QString SocketModel::processAt(int row) const {
    if (row < 0 || row >= count()) return {};
    return QString::fromStdString(shownAt(row).entry.processName);
}

QString SocketModel::shownProcessAt(int row) const {
    if (row < 0 || row >= count()) return {};
    return shownProcess(shownAt(row).entry.processName);
}

QString SocketModel::cellText(int at, int column) const {
    const QString text = exportCellText(at, column);
    return column == ProcessCell ? withVisibleDirectionMarks(text) : text;
}

QString SocketModel::exportCellText(int at, int column) const {
    if (at < 0 || at >= count()) return {};
    const Row& row = shownAt(at);
    const Entry& e = row.entry;
    switch (column) {
    case ProtocolCell:
        return protocolText(e.protocol);
    case ProcessCell: {
        const QString name = QString::fromStdString(e.processName);
        const QString pid = e.pid != 0 ? QString::number(e.pid) : QString();
        if (name.isEmpty()) return pid;
        return pid.isEmpty() ? name : name + QLatin1Char(' ') + pid;
    }
    case LocalAddressCell:
        return row.localText;
    case LocalPortCell:
        return portCell(QString::number(e.localPort), serviceOf(e, e.localPort));
    case RemoteAddressCell:
        return row.remoteText;
    case RemotePortCell:
        if (!e.remoteAddress) return {};
        return portCell(QString::number(e.remotePort), serviceOf(e, e.remotePort));
    case StateCell:
        return stateText(e.state);
    case SinceCell:
        return row.since.toString(kTimeFormat);
    case NameCell:
        return nameOf(row);
    default:
        return {};
    }
}

QString SocketModel::copyRowText(int row) const {
    return joinedRowText(*this, row, columnCount());
}

QString SocketModel::columnText(int column) const {
    return joinedColumnText(*this, column, columnCount());
}

QString SocketModel::addressText(int at, int column) const {
    if (at < 0 || at >= count()) return {};
    const Row& row = shownAt(at);
    if (column == LocalAddressCell || column == LocalPortCell) return row.localText;
    return row.entry.remoteAddress ? row.remoteText : row.localText;
}

QString SocketModel::toCsv() const {
    QString csv = csvHeader(columns());
    for (const Row* shown : shownRows_) {
        const Row& row = *shown;
        const Entry& e = row.entry;
        const bool remote = e.remoteAddress.has_value();
        const QStringList fields{e.protocol == Entry::Protocol::Tcp ? QStringLiteral("tcp")
                                                                    : QStringLiteral("udp"),
                                 row.localText,
                                 QString::number(e.localPort),
                                 row.remoteText,
                                 remote ? QString::number(e.remotePort) : QString(),
                                 nameOf(row),
                                 stateKeyword(e.state),
                                 isoWithOffset(row.since),
                                 QString::fromStdString(e.processName),
                                 e.pid != 0 ? QString::number(e.pid) : QString()};
        csv += csvLine(fields);
    }
    return csv;
}

} // namespace corvane::app
