#include "net/system_files.h"

#include <charconv>
#include <dirent.h>
#include <fstream>
#include <sstream>

namespace corvane::net {

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void forEachDirectoryEntry(const std::string& directory,
                           const std::function<void(std::string_view name)>& fn) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir))
        fn(std::string_view(entry->d_name));
    ::closedir(dir);
}

std::optional<uint32_t> interfaceIndexOfName(std::string_view name) {
    uint32_t index = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc{} || end != name.data() + name.size() || index == 0) return std::nullopt;
    return index;
}

} // namespace corvane::net
