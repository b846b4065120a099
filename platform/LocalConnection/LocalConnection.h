#pragma once
// A named connection between two programs of one user on this machine: a
// Unix-domain socket in a folder of the user's own, its messages framed and
// signed by LocalFrame under a secret that the listening side writes beside
// the socket when it starts.
//
// The folder is "$XDG_RUNTIME_DIR/ambrel" or, without that variable,
// "ambrel-<uid>" in the temporary folder. It is used only when it is a real
// folder (no link) owned by the user with mode 0700; anything else is
// refused, so no other user can reach the socket or read the secret. The
// secret file ("<name>.secret", 40 random bytes, mode 0600) is read only
// when it is a regular file of the user's that nobody else may read. Every
// accepted connection is checked again by the peer's user id (SO_PEERCRED);
// a peer of another user is dropped before it can send anything.
//
// One name has one listener: a lock file ("<name>.lock") held for the
// listener's life tells a second program that the name is taken, and a
// socket left by a program that ended is replaced.
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/LocalConnection/LocalFrame.h"

namespace platform {

class LocalConnection {
public:
    static constexpr size_t kSecretBytes = 40;

    // The user's login name (from the password database, else $USER, else the uid).
    static std::string loginName();
    // The private folder of the user's connections; with `create` it is
    // made when missing. None, with *error, when it is missing or not private.
    static std::optional<std::string> socketFolder(bool create, std::string* error);
    // A plain component of at most 80 bytes: letters, digits, "-", "_", ".", not first ".".
    static bool isValidName(const std::string& name);
    // The secret of a name's listener, read from its file; none (with *error)
    // when it is missing, not private or not 40 bytes long.
    static std::optional<std::string> readSecret(const std::string& folder, const std::string& name, std::string* error);

    class Listener;
    // Takes the name: none, with *error, when another program holds it or
    // the folder is not private. *taken tells the first case.
    static std::unique_ptr<Listener> listen(const std::string& name, std::string* error, bool* taken = nullptr);
    // Connects to the listener of the name with its secret; none (with *error)
    // when nothing listens, or the listener is of another user.
    static std::unique_ptr<LocalConnection> connect(const std::string& name, std::string* error);

    LocalConnection(int fd, uid_t peer, std::string secret);
    ~LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    int descriptor() const { return fd_; }
    uid_t peerUid() const { return peer_; }
    // Sends one message, waiting until the socket took it (after anything
    // queued before); safe from any thread (frames never interleave). False
    // when the connection is closed or the message cannot be framed.
    bool send(const LocalMessage& message);
    // Raw bytes, framed or not (tests of what the other side refuses).
    bool sendBytes(const std::string& bytes);

    // Sending that never waits for the other side, for a program that serves
    // many: the frame joins the connection's outgoing queue and the socket
    // takes what it can now; writeQueued() goes on when it is writable.
    // Full: the queue would pass `limit` bytes (nothing was queued).
    enum class QueueResult { Queued, Full, Closed };
    QueueResult queue(const LocalMessage& message, size_t limit);
    // Writes queued bytes as far as the socket takes them now; false when the connection is closed.
    bool writeQueued();
    size_t queuedBytes() const;

    enum class ReadResult { Progress, Closed, Failed };
    // One read of what is waiting (blocking when nothing is); the messages it
    // completes are taken with nextMessage. Closed: the other side has gone.
    // Failed: a frame was refused (decoder().error() says why).
    ReadResult readAvailable();
    bool nextMessage(LocalMessage& message);
    // Blocks until one message arrives; none when the connection closes or fails.
    std::optional<LocalMessage> receive();
    const LocalFrameDecoder& decoder() const { return decoder_; }
    // The largest message the other side may send; a longer one fails at its length.
    void setLargestIncomingFrame(size_t bytes) { decoder_.setLargestFrame(bytes); }
    // No further sends; the descriptor closes with the object. Any thread.
    void shutdown();

private:
    int fd_;
    uid_t peer_;
    std::string secret_;
    LocalFrameDecoder decoder_;
    mutable std::mutex sendLock_;
    std::string outgoing_;  // queued bytes not yet taken by the socket, from outgoingStart_
    size_t outgoingStart_ = 0;
    bool closed_ = false;

    // Writes the queue; with `wait` until it is empty, else as far as the socket takes it now.
    bool writeOutgoingLocked(bool wait);
};

class LocalConnection::Listener {
public:
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int descriptor() const { return fd_; }
    const std::string& socketPath() const { return path_; }
    const std::string& secret() const { return secret_; }
    // Accepts one waiting peer: none when none is waiting, or when the peer is
    // of another user (it is dropped at once).
    std::unique_ptr<LocalConnection> accept();

private:
    friend class LocalConnection;
    Listener(int fd, int lockFd, std::string path, std::string secret)
        : fd_(fd), lockFd_(lockFd), path_(std::move(path)), secret_(std::move(secret)) {}
    int fd_;
    int lockFd_;
    std::string path_;
    std::string secret_;
};

}  // namespace platform
