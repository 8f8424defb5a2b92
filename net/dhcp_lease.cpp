#include "net/dhcp_lease.h"

#include "net/system_files.h"

#include <charconv>
#include <ctime>

namespace corvane::net {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename T> std::optional<T> number(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The words of one statement; a quoted string is one word without its quotes.
std::vector<std::string_view> words(std::string_view statement) {
    std::vector<std::string_view> result;
    size_t pos = 0;
    while (pos < statement.size()) {
        while (pos < statement.size() && isSpace(statement[pos]))
            ++pos;
        if (pos >= statement.size()) break;
        if (statement[pos] == '"') {
            const size_t close = statement.find('"', pos + 1);
            const size_t end = close == std::string_view::npos ? statement.size() : close;
            result.push_back(statement.substr(pos + 1, end - pos - 1));
            pos = end + 1;
            continue;
        }
        const size_t start = pos;
        while (pos < statement.size() && !isSpace(statement[pos]))
            ++pos;
        result.push_back(statement.substr(start, pos - start));
    }
    return result;
}

// "W YYYY/MM/DD HH:MM:SS" (UTC) or "epoch N"; "never" and anything else give
// nothing.
std::optional<int64_t> leaseTime(const std::vector<std::string_view>& w) {
    if (w.size() >= 3 && w[1] == "epoch") {
        if (auto seconds = number<int64_t>(w[2])) return *seconds * kMicrosPerSecond;
        return std::nullopt;
    }
    if (w.size() < 4) return std::nullopt;
    std::tm parts{};
    const std::string text = std::string(w[2]) + " " + std::string(w[3]);
    const char* end = ::strptime(text.c_str(), "%Y/%m/%d %H:%M:%S", &parts);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return int64_t(::timegm(&parts)) * kMicrosPerSecond;
}

void applyStatement(DhcpLease& lease, int64_t& leaseSeconds,
                    const std::vector<std::string_view>& w) {
    if (w.empty()) return;
    if (w[0] == "interface" && w.size() >= 2) {
        lease.interfaceName = std::string(w[1]);
    } else if (w[0] == "fixed-address" && w.size() >= 2) {
        lease.address = proto::IpAddress::parse(w[1]);
    } else if (w[0] == "expire") {
        lease.expires = leaseTime(w);
    } else if (w[0] == "option" && w.size() >= 3) {
        if (w[1] == "dhcp-server-identifier") lease.server = proto::IpAddress::parse(w[2]);
        if (w[1] == "dhcp-lease-time") leaseSeconds = number<int64_t>(w[2]).value_or(-1);
    }
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

std::vector<DhcpLease> parseDhclientLeases(std::string_view text) {
    // Comments run from '#' outside a quoted string to the end of the line.
    std::string clean(text);
    for (size_t pos = 0, quoted = 0; pos < clean.size(); ++pos) {
        if (clean[pos] == '"') quoted ^= 1;
        if (clean[pos] == '#' && !quoted)
            while (pos < clean.size() && clean[pos] != '\n')
                clean[pos++] = ' ';
    }

    std::vector<DhcpLease> leases;
    std::optional<DhcpLease> current;
    int64_t leaseSeconds = -1; // none read
    const std::string_view body = clean;
    size_t start = 0;
    bool quoted = false;
    for (size_t pos = 0; pos < body.size(); ++pos) {
        const char c = body[pos];
        if (c == '"') quoted = !quoted;
        if (quoted || c == '"') continue;
        const std::string_view statement = body.substr(start, pos - start);
        if (c == '{') {
            const std::vector<std::string_view> head = words(statement);
            if (!head.empty() && head.back() == "lease") {
                current.emplace();
                leaseSeconds = -1;
            }
            start = pos + 1;
        } else if (c == ';') {
            if (current) applyStatement(*current, leaseSeconds, words(statement));
            start = pos + 1;
        } else if (c == '}') {
            if (current) {
                if (current->expires && leaseSeconds >= 0)
                    current->obtained = *current->expires - leaseSeconds * kMicrosPerSecond;
                leases.push_back(std::move(*current));
                current.reset();
            }
            start = pos + 1;
        }
    }
    return leases;
}

DhcpLease parseKeyValueLease(std::string_view text) {
    DhcpLease lease;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "ADDRESS") lease.address = proto::IpAddress::parse(value);
        if (key == "SERVER_ADDRESS") lease.server = proto::IpAddress::parse(value);
    }
    return lease;
}

std::vector<DhcpLease> readDhcpLeases(const DhcpLeaseSources& sources) {
    std::vector<DhcpLease> leases;
    forEachDirectoryEntry(sources.networkdDirectory, [&](std::string_view name) {
        const std::optional<uint32_t> index = interfaceIndexOfName(name);
        if (!index) return;
        DhcpLease lease =
            parseKeyValueLease(readTextFile(sources.networkdDirectory + "/" + std::string(name)));
        lease.interfaceIndex = *index;
        leases.push_back(std::move(lease));
    });

    for (const std::string& directory : sources.dhclientDirectories) {
        forEachDirectoryEntry(directory, [&](std::string_view name) {
            const std::string path = directory + "/" + std::string(name);
            if (name.starts_with("dhclient") &&
                (endsWith(name, ".leases") || endsWith(name, ".lease"))) {
                for (DhcpLease& lease : parseDhclientLeases(readTextFile(path)))
                    if (!lease.interfaceName.empty()) leases.push_back(std::move(lease));
                return;
            }
            // NetworkManager's own client: internal-<36-character uuid>-<interface>.lease
            constexpr std::string_view kPrefix = "internal-";
            constexpr size_t kUuid = 36;
            if (name.starts_with(kPrefix) && endsWith(name, ".lease") &&
                name.size() > kPrefix.size() + kUuid + 1 + 6 &&
                name[kPrefix.size() + kUuid] == '-') {
                DhcpLease lease = parseKeyValueLease(readTextFile(path));
                lease.interfaceName = std::string(name.substr(
                    kPrefix.size() + kUuid + 1, name.size() - kPrefix.size() - kUuid - 1 - 6));
                leases.push_back(std::move(lease));
            }
        });
    }
    return leases;
}

} // namespace corvane::net
