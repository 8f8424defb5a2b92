#pragma once
// The lines of the Interfaces view: per interface a heading and one line per
// fact (MAC, speed, MTU, addresses with their notes, gateways, DHCP, DNS), and
// their text, CSV and clipboard forms.

#include "app/core/result_columns.h"
#include "engine/route_lookup_types.h"
#include "net/system_records.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvane::app {

class InterfaceModel : public QAbstractListModel, public ResultTableSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("InterfaceModels belong to an InterfacesContext")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum class Tone { Normal = 0, Muted = 1, Good = 2, Bad = 3 };
    Q_ENUM(Tone)

    enum Role {
        HeadingRole = Qt::UserRole + 1,
        LabelRole,
        ValueRole,
        NoteRole,
        ToneRole,
    };

    struct Line {
        bool heading = false;
        QString label;
        QString value;
        QString note;
        Tone tone = Tone::Normal;
        QString address; // what the line offers other tools; may be empty
    };

    // The detail lines' columns, which have no headings, and the CSV
    // export's fields.
    static const ResultTable& columns();
    const ResultTable& resultTable() const override { return columns(); }

    explicit InterfaceModel(QObject* parent = nullptr);
    ~InterfaceModel() override;

    // Replaces the configuration and the lines; lines of the same shape
    // (count, headings and labels) change in place, any other change resets.
    void setConfiguration(const engine::IpConfiguration& configuration);
    // The heading and the detail lines of one interface.
    static void appendLines(std::vector<Line>& lines, const net::NetworkInterface& interface);
    // The interface's addresses in line order: IPv4, link-local IPv4, IPv6,
    // temporary IPv6, link-local IPv6; the system's order within each.
    static std::vector<net::InterfaceAddress>
    orderedAddresses(const net::NetworkInterface& interface);
    // The gateways, IPv4 ones first, each family in stored order.
    static std::vector<proto::IpAddress> orderedGateways(const net::NetworkInterface& interface);

    // The last configuration given, its interfaces in list order.
    const engine::IpConfiguration& configuration() const { return configuration_; }
    const std::vector<Line>& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A heading's interface name, a detail line's value.
    Q_INVOKABLE QString valueAt(int row) const;
    // Columns 0 label, 1 value, 2 note.
    Q_INVOKABLE QString cellText(int row, int column) const;
    Q_INVOKABLE QString rowText(int row) const;
    // The column of every detail line (headings left out), one per line.
    Q_INVOKABLE QString columnText(int column) const;
    Q_INVOKABLE QString addressText(int row) const;
    Q_INVOKABLE bool isHeading(int row) const;

    // The host-name and read-time lines, then an indented block per interface.
    QString toText() const;
    // One line per address (one per interface without addresses), CRLF ends.
    QString toCsv() const;

signals:
    void countChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    engine::IpConfiguration configuration_;
    std::vector<Line> lines_;
};

} // namespace corvane::app
