// The list's cleaning on its own: the command line checks --probe-names with
// it in a program that links none of the list's QML side.
#include "app/core/common_name_list.h"

#include "proto/dns_name.h"

namespace corvane::app {

QStringList CommonNameList::normalized(const QStringList& list) {
    QStringList result;
    for (const QString& entry : list) {
        if (result.size() >= maximumNames) break;
        const QString cleaned = entry.trimmed().toLower();
        if (cleaned.isEmpty()) continue;
        const QByteArray utf8 = cleaned.toUtf8();
        if (!proto::DnsName::fromText(std::string_view(utf8.constData(), size_t(utf8.size()))))
            continue;
        if (!result.contains(cleaned)) result.append(cleaned);
    }
    return result;
}

} // namespace corvane::app
