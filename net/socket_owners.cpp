#include "net/socket_owners.h"

#include "net/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace corvane::net {

namespace {

constexpr size_t direntRoom = 32 * 1024;
// How often one read lists stale owners afresh and looks again; each time
// lists every stale owner in full, so the second look normally settles it.
constexpr int kOwnerChecks = 3;
// Descriptor checks of one read run on up to this many threads, each with
// this many checks at least: fewer are done sooner than a thread starts.
constexpr size_t kCheckThreads = 4;
constexpr size_t kChecksPerThread = 512;

template <typename T> bool parseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The socket inode behind one descriptor link (a path relative to directory):
// 0 when it is not a socket, nullopt when the descriptor is gone.
std::optional<uint32_t> socketInode(int directory, const char* link) {
    char target[64];
    ssize_t length = ::readlinkat(directory, link, target, sizeof target);
    if (length < 0) return std::nullopt;
    std::string_view text(target, static_cast<size_t>(length));
    constexpr std::string_view prefix = "socket:[";
    uint32_t inode = 0;
    if (text.size() > prefix.size() + 1 && text.starts_with(prefix) && text.back() == ']' &&
        parseNumber(text.substr(prefix.size(), text.size() - prefix.size() - 1), inode))
        return inode;
    return 0;
}

std::string processName(int proc, int32_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "%d/comm", static_cast<int>(pid));
    const UniqueFd file(::openat(proc, path, O_RDONLY | O_CLOEXEC));
    if (!file) return {};
    char text[64];
    ssize_t length;
    do {
        length = ::read(file.get(), text, sizeof text);
    } while (length < 0 && errno == EINTR);
    if (length <= 0) return {};
    std::string name(text, static_cast<size_t>(length));
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

std::string processPath(int proc, int32_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "%d/exe", static_cast<int>(pid));
    char target[4096];
    ssize_t length = ::readlinkat(proc, path, target, sizeof target);
    if (length <= 0) return {};
    return std::string(target, static_cast<size_t>(length));
}

// The device of the sockets' file system, 0 when unknown: an inode number
// is a socket's only beside it.
dev_t socketDevice() {
    const UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    struct stat status {};
    if (!socket || ::fstat(socket.get(), &status) != 0 || !S_ISSOCK(status.st_mode)) return 0;
    return status.st_dev;
}

// The open folder of a process's descriptors, opened once per check of
// many owners; -1 when it cannot be opened.
int descriptorFolder(int proc, int32_t pid, std::unordered_map<int32_t, UniqueFd>& open) {
    auto folder = open.find(pid);
    if (folder == open.end()) {
        char path[32];
        std::snprintf(path, sizeof path, "%d/fd", static_cast<int>(pid));
        folder =
            open.emplace(pid, UniqueFd(::openat(proc, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)))
                .first;
    }
    return folder->second ? folder->second.get() : -1;
}

// Runs work(begin, end) over [0, count) in a few parts at once. Each check of
// a descriptor is a walk through /proc of some microseconds, and at tens of
// thousands of sockets one read's share of them runs to thousands: the
// kernel walks them side by side on other cores. A part that gets no thread
// runs here.
template <class Work> void inParts(size_t count, const Work& work) {
    const size_t parts =
        std::min<size_t>({kCheckThreads, std::max<size_t>(1, std::thread::hardware_concurrency()),
                          count / kChecksPerThread});
    if (parts <= 1) {
        work(size_t{0}, count);
        return;
    }
    const size_t part = (count + parts - 1) / parts;
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    for (size_t begin = part; begin < count; begin += part) {
        const size_t end = std::min(count, begin + part);
        try {
            helpers.emplace_back([&work, begin, end] { work(begin, end); });
        } catch (const std::system_error&) {
            work(begin, end);
        }
    }
    work(size_t{0}, part);
    for (std::thread& helper : helpers)
        helper.join();
}

