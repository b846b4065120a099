/*
 * Carries messages over Unix stream sockets between two programs of the same user. listen and
 * connect meet at a socket file in a private folder, which also holds a lock file that settles who
 * has the name and a secret file that the listener writes and the connecting side reads. Both
 * sides ask the kernel for the other's user and drop the connection when it differs. Once
 * connected, frames encoded with the secret leave through outgoing_, which sendLock_ guards, while
 * received bytes go to decoder_ and are fetched with nextMessage or receive.
 */
#include "platform/LocalConnection/LocalConnection.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Digest/HMAC.h"
#include "platform/Files/AtomicFile.h"

namespace platform {

namespace {

// Reads errno as the failed call left it, so it has to be asked before another call, even a close,
// can overwrite it.
std::string systemReason() { return std::strerror(errno); }

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// The mask drops the file type bits and leaves three digits at most: a directory's 040755 gives
// "755".
std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", unsigned(mode & 0777));
    return text;
}

// The user comes from the kernel's own record of the socket, not from anything the peer sends.
std::optional<uid_t> peerOf(int fd) {
    struct ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero: with Linux's 108-byte sun_path, 107 characters
    // fit and 108 are refused rather than cut short.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string folderFor(std::string* base) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value would name a different folder in each working directory, so it is passed
    // over.
    if (runtime && runtime[0] == '/') {
        *base = runtime;
        return (std::filesystem::path(runtime) / "ambrel").string();
    }
    std::error_code ec;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) temporary = "/tmp";
    *base = temporary.string();
    // The user's number keeps users who share a temporary folder apart: user 1000 gets
    // /tmp/ambrel-1000 when the temporary folder is /tmp.
    return (temporary / ("ambrel-" + std::to_string(::geteuid()))).string();
}

// A fresh secret written atomically with owner-only permissions.
std::optional<std::string> writeFreshSecret(const std::string& path, std::string* error) {
    std::string secret(LocalConnection::kSecretBytes, '\0');
    if (!Digest::randomBytes(secret.data(), secret.size())) {
        setError(error, "No random bytes for the connection's secret");
        return std::nullopt;
    }
    // The mode is set through the descriptor before the first byte is written, and commit comes
    // last, after the whole secret went in.
    AtomicFile file(path);
    // The new version would take the permissions of the file it replaces:
    // whatever they were, the secret is the owner's alone.
    if (!file.isOpen() || ::fchmod(file.descriptor(), 0600) != 0 || !file.write(secret.data(), secret.size()) ||
        !file.commit()) {
        // The fchmod is made outside AtomicFile, so its failure may leave error() empty; errno
        // then gives the reason.
        setError(error, "Could not write the connection's secret " + path + ": " +
                            (file.error().empty() ? systemReason() : file.error()));
        return std::nullopt;
    }
    return secret;
}

}  // namespace

// Falls back from the account entry to USER and then to the user's number, so the result is never
// empty.
std::string LocalConnection::loginName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && entry->pw_name[0])
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && user[0]) return user;
    return std::to_string(::geteuid());
}

// The name becomes a file name in the socket folder: without a slash or a leading dot it cannot
// point outside it. The limit of 80 does not ensure that the whole path fits a socket address;
// fillAddress checks that.
bool LocalConnection::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 80 || name[0] == '.') return false;
    // Taken as unsigned because isalnum is undefined for the negative values a plain char may
    // have.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '@') return false;
    return true;
}

std::optional<std::string> LocalConnection::socketFolder(bool create, std::string* error) {
    std::string base;
    const std::string folder = folderFor(&base);
    if (create) {
        if (::mkdir(folder.c_str(), 0700) == 0) {
            // The umask may have taken more than asked for; the owner needs all three.
            if (::chmod(folder.c_str(), 0700) != 0) {
                setError(error, "Could not make " + folder + " private: " + systemReason());
                return std::nullopt;
            }
        } else if (errno != EEXIST) {
            // A folder that already exists is no failure here, but it still has to pass the checks
            // below.
            setError(error, "Could not make the folder " + folder + ": " + systemReason());
            return std::nullopt;
        }
    }
    struct stat info{};
    // lstat does not follow a symbolic link, so a link put in the folder's place fails the
    // directory test.
    if (::lstat(folder.c_str(), &info) != 0) {
        setError(error, "The folder " + folder + " is missing: " + systemReason());
        return std::nullopt;
    }
    // The mode must be exactly 0700: an existing folder with 0755 is refused, not corrected.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0777) != 0700) {
        setError(error, "The folder " + folder + " is not private to this user (owner " + std::to_string(info.st_uid) +
                            ", mode " + octal(info.st_mode) + "): it is not used");
        return std::nullopt;
    }
    return folder;
}

