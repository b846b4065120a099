#include "connector/Tool/ConnectorSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace connector {

namespace {

void writeAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += size_t(n);
    }
}

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string argumentsPropertyList(const std::vector<std::string>& arguments) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>Arguments</key>\n\t<array>\n";
    for (const std::string& a : arguments) xml += "\t\t<string>" + escaped(a) + "</string>\n";
    xml += "\t</array>\n</dict>\n</plist>\n";
    return xml;
}

ConnectorSession::ConnectorSession(std::unique_ptr<ConnectorLink> link, int output)
    : link_(std::move(link)), output_(output) {
    reader_ = std::thread([this] { readLoop(); });
}

ConnectorSession::~ConnectorSession() {
    link_->shutdownReading();
    reader_.join();
}

void ConnectorSession::readLoop() {
    while (auto message = link_->receive()) {
        if (message->empty()) continue;
        if ((*message)[0] == "sendOutputData") {
            if (message->size() == 2) writeAll(output_, (*message)[1]);
            continue;
        }
        // Why the application is about to close the connection.
        if ((*message)[0] == "refused") {
            if (message->size() == 2) writeAll(STDERR_FILENO, (*message)[1] + "\n");
            continue;
        }
        if ((*message)[0] == "reply") {
            std::lock_guard<std::mutex> guard(lock_);
            replies_.push_back(std::move(*message));
            arrived_.notify_all();
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    arrived_.notify_all();
}

bool ConnectorSession::send(const Message& message) { return !isClosed() && link_->send(message); }

bool ConnectorSession::isClosed() {
    std::lock_guard<std::mutex> guard(lock_);
    return closed_;
}

std::optional<Message> ConnectorSession::request(const Message& message) {
    if (!send(message)) return std::nullopt;
    std::unique_lock<std::mutex> guard(lock_);
    arrived_.wait(guard, [this] { return closed_ || !replies_.empty(); });
    if (replies_.empty()) return std::nullopt;
    Message reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

}  // namespace connector