// Whether the pids /proc lists are those of this process's pid namespace,
// the one that CPU time clocks are asked in.
bool ownPidNamespaceShown() {
    char target[32];
    const ssize_t length = ::readlink("/proc/self", target, sizeof target);
    pid_t pid = 0;
    return length > 0 && parseNumber(std::string_view(target, size_t(length)), pid) &&
           pid == ::getpid();
}

bool ownDescriptorCountKnown() {
    struct stat status {};
    // This process holds descriptors, so a kernel that reports the count
    // gives a size above 0.
    return ::stat("/proc/self/fd", &status) == 0 && status.st_size > 0;
}

} // namespace

SocketOwners::SocketOwners()
    : dirents(direntRoom), countsKnown(ownDescriptorCountKnown()),
      cpuTimesKnown(ownPidNamespaceShown()), sockets(socketDevice()) {}

std::optional<uint32_t> SocketOwners::follow(int directory, const char* link) {
    ++followed;
    return socketInode(directory, link);
}

bool SocketOwners::holds(int directory, const char* link, uint32_t inode) const {
    if (sockets == 0) {
        const std::optional<uint32_t> held = socketInode(directory, link);
        return held && *held == inode;
    }
    // Through the link to the file's status: the kernel need not write out
    // the link's text, which makes this check the cheaper one.
    struct stat status {};
    return ::fstatat(directory, link, &status, 0) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_dev == sockets && status.st_ino == inode;
}

uint64_t SocketOwners::descriptorsFollowed() {
    std::lock_guard lock(mutex);
    return followed;
}

std::vector<int32_t> SocketOwners::listPids(int proc) {
    std::vector<int32_t> pids;
    const UniqueFd directory(::openat(proc, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) return pids;
    for (;;) {
        ssize_t length = ::getdents64(directory.get(), dirents.data(), dirents.size());
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            auto* entry = reinterpret_cast<const dirent64*>(dirents.data() + offset);
            offset += entry->d_reclen;
            int32_t pid = 0;
            if (parseNumber(entry->d_name, pid) && pid > 0) pids.push_back(pid);
        }
    }
    return pids;
}

void SocketOwners::listDescriptors(int directory) {
    numbers.clear();
    for (;;) {
        ssize_t length = ::getdents64(directory, dirents.data(), dirents.size());
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            auto* entry = reinterpret_cast<const dirent64*>(dirents.data() + offset);
            offset += entry->d_reclen;
            int32_t number = 0;
            if (parseNumber(entry->d_name, number)) numbers.push_back(number);
        }
    }
    if (!std::is_sorted(numbers.begin(), numbers.end())) std::sort(numbers.begin(), numbers.end());
}

void SocketOwners::dropDescriptors(Process& process) {
    for (const Descriptor& descriptor : process.descriptors)
        if (descriptor.inode != 0) ownersStale = true;
    process.descriptors.clear();
}

