#include "net/wifi_radio.h"

#include <filesystem>
#include <fstream>

namespace corvane::net {

namespace {

// The value of a sysfs flag file ("0" or "1"), empty when it can't be read.
std::optional<bool> readFlag(const std::filesystem::path& path) {
    std::ifstream file(path);
    int value = -1;
    if (!(file >> value) || (value != 0 && value != 1)) return std::nullopt;
    return value == 1;
}

} // namespace

std::optional<bool> wifiRadioPower(const std::string& interfaceName,
                                   const std::string& netClassDirectory) {
    if (interfaceName.empty() || interfaceName == "." || interfaceName == ".." ||
        interfaceName.find('/') != std::string::npos)
        return std::nullopt;

    const auto phy = std::filesystem::path(netClassDirectory) / interfaceName / "phy80211";
    std::optional<bool> power;
    std::error_code error;
    for (std::filesystem::directory_iterator it(phy, error), end; !error && it != end;
         it.increment(error)) {
        const auto& path = it->path();
        if (!path.filename().string().starts_with("rfkill")) continue;
        auto soft = readFlag(path / "soft");
        auto hard = readFlag(path / "hard");
        if (!soft || !hard) continue;
        if (*soft || *hard) return false;
        power = true;
    }
    return power;
}

} // namespace corvane::net
