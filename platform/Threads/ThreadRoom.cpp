#include "platform/Threads/ThreadRoom.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Threads/Thread.h"

namespace platform {
namespace {

// The threads of one process when its real user is `uid`, else 0.
long threadsOfProcessOf(const char* pid, uid_t uid) {
    const std::string path = std::string("/proc/") + pid + "/status";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char line[256];
    bool mine = false;
    long threads = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "Uid:", 4) == 0) mine = std::strtoul(line + 4, nullptr, 10) == uid;
        else if (std::strncmp(line, "Threads:", 8) == 0) threads = std::strtol(line + 8, nullptr, 10);
    }
    std::fclose(f);
    return mine ? threads : 0;
}

// Every thread of every process whose real user is `uid`, as the limit counts them.
long threadsOfUser(uid_t uid) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return 1;
    long count = 0;
    while (const dirent* entry = ::readdir(proc))
        if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) count += threadsOfProcessOf(entry->d_name, uid);
    ::closedir(proc);
    return std::max(count, 1L);
}

}  // namespace

int threadsLeft() {
    rlimit limit{};
    const uid_t uid = ::getuid();
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || uid == 0) return -1;
    const long left = static_cast<long>(limit.rlim_cur) - threadsOfUser(uid);
    return static_cast<int>(std::clamp(left, 0L, 1L << 30));
}

WorkerThreadShares workerThreadShares(int left) {
    if (left < 0) return {};
    const int room = std::max(0, left - kLibraryThreadReserve - kEndingThreadMargin);
    return {room - room / 2, room / 2};
}

int fitThreadsToProcessLimit() {
    const int left = threadsLeft();
    if (left >= 0) Thread::limitRunning(workerThreadShares(left).started);
    return left;
}

}  // namespace platform
