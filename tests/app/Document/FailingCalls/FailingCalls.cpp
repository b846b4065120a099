/*
 * Decides for each intercepted file call whether it fails or goes on to the C library. An exported
 * function first asks a question such as writing() or creating(), which turns its path, descriptor
 * or stream into an absolute path for failsAt(). That compares the path with the one shared Armed
 * record, counts a match and sets errno if the call is to fail, and the exported function returns
 * that call's usual failure value. Otherwise it forwards its arguments to the next definition of
 * the same symbol. One kind and one folder are armed at a time, so another arm() replaces the
 * last.
 */
#include "tests/app/Document/FailingCalls/FailingCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

namespace failing_calls {

namespace {

// The plain fields are written before `on` is stored with release order and read after it is
// loaded with acquire order, so a thread that sees `on` set sees them too.
struct Armed {
    std::atomic<bool> on{false};
    Kind kind = Kind::Write;
    int errorNumber = 0;
    int from = INT_MAX;
    std::atomic<int> seen{0};
    std::string folder;  // with a trailing "/"
};

// Built on first use, so a file call made while other static objects are still being constructed
// already finds it.
Armed& armed() {
    static Armed a;
    return a;
}

// A comparison of text alone: with the folder "/tmp/a/", "/tmp/a/x" is inside, while "/tmp/ab/x"
// and "/tmp/a" itself are not. No links or ".." are resolved here.
bool inside(const std::string& path) {
    const std::string& folder = armed().folder;
    return path.compare(0, folder.size(), folder) == 0;
}

// Gives an empty string when the base folder can't be found; that matches no armed folder, since
// an armed folder holds at least "/".
std::string absolute(int at, const char* path) {
    if (!path) return {};
    if (path[0] == '/') return path;
    char base[PATH_MAX];
    if (at == AT_FDCWD) {
        if (!::getcwd(base, sizeof base)) return {};
    } else {
        const std::string link = "/proc/self/fd/" + std::to_string(at);
        // readlink() adds no terminating zero, so one byte is kept free for it.
        const ssize_t n = ::readlink(link.c_str(), base, sizeof base - 1);
        if (n <= 0) return {};
        base[n] = '\0';
    }
    return std::string(base) + "/" + path;
}

// A pipe or socket yields a text such as "pipe:[123]", which doesn't begin with "/" and so lies in
// no absolute folder.
std::string pathOfDescriptor(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// Whether this call fails; errno is set when it does.
bool failsAt(Kind kind, const std::string& path) {
    Armed& a = armed();
    if (!a.on.load(std::memory_order_acquire) || a.kind != kind || !inside(path)) return false;
    // fetch_add() answers the old count, hence the + 1. With `from` 3 the first two matching calls
    // give 1 and 2 and pass; the third gives 3 and fails, as do those after it.
    if (a.seen.fetch_add(1) + 1 < a.from) return false;
    errno = a.errorNumber;
    return true;
}
bool failsAt(Kind kind, int at, const char* path) {
    // Asking `on` first spares each call the path lookup while nothing is armed.
    return armed().on.load(std::memory_order_acquire) && failsAt(kind, absolute(at, path));
}
bool descriptorFails(Kind kind, int fd) {
    return armed().on.load(std::memory_order_acquire) && failsAt(kind, pathOfDescriptor(fd));
}
bool streamFails(Kind kind, FILE* stream) {
    // fflush(nullptr) means all open streams and has no single path, so it is neither counted nor
    // failed.
    return stream && armed().on.load(std::memory_order_acquire) && failsAt(kind, pathOfDescriptor(::fileno(stream)));
}
bool opensForWriting(int flags) { return (flags & (O_CREAT | O_WRONLY | O_RDWR)) != 0; }
// "r+" counts as writing because of its "+"; "r" and "rb" do not.
bool modeWrites(const char* mode) { return mode && (std::strpbrk(mode, "wa+") != nullptr); }

// The calls' own questions: whether this one fails.
bool creating(int at, const char* path) { return failsAt(Kind::Create, at, path); }
// The flags are tested first, so a read-only open never reaches the counter.
bool opening(int at, const char* path, int flags) { return opensForWriting(flags) && creating(at, path); }
bool openingStream(const char* path, const char* mode) { return modeWrites(mode) && creating(AT_FDCWD, path); }
bool writing(int fd) { return descriptorFails(Kind::Write, fd); }
bool writingStream(FILE* stream) { return streamFails(Kind::Write, stream); }
bool syncing(int fd) { return descriptorFails(Kind::Sync, fd); }
// Only the destination is judged; moving a file out of the folder doesn't count.
bool renaming(int at, const char* to) { return failsAt(Kind::Rename, at, to); }
// Opening a file for writing and then wrapping its descriptor counts as two Create calls.
bool openingDescriptor(int fd, const char* mode) { return modeWrites(mode) && descriptorFails(Kind::Create, fd); }

template <typename F>
F real(const char* name) {
    // RTLD_NEXT skips the definitions below; calling the function by its name would come straight
    // back here. F must match the real signature exactly.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void arm(Kind kind, int errorNumber, int from, const std::string& folder) {
    Armed& a = armed();
    // Switched off while the fields change and switched on again as the last step.
    a.on = false;
    a.kind = kind;
    a.errorNumber = errorNumber;
    a.from = from;
    a.seen = 0;
    // `folder` must not be empty, as back() needs a last character.
    a.folder = folder.back() == '/' ? folder : folder + "/";
    a.on.store(true, std::memory_order_release);
}

// The count stays, so callsSeen() can still be asked afterwards, until the next arm().
void disarm() { armed().on = false; }

int callsSeen() { return armed().seen.load(); }

}  // namespace failing_calls

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    // The caller passes a mode only with these flags; reading an argument that was not passed is
    // undefined.
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (failing_calls::opening(AT_FDCWD, path, flags)) return -1;
    static auto f = failing_calls::real<int (*)(const char*, int, ...)>("open");
    return f(path, flags, mode);
}

// Code built for large files links to the 64-bit names, so they need definitions of their own.
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (failing_calls::opening(AT_FDCWD, path, flags)) return -1;
    static auto f = failing_calls::real<int (*)(const char*, int, ...)>("open64");
    return f(path, flags, mode);
}