// The file is opened first and examined through its descriptor, so the file that was checked is
// the one that is read, even if the path is replaced meanwhile.
std::optional<std::string> LocalConnection::readSecret(const std::string& folder, const std::string& name,
                                                       std::string* error) {
    const std::string path = folder + "/" + name + ".secret";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "Could not read the connection's secret " + path + ": " + systemReason());
        return std::nullopt;
    }
    struct stat info{};
    std::string secret(kSecretBytes, '\0');
    bool ok = ::fstat(fd, &info) == 0;
    // Any bit for group or others refuses the file: 0600 and 0400 pass, while 0640 leaves 040.
    if (ok && (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)) {
        setError(error, "The connection's secret " + path + " is not private to this user (owner " +
                            std::to_string(info.st_uid) + ", mode " + octal(info.st_mode) + "): it is not used");
        ::close(fd);
        return std::nullopt;
    }
    ok = ok && info.st_size == off_t(kSecretBytes) && ::read(fd, secret.data(), secret.size()) == ssize_t(kSecretBytes);
    ::close(fd);
    if (!ok) {
        setError(error, "The connection's secret " + path + " is damaged");
        return std::nullopt;
    }
    return secret;
}

// The lock comes first, because only its holder may remove a socket file left behind and bind a
// new one. The kernel drops the lock when its holder ends, however it ends, so a lock file that
// remains does not block the name.
std::unique_ptr<LocalConnection::Listener> LocalConnection::listen(const std::string& name, std::string* error,
                                                                   bool* taken) {
    if (taken) *taken = false;
    if (!isValidName(name)) {
        setError(error, "Not a name for a connection: " + name);
        return nullptr;
    }
    auto folder = socketFolder(true, error);
    if (!folder) return nullptr;
    const std::string base = *folder + "/" + name;
    const int lockFd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        setError(error, "Could not open the lock of " + base + ": " + systemReason());
        return nullptr;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since building the message may change errno. Only a lock held elsewhere
        // sets *taken, not another failure of flock.
        const int reason = errno;
        setError(error, "The name " + name + " is taken by another program");
        if (taken) *taken = reason == EWOULDBLOCK;
        ::close(lockFd);
        return nullptr;
    }
    const std::string path = base;
    sockaddr_un address{};
    if (!fillAddress(path, address)) {
        setError(error, "The path " + path + " is too long for a socket");
        ::close(lockFd);
        return nullptr;
    }
    // What a program that ended left behind: only a socket is replaced.
    struct stat info{};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || ::unlink(path.c_str()) != 0) {
            setError(error, "Something else than a socket is in the way at " + path);
            ::close(lockFd);
            return nullptr;
        }
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The permissions are narrowed between bind and listen: until listen succeeds, the socket file
    // exists but connections to it are refused.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        setError(error, "Could not listen at " + path + ": " + systemReason());
        if (fd >= 0) ::close(fd);
        ::close(lockFd);
        return nullptr;
    }
    auto secret = writeFreshSecret(base + ".secret", error);
    // A failure here has to take back the socket file that bind made; the lock is released last,
    // so no other listener can have bound the path when it is unlinked.
    if (!secret) {
        ::close(fd);
        ::unlink(path.c_str());
        ::close(lockFd);
        return nullptr;
    }
    return std::unique_ptr<Listener>(new Listener(fd, lockFd, path, std::move(*secret)));
}

// Both files are removed while the lock is still held; released earlier, a new listener could lose
// its own socket and secret here. The lock file stays, as removing it could let two programs lock
// different files under one name.
LocalConnection::Listener::~Listener() {
    ::close(fd_);
    ::unlink(path_.c_str());
    ::unlink((path_ + ".secret").c_str());
    std::fill(secret_.begin(), secret_.end(), '\0');
    ::close(lockFd_);
}

// Null means either that accept failed or that a peer of another user was turned away, so it does
// not by itself mean the listener is finished.
std::unique_ptr<LocalConnection> LocalConnection::Listener::accept() {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    const auto peer = peerOf(fd);
    if (!peer || *peer != ::geteuid()) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LocalConnection>(fd, *peer, secret_);
}

