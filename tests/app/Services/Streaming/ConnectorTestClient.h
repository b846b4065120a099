#pragma once
// A small client of the connector endpoint, speaking for the connector tool:
// the five remote operations over the signed local connection, and the
// output the application sends back ("sendOutputData"), collected as it
// arrives while the client waits for a reply.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalConnection/LocalConnection.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace streaming_test {

class ConnectorTestClient {
public:
    static std::unique_ptr<ConnectorTestClient> connect(const std::string& name, std::string* error) {
        auto link = platform::LocalConnection::connect(name, error);
        if (!link) return nullptr;
        return std::unique_ptr<ConnectorTestClient>(new ConnectorTestClient(std::move(link)));
    }

    // {"Arguments": arguments}; answers once the main thread has taken it.
    bool sendInfoOver(const std::vector<std::string>& arguments) {
        platform::PropertyList list = platform::PropertyList::array();
        for (const auto& a : arguments) list.push(platform::PropertyList::string(a));
        platform::PropertyList request = platform::PropertyList::dictionary();
        request.set("Arguments", list);
        return link_->send({"sendInfoOver", platform::PropertyListCodec::toXML(request)}) && reply().has_value();
    }
    bool sendDataOver(const std::string& bytes) { return link_->send({"sendDataOver", bytes}); }
    bool setCallback() { return link_->send({"setCallback"}) && reply().has_value(); }
    std::optional<std::string> temporaryDirectory() { return replyText("temporaryDirectory"); }
    std::optional<std::string> waitUntilDone() { return replyText("waitUntilDone"); }

    const std::string& output() const { return output_; }
    // What the last waitUntilDone said beyond "yes": the failed open of a handed-over document.
    const std::optional<std::string>& openFailure() const { return openFailure_; }
    platform::LocalConnection& link() { return *link_; }

private:
    explicit ConnectorTestClient(std::unique_ptr<platform::LocalConnection> link) : link_(std::move(link)) {}

    std::optional<std::string> replyText(const std::string& operation) {
        if (!link_->send({operation})) return std::nullopt;
        auto message = reply();
        if (!message || message->size() < 2 || message->size() > 3) return std::nullopt;
        openFailure_.reset();
        if (message->size() == 3) openFailure_ = (*message)[2];
        return (*message)[1];
    }
    // The next "reply"; output that comes first is collected.
    std::optional<platform::LocalMessage> reply() {
        while (auto message = link_->receive()) {
            if (message->size() == 2 && (*message)[0] == "sendOutputData") {
                output_ += (*message)[1];
                continue;
            }
            if (!message->empty() && (*message)[0] == "reply") return message;
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::unique_ptr<platform::LocalConnection> link_;
    std::string output_;
    std::optional<std::string> openFailure_;
};

}  // namespace streaming_test
