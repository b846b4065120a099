#pragma once
// One run's conversation with the application: a reader thread takes every
// message the application sends, writes output to standard output in the
// order it arrives and hands replies to the waiting request. A reply is read
// only after all output that came before it was written, so the output is
// complete once waitUntilDone is answered. Why the application closes the
// connection ("refused" TEXT) goes to the error output.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "connector/Tool/ConnectorLink.h"

namespace connector {

class ConnectorSession {
public:
    // `output` receives the application's output (standard output in the tool).
    ConnectorSession(std::unique_ptr<ConnectorLink> link, int output);
    ~ConnectorSession();
    ConnectorSession(const ConnectorSession&) = delete;
    ConnectorSession& operator=(const ConnectorSession&) = delete;

    // Sends and waits for the reply; none when the connection went first.
    std::optional<Message> request(const Message& message);
    // Sends without a reply; false when the connection is gone.
    bool send(const Message& message);
    bool isClosed();

private:
    void readLoop();
    std::unique_ptr<ConnectorLink> link_;
    int output_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Message> replies_;
    bool closed_ = false;
    std::thread reader_;
};

// The arguments dictionary {"Arguments": [..]} as an XML property list.
std::string argumentsPropertyList(const std::vector<std::string>& arguments);

}  // namespace connector
