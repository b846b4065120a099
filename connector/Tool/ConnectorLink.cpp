/*
 * Connects to the application's Unix socket as the same user and exchanges framed messages over
 * it. connect() finds the folder, reads the secret, opens the socket and checks the peer, stopping
 * at the first step that fails with a null result and an error text. The resulting link owns the
 * descriptor and signs and verifies with that one secret.
 */
#include "connector/Tool/ConnectorLink.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace connector {

namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        // send() may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += size_t(n);
    }
    return true;
}

}  // namespace

std::string ConnectorLink::loginName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && entry->pw_name[0])
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && user[0]) return user;
    return std::to_string(::geteuid());
}

// Only locates and checks the folder, never creates it. With no absolute XDG_RUNTIME_DIR, user id
// 1000 and /tmp as temporary directory, the result is "/tmp/ambrel-1000".
std::optional<std::string> ConnectorLink::socketFolder(std::string* error) {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        folder = std::string(runtime) + "/ambrel";
    } else {
        std::error_code ec;
        std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
        if (ec) temporary = "/tmp";
        folder = (temporary / ("ambrel-" + std::to_string(::geteuid()))).string();
    }
    struct stat info{};
    // lstat reports a symbolic link as itself, so the directory test below refuses a link even if
    // its target would qualify. The mode must be exactly 0700.
    if (::lstat(folder.c_str(), &info) != 0) {
        setError(error, "The folder " + folder + " is missing");
        return std::nullopt;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0777) != 0700) {
        setError(error, "The folder " + folder + " is not private to this user: it is not used");
        return std::nullopt;
    }
    return folder;
}

std::optional<std::string> ConnectorLink::readSecret(const std::string& folder, const std::string& name,
                                                     std::string* error) {
    const std::string path = folder + "/" + name + ".secret";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "No secret at " + path);
        return std::nullopt;
    }
    struct stat info{};
    // One spare byte exposes a file that is too long: the read then returns kSecretBytes + 1 and
    // the length test fails.
    std::string secret(kSecretBytes + 1, '\0');
    ssize_t got = -1;
    // The checks use the open descriptor, so they apply to the very file that is read, whatever
    // happens to the path meanwhile. If one fails, `got` stays -1.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
        got = ::read(fd, secret.data(), secret.size());
    ::close(fd);
    if (got != ssize_t(kSecretBytes)) {
        setError(error, "The secret " + path + " is not private to this user or not whole: it is not used");
        return std::nullopt;
    }
    secret.resize(kSecretBytes);
    return secret;
}

std::unique_ptr<ConnectorLink> ConnectorLink::connect(const std::string& name, std::string* error) {
    auto folder = socketFolder(error);
    if (!folder) return nullptr;
    auto secret = readSecret(*folder, name, error);
    if (!secret) return nullptr;
    const std::string path = *folder + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, because the terminating zero must also fit in sun_path.
    if (path.size() >= sizeof address.sun_path) {
        setError(error, "The socket path is too long: " + path);
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        setError(error, "Nothing listens at " + path);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    // The listener must be this user's before anything is sent to it.
    struct ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer ||
        peer.uid != ::geteuid()) {
        setError(error, "The listener at " + path + " is not of this user: refused");
        ::close(fd);
        return nullptr;
    }
    // From here the link closes the descriptor; the failing branches above close it themselves.
    return std::unique_ptr<ConnectorLink>(new ConnectorLink(fd, std::move(*secret)));
}

ConnectorLink::~ConnectorLink() { ::close(fd_); }

// Shuts down both directions, so a receive() blocked in read gets end of stream and returns none,
// and later sends fail. The descriptor stays open until the destructor.
void ConnectorLink::shutdownReading() { ::shutdown(fd_, SHUT_RDWR); }

bool ConnectorLink::send(const Message& message) {
    auto frame = encodeFrame(message, secret_);
    return frame && writeAll(fd_, *frame);
}

// Blocks until a whole message is there. None stands for end of stream, a read error or a bad
// frame alike.
std::optional<Message> ConnectorLink::receive() {
    char buffer[65536];
    for (;;) {
        Message message;
        // The decoder is asked before reading, since one read can bring several frames and waiting
        // for more bytes could block while a message is already buffered.
        switch (decoder_.next(message)) {
            case FrameDecoder::Status::Message: return message;
            case FrameDecoder::Status::Failed: return std::nullopt;
            case FrameDecoder::Status::NeedMore: break;
        }
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        decoder_.feed(buffer, size_t(n));
    }
}

}  // namespace connector
