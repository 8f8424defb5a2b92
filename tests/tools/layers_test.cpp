// The layers' include rules, read from every #include of the sources: proto/
// uses nothing above it, net/ only proto/, engine/ only net/ and proto/, no Qt
// below app/, app/core/ and the shared parts no tool, and no tool another's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of app/ that every tool may use; every other folder is a tool's.
const std::set<std::string> kSharedAppParts = {"app/core", "app/probe", "app/plot"};

// The unit a source path belongs to: a layer, app/core, a shared part, a tool
// folder such as app/ping, or "app" for the files that put the program together.
std::string unitOf(const std::string& path) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return path;
    const std::string top = path.substr(0, first);
    if (top != "app") return top;
    const size_t second = path.find('/', first + 1);
    if (second == std::string::npos) return "app";
    return path.substr(0, second);
}

bool isTool(const std::string& unit) {
    return unit.rfind("app/", 0) == 0 && !kSharedAppParts.contains(unit);
}

// Why `from` may not include `to`, or empty when it may.
std::string forbidden(const std::string& from, const std::string& to) {
    if (from == to) return {};
    const std::set<std::string> layers = {"proto", "net", "engine", "style"};
    if (from == "proto") return "proto/ includes nothing above it";
    if (from == "net")
        return to == "proto" ? std::string() : std::string("net/ includes only proto/");
    if (from == "engine")
        return to == "net" || to == "proto" ? std::string()
                                            : std::string("engine/ includes only net/ and proto/");
    if (from == "style") return "style/ includes nothing of the application";
    if (from == "app") return {};
    const bool below = layers.contains(to) || to == "app/core";
    if (from == "app/core")
        return below ? std::string()
                     : std::string("app/core/ includes no tool's folder nor a shared part");
    if (below || kSharedAppParts.contains(to)) return {};
    if (isTool(to))
        return isTool(from) ? from + "/ includes no other tool's folder"
                            : from + "/ is shared and includes no tool's folder";
    return from + "/ may not include " + to + "/";
}

bool isQtHeader(const std::string& header) {
    static const std::regex qt("^(Q[A-Z][A-Za-z]*|Qt[A-Za-z]*/.*|q[a-z0-9_]+\\.h)$");
    return std::regex_match(header, qt);
}

struct Include {
    std::string file;
    int line = 0;
    std::string header;
    bool quoted = false;
};

std::vector<Include> includesOf(const fs::path& root, const fs::path& file) {
    static const std::regex directive("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"].*");
    std::vector<Include> result;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch match;
        if (!std::regex_match(text, match, directive)) continue;
        result.push_back(
            {fs::relative(file, root).string(), line, match[2].str(), match[1] == "\""});
    }
    return result;
}

// Every arrow of the tree that breaks a rule, one line each.
std::vector<std::string> brokenArrows(const fs::path& root) {
    std::vector<std::string> broken;
    const std::vector<std::string> folders = {"proto", "net", "engine", "style", "app"};
    for (const std::string& folder : folders) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            for (const Include& include : includesOf(root, entry.path())) {
                const std::string from = unitOf(include.file);
                const std::string where = include.file + ":" + std::to_string(include.line) +
                                          " includes " + include.header + ": ";
                if (!include.quoted) {
                    const bool belowApp = from == "proto" || from == "net" || from == "engine";
                    if (belowApp && isQtHeader(include.header))
                        broken.push_back(where + "no Qt below app/");
                    continue;
                }
                // Generated files (moc output) sit beside their source.
                if (include.header.find('/') == std::string::npos) continue;
                const std::string why = forbidden(from, unitOf(include.header));
                if (!why.empty()) broken.push_back(where + why);
            }
        }
    }
    std::sort(broken.begin(), broken.end());
    return broken;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

TEST(Layers, TheSourcesKeepTheirIncludeRules) {
    const std::vector<std::string> broken = brokenArrows(CORVANE_SOURCE_DIR);
    EXPECT_TRUE(broken.empty()) << "includes against the layers' rules:\n" << joined(broken);
}

// A session kind's types reach only the files that use that kind: the engine's
// header, which every user of the engine includes, declares them only.
TEST(Layers, TheEngineHeaderIncludesNoSessionTypes) {
    const fs::path root = CORVANE_SOURCE_DIR;
    for (const Include& include : includesOf(root, root / "engine/engine.h")) {
        const bool types =
            include.header.rfind("engine/", 0) == 0 && include.header.ends_with("_types.h");
        EXPECT_FALSE(types) << "engine/engine.h:" << include.line << " includes " << include.header;
    }
}

TEST(Layers, RulesOfOneArrow) {
    struct Case {
        std::string from;
        std::string to;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"proto/a.h", "proto/b.h", true},           {"proto/a.h", "net/b.h", false},
        {"net/a.cpp", "proto/b.h", true},           {"net/a.cpp", "engine/b.h", false},
        {"engine/a.cpp", "net/b.h", true},          {"engine/a.cpp", "app/core/b.h", false},
        {"style/a.cpp", "app/core/b.h", false},     {"app/core/a.cpp", "engine/b.h", true},
        {"app/core/a.cpp", "style/b.h", true},      {"app/core/a.cpp", "app/ping/b.h", false},
        {"app/core/a.cpp", "app/probe/b.h", false}, {"app/probe/a.h", "app/core/b.h", true},
        {"app/plot/a.h", "app/probe/b.h", true},    {"app/plot/a.h", "app/wifi/b.h", false},
        {"app/ping/a.h", "app/probe/b.h", true},    {"app/ping/a.h", "app/ping/c.h", true},
        {"app/ping/a.h", "app/trace/b.h", false},   {"app/tools.cpp", "app/ping/b.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forbidden(unitOf(c.from), unitOf(c.to)).empty(), c.allowed)
            << c.from << " -> " << c.to;
}

TEST(Layers, QtHeadersAreRecognised) {
    for (const char* header :
         {"QString", "QtCore/QObject", "QtQml/qqmlregistration.h", "qglobal.h"})
        EXPECT_TRUE(isQtHeader(header)) << header;
    for (const char* header : {"vector", "sys/socket.h", "linux/netlink.h", "gtest/gtest.h"})
        EXPECT_FALSE(isQtHeader(header)) << header;
}

} // namespace
