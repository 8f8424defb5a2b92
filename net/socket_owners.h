#pragma once
// Which process owns a socket, found through the descriptor tables in /proc.
//
// Going through every descriptor of every process is the expensive part of a
// socket table read, so what one read learnt is kept for the next: per
// process the socket inode behind each descriptor number. A process is listed
// again only when it is new, its descriptor count changed or its pid now names
// another process, and only descriptor numbers not seen before are followed.
// A socket of the table that this leaves without owner (a descriptor number
// that was closed and opened again between two reads) starts one deeper pass
// that follows every descriptor not known to hold a socket of the table;
// sockets that pass cannot place either (those of processes this one may not
// inspect, of no process at all) are remembered and start no further pass.
// A socket that several descriptors hold (inherited across a fork, passed to
// another process) is checked at each of them whenever something changed, so
// that a number one holder reused for something else does not keep it.
// A process can also close a socket and reuse the number without its count
// changing while the socket lives on elsewhere. The owner of a shared socket
// is therefore checked at its descriptor on every read, every other owner on
// one read in kCheckEvery, chosen by inode: a socket that no other known
// descriptor holds then mostly leaves the table or reads without inode, and
// stays only where it is held unseen (by a process this one may not inspect,
// or in flight between processes). A process found stale is listed in full
// again. A read where nothing changed so checks a tenth of the owners; at
// tens of thousands of sockets those checks run on a few threads at once.
// A descriptor is not checked again while its process has not run since it
// was last followed or checked: a process that used no CPU time (all its
// threads together, as the kernel counts it in nanoseconds) has made no call
// that could change its descriptors. Shared sockets are still checked: a
// process sharing the descriptor table of another holds its sockets too.

#include "net/system_records.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <time.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane::net {

class SocketOwners {
public:
    SocketOwners();
    SocketOwners(const SocketOwners&) = delete;
    SocketOwners& operator=(const SocketOwners&) = delete;

    // Sets pid, processName and processPath of each entry from the process
    // that holds the socket inode at the same index (0: none); where several
    // processes hold one socket, the lowest pid. Entries whose owner cannot be
    // found keep pid 0 and empty texts; a name or path that cannot be read
    // stays empty beside the pid. Safe to call from several threads at once.
    void assign(const std::vector<uint32_t>& inodes, std::vector<SocketEntry>& entries);

    // Checks ahead, at their descriptors, the owners that the next assign
    // would check by rotation, so that it need not: meant to run beside the
    // read of the socket tables, which takes longer. Safe beside assign.
    void checkAhead();

    // Every owner is checked at its descriptor at least once in this many
    // reads; at the shortest interval, 200 ms, a stale owner lasts 2 s at most.
    static constexpr uint32_t kCheckEvery = 10;

    // Descriptor links followed so far, all reads together: what a read cost.
    uint64_t descriptorsFollowed();

private:
    struct Descriptor {
        int32_t number = 0;
        uint32_t inode = 0;    // 0: not a socket
        uint32_t verified = 0; // the pass that last followed or checked it
    };
    struct Process {
        uint64_t directoryInode = 0; // of /proc/PID/fd; a new process under the pid has another
        int64_t count = -1;          // descriptors when last listed; -1: never listed
        uint32_t seen = 0;           // the pass that last found the process
        std::vector<Descriptor> descriptors; // ascending numbers
        clockid_t clock = 0;                 // its CPU time, when clockKnown
        bool clockKnown = false;
        uint64_t cpuNs = 0; // its CPU time when last listed
        uint32_t ran = 0;   // the last pass that found its CPU time moved
    };
    // Changed: only processes whose descriptor count changed, new numbers
    // only; Deep: also known numbers that hold no socket of the table; All:
    // every number followed again.
    enum class Depth { Changed, Deep, All };

    // The socket inode behind one descriptor link, counted (see socketInode).
    std::optional<uint32_t> follow(int directory, const char* link);
    // Whether the descriptor link names this socket now (not counted: the
    // caller counts, as it may check from several threads).
    bool holds(int directory, const char* link, uint32_t inode) const;
    void refresh(int proc, int32_t pid, Process& process, Depth depth,
                 const std::unordered_set<uint32_t>* table);
    void listDescriptors(int directory);
    void dropDescriptors(Process& process);
    void rebuildOwners(int proc);
    void countOwners();
    std::vector<int32_t> listPids(int proc);
    // Notes whether the process used CPU time since the last pass.
    void sampleCpu(int32_t pid, Process& process);
    // The process's CPU time now, in nanoseconds, where its clock can be read.
    static std::optional<uint64_t> cpuTimeNow(const Process& process);
    static Descriptor* descriptorAt(Process& process, int32_t number);
    // One owner's descriptor to check for its socket.
    struct Check {
        uint32_t inode = 0;
        size_t index = 0; // in the table
        int folder = -1;  // -1: no owner to check there, not held
        int32_t number = 0;
        Descriptor* descriptor = nullptr; // where the owner was seen holding it
        bool held = false;
    };
    // Sets each check's held, a few parts at once; leaves them by folder and number.
    void runChecks(std::vector<Check>& checks) const;
    struct Owner;
    // Clears each found owner due for a check this read that no longer holds
    // its socket at the number it was seen at, and returns those processes.
    // ownerOf: the owner each socket was found with, beside found.
    std::vector<int32_t> staleOwners(int proc, const std::vector<uint32_t>& inodes,
                                     std::vector<int32_t>& found,
                                     const std::vector<Owner*>& ownerOf);

    std::mutex mutex; // guards everything below
    std::unordered_map<int32_t, Process> processes;
    struct Owner {
        int32_t pid = 0;     // the lowest pid holding the socket
        int32_t number = 0;  // the descriptor that holds it there
        int32_t holders = 0; // descriptors holding it, in all processes
        uint32_t listed = 0; // the last pass whose table held the socket
    };
    std::unordered_map<uint32_t, Owner> owners; // by socket inode
    std::unordered_set<uint32_t> orphans;       // table sockets the deep pass could not place
    bool ownersStale = true;
    uint32_t pass = 0;
    uint64_t followed = 0;
    std::vector<int32_t> numbers;       // scratch: the descriptor numbers of one listing
    std::vector<Descriptor> merged;     // scratch: the new descriptor list of one process
    std::vector<unsigned char> dirents; // scratch: getdents64 room
    const bool countsKnown;             // the size of /proc/PID/fd is its descriptor count
    const bool cpuTimesKnown;           // the pids of /proc are this process's to ask
    const dev_t sockets;                // the sockets' file system; 0: unknown
};

} // namespace corvane::net
