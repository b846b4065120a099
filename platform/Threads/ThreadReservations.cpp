/*
 * Divides a user's process limit among that user's processes by means of locked files in one
 * folder. take() holds the folder's lock while it reads the other slots and the present thread
 * counts, works out the room left, picks a share and writes this process's total to its own slot.
 * That slot's descriptor stays open in heldSlot, and the lock on it is what shows other processes
 * that this one still lives.
 */
#include "platform/Threads/ThreadReservations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Threads/ThreadRoom.h"

namespace platform {
namespace {

constexpr const char* kSlotPrefix = "slot-";

// The slot this process holds, open (and locked) for the life of the process.
int heldSlot = -1;

int lockWaiting(int fd, int operation) {
    int result;
    // A signal can interrupt the wait for the lock, which is no failure, so the call is repeated.
    do result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

std::optional<long> readNumber(int fd) {
    char text[32] = {};
    // One byte stays unread, so the zeroed buffer still ends the text for strtol.
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 0) return std::nullopt;
    return value;
}

bool writeNumber(int fd, long value) {
    const std::string text = std::to_string(value) + "\n";
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == ssize_t(text.size());
}

// This process's slot in `folder`, open and locked: the one held already, else a new one.
int ownSlot(const std::string& folder) {
    if (heldSlot >= 0) return heldSlot;
    const std::string path = folder + "/" + kSlotPrefix + std::to_string(::getpid());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    heldSlot = fd;
    return fd;
}

}  // namespace

long threadsHeldByOthers(const std::map<pid_t, long>& threads, const std::map<pid_t, long>& taken, pid_t self) {
    long held = 0;
    for (const auto& [pid, count] : threads) {
        if (pid == self) continue;
        const auto slot = taken.find(pid);
        // A process that took 20 but runs 5 threads counts as 20, since it may still start the
        // rest; one that runs 30 counts as 30.
        held += slot == taken.end() ? count : std::max(count, slot->second);
    }
    for (const auto& [pid, room] : taken)
        if (pid != self && !threads.count(pid)) held += room;
    return held;
}

int threadRoomTaken(int room, int wanted) {
    // Enough for the libraries, the ending threads and one worker in each pool.
    constexpr int kUseful = kLibraryThreadReserve + kEndingThreadMargin + 2;
    if (room <= kUseful) return std::max(room, 0);
    // kUseful is 8: a room of 100 gives at most 25, a room of 20 gives 8 rather than 5, and a room
    // of 6 is given whole above.
    return std::min(wanted, std::max(kUseful, room / 4));
}

std::optional<std::string> ThreadReservations::userFolder() {
    const uid_t uid = ::getuid();
    const std::string folder = "/tmp/ambrel-threads-" + std::to_string(uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    // The folder may have existed already, so it must be a real directory (lstat follows no link),
    // owned by this user and not writable by others.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 022))
        return std::nullopt;
    return folder;
}

std::map<pid_t, long> ThreadReservations::liveSlots(const std::string& folder) {
    std::map<pid_t, long> slots;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return slots;
    const size_t prefix = std::strlen(kSlotPrefix);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kSlotPrefix, prefix) != 0) continue;
        const pid_t pid = pid_t(std::strtol(entry->d_name + prefix, nullptr, 10));
        if (pid <= 0) continue;
        const std::string path = folder + "/" + entry->d_name;
        // While no slot is held, a file under this process's own number was left by an ended
        // process that had the same one, and takes the lock test below.
        if (pid == ::getpid() && heldSlot >= 0) {
            if (auto room = readNumber(heldSlot)) slots[pid] = *room;
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // The owner keeps an exclusive lock, so a shared one is granted only when no owner is
        // left.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            ::unlink(path.c_str());  // its process has ended
        } else if (auto room = readNumber(fd)) {
            slots[pid] = *room;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return slots;
}

std::optional<int> ThreadReservations::take(const std::string& folder, long limit, int wanted, int floor) {
    const std::string lockPath = folder + "/lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return std::nullopt;
    if (lockWaiting(lock, LOCK_EX) != 0) {
        ::close(lock);
        return std::nullopt;
    }
    const std::map<pid_t, long> slots = liveSlots(folder);
    const std::map<pid_t, long> threads = threadsByProcessOf(::getuid());
    const pid_t self = ::getpid();
    const auto own = threads.find(self);
    const long mine = own == threads.end() ? 1 : own->second;
    const long room = limit - threadsHeldByOthers(threads, slots, self) - mine;
    const int taken = threadRoomTaken(int(std::clamp(room, 0L, 1L << 30)), wanted);
    const int slot = ownSlot(folder);
    // Written before the folder's lock is released, so that the next process counts it. With a
    // limit of 100, others at 40 and 1 thread here, the room is 59; if 26 are wanted, 14 are taken
    // and 15 is written. A floor of 20 would write just 1, yet 14 is still returned.
    const bool kept = slot >= 0 && writeNumber(slot, mine + (taken >= floor ? taken : 0));
    ::close(lock);  // the folder's lock is let go; the slot's is held
    if (!kept) return std::nullopt;
    return taken;
}

}  // namespace platform
