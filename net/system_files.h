#pragma once
// Reading the small state and configuration files the system keeps, and the
// folders in which it keeps one file per interface, named by its index.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::net {

// The whole file as it is; empty when it cannot be read.
std::string readTextFile(const std::string& path);

// Calls fn with the name of every entry of the directory ("." and ".." among
// them); nothing when it cannot be opened.
void forEachDirectoryEntry(const std::string& directory,
                           const std::function<void(std::string_view name)>& fn);

// The interface index a file is named by: a decimal number above 0 and
// nothing else.
std::optional<uint32_t> interfaceIndexOfName(std::string_view name);

} // namespace corvane::net