int openat(int at, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (failing_calls::opening(at, path, flags)) return -1;
    static auto f = failing_calls::real<int (*)(int, const char*, int, ...)>("openat");
    return f(at, path, flags, mode);
}

int openat64(int at, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (failing_calls::opening(at, path, flags)) return -1;
    static auto f = failing_calls::real<int (*)(int, const char*, int, ...)>("openat64");
    return f(at, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    if (failing_calls::creating(AT_FDCWD, path)) return -1;
    static auto f = failing_calls::real<int (*)(const char*, mode_t)>("creat");
    return f(path, mode);
}

int mkostemp(char* pattern, int flags) {
    // The pattern still ends in its placeholder letters here, but only its folder matters for the
    // match.
    if (failing_calls::creating(AT_FDCWD, pattern)) return -1;
    static auto f = failing_calls::real<int (*)(char*, int)>("mkostemp");
    return f(pattern, flags);
}

int mkstemp(char* pattern) {
    if (failing_calls::creating(AT_FDCWD, pattern)) return -1;
    static auto f = failing_calls::real<int (*)(char*)>("mkstemp");
    return f(pattern);
}

char* mkdtemp(char* pattern) {
    if (failing_calls::creating(AT_FDCWD, pattern)) return nullptr;
    static auto f = failing_calls::real<char* (*)(char*)>("mkdtemp");
    return f(pattern);
}

int mkdir(const char* path, mode_t mode) {
    if (failing_calls::creating(AT_FDCWD, path)) return -1;
    static auto f = failing_calls::real<int (*)(const char*, mode_t)>("mkdir");
    return f(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
    if (failing_calls::openingStream(path, mode)) return nullptr;
    static auto f = failing_calls::real<FILE* (*)(const char*, const char*)>("fopen");
    return f(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (failing_calls::openingStream(path, mode)) return nullptr;
    static auto f = failing_calls::real<FILE* (*)(const char*, const char*)>("fopen64");
    return f(path, mode);
}

FILE* fdopen(int fd, const char* mode) {
    // On failure the descriptor stays open and still belongs to the caller.
    if (failing_calls::openingDescriptor(fd, mode)) return nullptr;
    static auto f = failing_calls::real<FILE* (*)(int, const char*)>("fdopen");
    return f(fd, mode);
}

ssize_t write(int fd, const void* bytes, size_t n) {
    if (failing_calls::writing(fd)) return -1;
    static auto f = failing_calls::real<ssize_t (*)(int, const void*, size_t)>("write");
    return f(fd, bytes, n);
}

ssize_t pwrite(int fd, const void* bytes, size_t n, off_t at) {
    if (failing_calls::writing(fd)) return -1;
    static auto f = failing_calls::real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return f(fd, bytes, n, at);
}

ssize_t pwrite64(int fd, const void* bytes, size_t n, off64_t at) {
    if (failing_calls::writing(fd)) return -1;
    static auto f = failing_calls::real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return f(fd, bytes, n, at);
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* stream) {
    // Writing zero bytes returns 0 even on success, so it is left out of the count.
    if (size * count > 0 && failing_calls::writingStream(stream)) return 0;
    static auto f = failing_calls::real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    return f(bytes, size, count, stream);
}

int fflush(FILE* stream) {
    // Counts even with an empty buffer: one fwrite, fflush and fclose on a file make three Write
    // calls.
    if (failing_calls::writingStream(stream)) return EOF;
    static auto f = failing_calls::real<int (*)(FILE*)>("fflush");
    return f(stream);
}

int fclose(FILE* stream) {
    // The stream is closed either way, as the C library does when its last
    // flush fails.
    const bool fails = failing_calls::writingStream(stream);
    // The question comes before the close because the descriptor is gone afterwards; its errno is
    // kept because the real fclose may change it.
    const int why = errno;
    static auto f = failing_calls::real<int (*)(FILE*)>("fclose");
    const int closed = f(stream);
    if (!fails) return closed;
    errno = why;
    return EOF;
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    if (failing_calls::writing(out)) return -1;
    static auto f = failing_calls::real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    return f(out, in, offset, count);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count, unsigned int flags) {
    // Only the receiving descriptor is judged, and here it is the third argument, not the first as
    // in sendfile.
    if (failing_calls::writing(out)) return -1;
    using Call = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);
    static auto f = failing_calls::real<Call>("copy_file_range");
    return f(in, inOffset, out, outOffset, count, flags);
}

int fsync(int fd) {
    if (failing_calls::syncing(fd)) return -1;
    static auto f = failing_calls::real<int (*)(int)>("fsync");
    return f(fd);
}

int fdatasync(int fd) {
    if (failing_calls::syncing(fd)) return -1;
    static auto f = failing_calls::real<int (*)(int)>("fdatasync");
    return f(fd);
}

int rename(const char* from, const char* to) {
    if (failing_calls::renaming(AT_FDCWD, to)) return -1;
    static auto f = failing_calls::real<int (*)(const char*, const char*)>("rename");
    return f(from, to);
}

int renameat(int fromAt, const char* from, int toAt, const char* to) {
    if (failing_calls::renaming(toAt, to)) return -1;
    static auto f = failing_calls::real<int (*)(int, const char*, int, const char*)>("renameat");
    return f(fromAt, from, toAt, to);
}

int renameat2(int fromAt, const char* from, int toAt, const char* to, unsigned int flags) {
    if (failing_calls::renaming(toAt, to)) return -1;
    static auto f = failing_calls::real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return f(fromAt, from, toAt, to, flags);
}

// Grouped with the renames because it too makes a file appear under `to`.
int link(const char* from, const char* to) {
    if (failing_calls::renaming(AT_FDCWD, to)) return -1;
    static auto f = failing_calls::real<int (*)(const char*, const char*)>("link");
    return f(from, to);
}

}  // extern "C"