std::unique_ptr<LocalConnection> LocalConnection::connect(const std::string& name, std::string* error) {
    if (!isValidName(name)) {
        setError(error, "Not a name for a connection: " + name);
        return nullptr;
    }
    // The folder is not created here. Both programs work it out from their own environment, so
    // they meet only when that gives the same folder.
    auto folder = socketFolder(false, error);
    if (!folder) return nullptr;
    auto secret = readSecret(*folder, name, error);
    if (!secret) return nullptr;
    const std::string path = *folder + "/" + name;
    sockaddr_un address{};
    if (!fillAddress(path, address)) {
        setError(error, "The path " + path + " is too long for a socket");
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        setError(error, "Nothing listens at " + path + ": " + systemReason());
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    const auto peer = peerOf(fd);
    if (!peer || *peer != ::geteuid()) {
        setError(error, "The program listening at " + path + " is of another user");
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LocalConnection>(fd, *peer, std::move(*secret));
}

// Members are initialised in the order the class declares them, so secret_ must stay declared
// before decoder_: it copies the argument that decoder_ then moves from.
LocalConnection::LocalConnection(int fd, uid_t peer, std::string secret)
    : fd_(fd), peer_(peer), secret_(secret), decoder_(std::move(secret)) {}

LocalConnection::~LocalConnection() {
    ::close(fd_);
    std::fill(secret_.begin(), secret_.end(), '\0');
}

bool LocalConnection::send(const LocalMessage& message) {
    auto frame = LocalFrame::encode(message, secret_);
    return frame && sendBytes(*frame);
}

// The bytes go behind whatever queue left unsent, and the lock is held until all are written, so
// frames from different threads keep their order and do not mix.
bool LocalConnection::sendBytes(const std::string& bytes) {
    std::lock_guard<std::mutex> guard(sendLock_);
    if (closed_) return false;
    outgoing_ += bytes;
    return writeOutgoingLocked(true);
}

// Full means nothing was added; a message that cannot be encoded gets the same answer. The limit
// counts unsent bytes plus the new frame: with 100 bytes held, 40 of them sent, and a limit of 80,
// a frame of 20 fits and one of 21 does not.
LocalConnection::QueueResult LocalConnection::queue(const LocalMessage& message, size_t limit) {
    auto frame = LocalFrame::encode(message, secret_);
    std::lock_guard<std::mutex> guard(sendLock_);
    if (closed_) return QueueResult::Closed;
    if (!frame || outgoing_.size() - outgoingStart_ + frame->size() > limit) return QueueResult::Full;
    // The sent part is cut off only once it is about half the buffer, so the bytes moved stay in
    // proportion to those dropped: with 600 of 1000 sent, 400 move.
    if (outgoingStart_ > 0 && outgoingStart_ >= outgoing_.size() / 2) {
        outgoing_.erase(0, outgoingStart_);
        outgoingStart_ = 0;
    }
    outgoing_ += *frame;
    return writeOutgoingLocked(false) ? QueueResult::Queued : QueueResult::Closed;
}

// True may still leave bytes waiting when the socket takes no more; queuedBytes tells how many.
bool LocalConnection::writeQueued() {
    std::lock_guard<std::mutex> guard(sendLock_);
    return !closed_ && writeOutgoingLocked(false);
}

size_t LocalConnection::queuedBytes() const {
    std::lock_guard<std::mutex> guard(sendLock_);
    return outgoing_.size() - outgoingStart_;
}

// The caller must hold sendLock_. MSG_NOSIGNAL turns a vanished peer into an error instead of a
// SIGPIPE that could end the process, and MSG_DONTWAIT applies to this one call, leaving the
// descriptor's own mode alone.
bool LocalConnection::writeOutgoingLocked(bool wait) {
    const int flags = MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT);
    while (outgoingStart_ < outgoing_.size()) {
        const ssize_t n =
            ::send(fd_, outgoing_.data() + outgoingStart_, outgoing_.size() - outgoingStart_, flags);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // The peer may have received part of a frame, so nothing sensible can follow: the
        // connection closes for good. The swap frees the buffer's memory, which clear would keep.
        if (n <= 0) {
            closed_ = true;
            std::string().swap(outgoing_);
            outgoingStart_ = 0;
            return false;
        }
        outgoingStart_ += size_t(n);
    }
    outgoing_.clear();
    outgoingStart_ = 0;
    return true;
}

// Makes one read, which may wait if nothing has arrived. The bytes may hold part of a frame or
// several, so nextMessage is to be called until it returns false.
LocalConnection::ReadResult LocalConnection::readAvailable() {
    char buffer[65536];
    ssize_t n;
    do {
        n = ::read(fd_, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return ReadResult::Closed;
    decoder_.feed(buffer, size_t(n));
    return decoder_.failed() ? ReadResult::Failed : ReadResult::Progress;
}

// False covers a failed decoder as well as a frame still incomplete.
bool LocalConnection::nextMessage(LocalMessage& message) {
    return decoder_.next(message) == LocalFrameDecoder::Status::Message;
}

std::optional<LocalMessage> LocalConnection::receive() {
    LocalMessage message;
    while (true) {
        // The decoder is asked before the socket, because an earlier read may have brought several
        // messages; reading first could wait while one is ready.
        const auto status = decoder_.next(message);
        if (status == LocalFrameDecoder::Status::Message) return message;
        if (status == LocalFrameDecoder::Status::Failed) return std::nullopt;
        if (readAvailable() == ReadResult::Closed) return std::nullopt;
    }
}

// The descriptor stays open until the destructor, so a thread blocked in a read wakes to the end
// of the stream and its number cannot be reused under it.
void LocalConnection::shutdown() {
    std::lock_guard<std::mutex> guard(sendLock_);
    closed_ = true;
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace platform
