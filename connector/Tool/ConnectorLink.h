#pragma once
// The tool's side of the named connection "AmbrelConnector-<login>": the
// socket and the secret in the user's private folder ("$XDG_RUNTIME_DIR/ambrel",
// else "ambrel-<uid>" in the temporary folder). The folder is used only when
// it is a real folder of the user's with mode 0700, the secret only when it
// is a regular file of the user's that nobody else may read, and the peer
// only when its user id (SO_PEERCRED) is the user's; otherwise nothing is sent.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "connector/Tool/ConnectorFrame.h"

namespace connector {

class ConnectorLink {
public:
    static constexpr size_t kSecretBytes = 40;

    static std::string loginName();
    static std::string connectionName() { return "AmbrelConnector-" + loginName(); }
    // The private folder, or none with *error.
    static std::optional<std::string> socketFolder(std::string* error);
    static std::optional<std::string> readSecret(const std::string& folder, const std::string& name, std::string* error);
    // None, with *error, when nothing of this user listens under the name.
    static std::unique_ptr<ConnectorLink> connect(const std::string& name, std::string* error);

    ~ConnectorLink();
    ConnectorLink(const ConnectorLink&) = delete;
    ConnectorLink& operator=(const ConnectorLink&) = delete;

    // One signed message; false when the connection is gone. One sender at a time.
    bool send(const Message& message);
    // The next message; none when the connection closed or sent a bad frame.
    std::optional<Message> receive();
    const std::string& error() const { return decoder_.error(); }
    // Ends a receive() waiting on another thread.
    void shutdownReading();

private:
    ConnectorLink(int fd, std::string secret) : fd_(fd), secret_(secret), decoder_(std::move(secret)) {}
    int fd_;
    std::string secret_;
    FrameDecoder decoder_;
};

}  // namespace connector
