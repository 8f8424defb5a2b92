#include "net/resolver_config.h"

#include "net/socket_address.h"
#include "net/system_files.h"
#include "net/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane::net {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        const size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos]))
            ++pos;
        if (pos > start) result.push_back(line.substr(start, pos - start));
    }
    return result;
}

template <typename Fn> void forEachLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// A zone that names an interface takes that interface's decimal index, the
// form every address read from the system carries.
void normaliseZone(proto::IpAddress& address) {
    if (address.zone.empty()) return;
    if (const uint32_t index = scopeIdFromZone(address.zone); index != 0)
        address.zone = zoneFromScopeId(index);
}

// One server entry of resolved's files: "addr", "addr:port" (IPv4),
// "[addr]:port", each optionally followed by "%interface" and "#name".
std::optional<proto::IpAddress> parseResolvedServer(std::string_view entry) {
    entry = entry.substr(0, entry.find('#'));
    std::string_view zone;
    std::string_view host;
    if (!entry.empty() && entry.front() == '[') {
        const size_t close = entry.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = entry.substr(1, close - 1);
        std::string_view rest = entry.substr(close + 1);
        if (const size_t percent = rest.find('%'); percent != std::string_view::npos)
            zone = rest.substr(percent + 1);
    } else {
        if (const size_t percent = entry.find('%'); percent != std::string_view::npos) {
            zone = entry.substr(percent + 1);
            entry = entry.substr(0, percent);
        }
        host = entry;
        if (std::count(host.begin(), host.end(), ':') == 1) host = host.substr(0, host.find(':'));
    }
    std::optional<proto::IpAddress> address = proto::IpAddress::parse(host);
    if (!address) return std::nullopt;
    if (address->isV6() && !zone.empty() && address->zone.empty()) address->zone = zone;
    return address;
}

} // namespace

ResolverConfig parseResolvConf(std::string_view text) {
    ResolverConfig config;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.front() == '#' || line.front() == ';') return;
        const std::vector<std::string_view> words = fields(line);
        if (words.size() < 2) return;
        if (words[0] == "nameserver") {
            if (auto address = proto::IpAddress::parse(words[1])) {
                normaliseZone(*address);
                config.servers.push_back(std::move(*address));
            }
        } else if (words[0] == "domain") {
            config.domain = std::string(words[1]);
        } else if (words[0] == "search") {
            config.search.assign(words.begin() + 1, words.end());
        }
    });
    return config;
}

ResolverConfig readResolvConf(const std::string& path) {
    return parseResolvConf(readTextFile(path));
}

LinkResolverConfig parseResolvedLink(std::string_view text, uint32_t interfaceIndex) {
    LinkResolverConfig link;
    link.interfaceIndex = interfaceIndex;
    forEachLine(text, [&](std::string_view line) {
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) return;
        const std::string_view key = line.substr(0, equals);
        const std::vector<std::string_view> values = fields(line.substr(equals + 1));
        if (key == "SERVERS" || key == "DNS") {
            link.servers.clear();
            for (const std::string_view value : values) {
                std::optional<proto::IpAddress> address = parseResolvedServer(value);
                if (!address) continue;
                if (address->isV6() && address->bytes[0] == 0xfe &&
                    (address->bytes[1] & 0xc0) == 0x80)
                    address->zone = zoneFromScopeId(interfaceIndex);
                else if (address->isV6())
                    address->zone.clear();
                link.servers.push_back(std::move(*address));
            }
        } else if (key == "DOMAINS") {
            link.searchDomains.clear();
            for (const std::string_view value : values)
                if (value.front() != '~') link.searchDomains.emplace_back(value);
        }
    });
    return link;
}

bool resolvedRuns(const std::string& runtimeDirectory) {
    const std::string path = runtimeDirectory + "/io.systemd.Resolve";
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) return false;
    // A socket file that nobody listens on any more refuses the connection.
    const int result =
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return result == 0 || errno == EAGAIN || errno == EINPROGRESS;
}

SystemResolverConfig readSystemResolverConfig(const ResolverPaths& paths) {
    SystemResolverConfig config;
    config.global = readResolvConf(paths.resolvConf);
    config.resolved = resolvedRuns(paths.resolvedDirectory);
    if (!config.resolved) return config;

    config.upstream = readResolvConf(paths.resolvedDirectory + "/resolv.conf");
    const std::string directory = paths.resolvedDirectory + "/netif";
    forEachDirectoryEntry(directory, [&](std::string_view name) {
        if (const std::optional<uint32_t> index = interfaceIndexOfName(name))
            config.links.push_back(
                parseResolvedLink(readTextFile(directory + "/" + std::string(name)), *index));
    });
    std::sort(config.links.begin(), config.links.end(),
              [](const LinkResolverConfig& a, const LinkResolverConfig& b) {
                  return a.interfaceIndex < b.interfaceIndex;
              });
    return config;
}

} // namespace corvane::net