void SocketOwners::refresh(int proc, int32_t pid, Process& process, Depth depth,
                           const std::unordered_set<uint32_t>* table) {
    char path[32];
    std::snprintf(path, sizeof path, "%d/fd", static_cast<int>(pid));
    struct stat status {};
    if (::fstatat(proc, path, &status, 0) != 0) {
        // Gone meanwhile, or not ours to look at.
        dropDescriptors(process);
        process.directoryInode = 0;
        process.count = -1;
        return;
    }
    const bool sameProcess = process.directoryInode == status.st_ino;
    if (depth == Depth::Changed && sameProcess && countsKnown && process.count == status.st_size)
        return;
    // A full listing trusts nothing it knew: every number is followed again.
    if (depth == Depth::All) dropDescriptors(process);
    if (!sameProcess) {
        dropDescriptors(process);
        process.directoryInode = status.st_ino;
    }
    process.count = status.st_size;

    const UniqueFd directory(::openat(proc, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) {
        dropDescriptors(process);
        return;
    }
    listDescriptors(directory.get());

    // Merge the listing into what is known: a number seen before keeps its
    // socket (in the deep pass only when that socket is one of the table's),
    // a new number is followed.
    merged.clear();
    merged.reserve(numbers.size());
    auto known = process.descriptors.begin();
    const auto knownEnd = process.descriptors.end();
    char name[16];
    for (int32_t number : numbers) {
        while (known != knownEnd && known->number < number) {
            if (known->inode != 0) ownersStale = true;
            ++known;
        }
        if (known != knownEnd && known->number == number) {
            // A socket that others hold too can leave this number without
            // leaving the table: the changed pass has the rebuild check it,
            // the deep pass follows the number again at once.
            bool shared = false;
            if (known->inode != 0) {
                auto owner = owners.find(known->inode);
                shared = owner != owners.end() && owner->second.holders > 1;
            }
            const bool keep =
                depth == Depth::Changed || (depth == Depth::Deep && known->inode != 0 && !shared &&
                                            table->count(known->inode) != 0);
            if (keep) {
                if (shared) ownersStale = true;
                merged.push_back(*known++);
                continue;
            }
        }
        auto end = std::to_chars(name, name + sizeof name - 1, number).ptr;
        *end = '\0';
        std::optional<uint32_t> inode = follow(directory.get(), name);
        const uint32_t before = known != knownEnd && known->number == number ? (known++)->inode : 0;
        if (!inode) {
            if (before != 0) ownersStale = true;
            continue; // closed meanwhile
        }
        if (*inode != before) ownersStale = true;
        merged.push_back({number, *inode, pass});
    }
    for (; known != knownEnd; ++known)
        if (known->inode != 0) ownersStale = true;
    process.descriptors.swap(merged);
}

void SocketOwners::countOwners() {
    owners.clear();
    for (const auto& [pid, process] : processes)
        for (const Descriptor& descriptor : process.descriptors) {
            if (descriptor.inode == 0) continue;
            Owner& owner = owners.try_emplace(descriptor.inode, Owner{pid, descriptor.number, 0})
                               .first->second;
            if (pid < owner.pid) {
                owner.pid = pid;
                owner.number = descriptor.number;
            }
            ++owner.holders;
        }
}

void SocketOwners::rebuildOwners(int proc) {
    countOwners();
    // Follow every descriptor of a shared socket again: the number may now
    // hold something else while the others keep the socket alive.
    bool changed = false;
    char path[48];
    for (auto& [pid, process] : processes) {
        auto& descriptors = process.descriptors;
        for (auto it = descriptors.begin(); it != descriptors.end();) {
            if (it->inode == 0 || owners.find(it->inode)->second.holders < 2) {
                ++it;
                continue;
            }
            std::snprintf(path, sizeof path, "%d/fd/%d", static_cast<int>(pid),
                          static_cast<int>(it->number));
            std::optional<uint32_t> inode = follow(proc, path);
            if (inode && *inode == it->inode) {
                (it++)->verified = pass;
                continue;
            }
            changed = true;
            if (!inode) {
                it = descriptors.erase(it);
                continue;
            }
            it->verified = pass;
            (it++)->inode = *inode;
        }
    }
    if (changed) countOwners();
    ownersStale = false;
}

void SocketOwners::runChecks(std::vector<Check>& checks) const {
    // By process and number: a part then mostly walks one process's folder,
    // where the kernel's walks would otherwise queue behind one another.
    std::sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) {
        return a.folder != b.folder ? a.folder < b.folder : a.number < b.number;
    });
    inParts(checks.size(), [&](size_t begin, size_t end) {
        char name[16];
        for (size_t c = begin; c < end; ++c) {
            Check& check = checks[c];
            if (check.folder < 0) continue;
            *std::to_chars(name, name + sizeof name - 1, check.number).ptr = '\0';
            check.held = holds(check.folder, name, check.inode);
        }
    });
}

std::vector<int32_t> SocketOwners::staleOwners(int proc, const std::vector<uint32_t>& inodes,
                                               std::vector<int32_t>& found,
                                               const std::vector<Owner*>& ownerOf) {
    // One descriptor folder open per owner, for this check only.
    std::unordered_map<int32_t, UniqueFd> folders;
    std::vector<Check> checks;
    for (size_t i = 0; i < found.size(); ++i) {
        const int32_t pid = found[i];
        if (pid == 0) continue;
        const Owner* owner = ownerOf[i];
        // A socket that only this owner holds is checked on one read in
        // kCheckEvery, chosen by its inode; a shared one on every read.
        if (owner && owner->holders < 2 && inodes[i] % kCheckEvery != pass % kCheckEvery) continue;
        Check check;
        check.inode = inodes[i];
        check.index = i;
        if (owner) {
            if (auto process = processes.find(pid); process != processes.end()) {
                check.descriptor = descriptorAt(process->second, owner->number);
                // Followed or checked in this pass already, or its process
                // has not run since.
                const Descriptor* seen = check.descriptor;
                if (seen && seen->inode == inodes[i] &&
                    (seen->verified == pass ||
                     (owner->holders < 2 && process->second.ran <= seen->verified)))
                    continue;
            }
            check.folder = descriptorFolder(proc, pid, folders);
            check.number = owner->number;
        }
        if (check.folder >= 0) ++followed;
        checks.push_back(check);
    }
    runChecks(checks);
    std::sort(checks.begin(), checks.end(),
              [](const Check& a, const Check& b) { return a.index < b.index; });
    std::vector<int32_t> stale;
    for (const Check& check : checks) {
        if (check.held) {
            if (check.descriptor) check.descriptor->verified = pass;
            continue;
        }
        const int32_t pid = std::exchange(found[check.index], 0);
        if (std::find(stale.begin(), stale.end(), pid) == stale.end()) stale.push_back(pid);
    }
    return stale;
}

void SocketOwners::checkAhead() {
    std::lock_guard lock(mutex);
    const uint32_t next = pass + 1;
    const UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc || ownersStale) return;
    std::unordered_map<int32_t, UniqueFd> folders;
    std::vector<Check> checks;
    std::unordered_map<int32_t, bool> idle; // by pid: has not run since its last sample
    for (auto& [inode, owner] : owners) {
        // Only sockets of the last table; shared ones are checked at every
        // read, after the tables.
        if (owner.listed != pass || owner.holders > 1 || inode % kCheckEvery != next % kCheckEvery)
            continue;
        auto process = processes.find(owner.pid);
        if (process == processes.end()) continue;
        Descriptor* descriptor = descriptorAt(process->second, owner.number);
        if (!descriptor || descriptor->inode != inode) continue;
        // What assign would skip as idle is not checked here either.
        auto [still, first] = idle.try_emplace(owner.pid, false);
        if (first) still->second = cpuTimeNow(process->second) == process->second.cpuNs;
        if (still->second && process->second.ran <= descriptor->verified) continue;
        Check check;
        check.inode = inode;
        check.folder = descriptorFolder(proc.get(), owner.pid, folders);
        check.number = owner.number;
        check.descriptor = descriptor;
        checks.push_back(check);
    }
    runChecks(checks);
    // Those that hold their socket count as checked in the next pass; the
    // others are left to it.
    for (const Check& check : checks) {
        if (check.folder >= 0) ++followed;
        if (check.held) check.descriptor->verified = next;
    }
}

void SocketOwners::sampleCpu(int32_t pid, Process& process) {
    process.clockKnown =
        process.clockKnown ||
        (cpuTimesKnown && ::clock_getcpuclockid(static_cast<pid_t>(pid), &process.clock) == 0);
    const std::optional<uint64_t> ns = cpuTimeNow(process);
    if (!ns) {
        process.ran = pass;
        return;
    }
    if (*ns != process.cpuNs) process.ran = pass;
    process.cpuNs = *ns;
}

std::optional<uint64_t> SocketOwners::cpuTimeNow(const Process& process) {
    timespec now{};
    if (!process.clockKnown || ::clock_gettime(process.clock, &now) != 0) return std::nullopt;
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

SocketOwners::Descriptor* SocketOwners::descriptorAt(Process& process, int32_t number) {
    auto& descriptors = process.descriptors;
    auto it = std::lower_bound(
        descriptors.begin(), descriptors.end(), number,
        [](const Descriptor& descriptor, int32_t value) { return descriptor.number < value; });
    return it != descriptors.end() && it->number == number ? &*it : nullptr;
}

void SocketOwners::assign(const std::vector<uint32_t>& inodes, std::vector<SocketEntry>& entries) {
    std::lock_guard lock(mutex);
    const UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc) return;

    ++pass;
    for (int32_t pid : listPids(proc.get())) {
        Process& process = processes[pid];
        process.seen = pass;
        // Before its descriptors are looked at: a change after this moves
        // its CPU time by the next pass.
        sampleCpu(pid, process);
        refresh(proc.get(), pid, process, Depth::Changed, nullptr);
    }
    for (auto it = processes.begin(); it != processes.end();) {
        if (it->second.seen == pass) {
            ++it;
            continue;
        }
        dropDescriptors(it->second);
        it = processes.erase(it);
    }
    if (ownersStale) rebuildOwners(proc.get());

    // The owner of each socket; true when one that is neither placed nor
    // known to be unplaceable is left.
    const size_t count = std::min(inodes.size(), entries.size());
    std::vector<int32_t> found(count, 0);
    // Kept for the check of the owners found: one look-up a socket, not two.
    std::vector<Owner*> ownerOf(count, nullptr);
    auto place = [&] {
        bool missing = false;
        for (size_t i = 0; i < count; ++i) {
            ownerOf[i] = nullptr;
            if (inodes[i] == 0) continue;
            auto owner = owners.find(inodes[i]);
            if (owner != owners.end()) {
                found[i] = owner->second.pid;
                owner->second.listed = pass;
                ownerOf[i] = &owner->second;
            } else if (orphans.count(inodes[i]) == 0) {
                missing = true;
            }
        }
        return missing;
    };
    bool deepDone = false;
    for (int check = 0;; ++check) {
        if (place() && !deepDone) {
            deepDone = true;
            const std::unordered_set<uint32_t> table(inodes.begin(), inodes.end());
            for (auto& [pid, process] : processes)
                refresh(proc.get(), pid, process, Depth::Deep, &table);
            if (ownersStale) rebuildOwners(proc.get());
            place();
        }
        // The owner found must hold the socket now. A process whose
        // descriptor count stayed the same was not listed again, and may
        // have closed the socket and reused the number meanwhile: such a
        // process is listed afresh and the owners are found again.
        const std::vector<int32_t> stale = staleOwners(proc.get(), inodes, found, ownerOf);
        if (stale.empty() || check == kOwnerChecks) break;
        for (int32_t pid : stale) {
            auto it = processes.find(pid);
            if (it != processes.end()) refresh(proc.get(), pid, it->second, Depth::All, nullptr);
        }
        if (ownersStale) rebuildOwners(proc.get());
        std::fill(found.begin(), found.end(), 0);
    }

    orphans.clear();
    struct Names {
        std::string name;
        std::string path;
    };
    std::unordered_map<int32_t, Names> names;
    for (size_t i = 0; i < count; ++i) {
        const int32_t pid = found[i];
        if (pid == 0) {
            if (inodes[i] != 0) orphans.insert(inodes[i]);
            continue;
        }
        auto [it, inserted] = names.try_emplace(pid);
        if (inserted) it->second = {processName(proc.get(), pid), processPath(proc.get(), pid)};
        SocketEntry& entry = entries[i];
        entry.pid = pid;
        entry.processName = it->second.name;
        entry.processPath = it->second.path;
    }
}

} // namespace corvane::net
