#include "connector/Tool/ConnectorRun.h"

#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "connector/Tool/ConnectorArguments.h"
#include "connector/Tool/ConnectorSession.h"

namespace connector {

namespace {

void say(int output, const std::string& text) {
    if (!text.empty()) [[maybe_unused]] ssize_t n = ::write(output, text.data(), text.size());
}

void connectionDied() {
    ::syslog(LOG_ERR, "Remote connection died.");
    std::cerr << "Remote connection died." << std::endl;
}

// The record file: created, or emptied when it exists, so no old bytes stay after the record.
class Record {
public:
    explicit Record(const std::optional<std::string>& path) {
        if (!path) return;
        file_ = std::fopen(path->c_str(), "wb");
        if (!file_) std::cerr << "error: Could not open the record file " << *path << std::endl;
        write("Begin ambrlconnect stream\n");
    }
    ~Record() {
        if (!file_) return;
        write("End ambrlconnect stream\n");
        std::fclose(file_);
    }
    void chunk(const std::string& bytes) {
        if (!file_) return;
        write("Byte chunk size " + std::to_string(bytes.size()) + "\n");
        write(bytes);
    }

private:
    void write(const std::string& bytes) {
        if (file_) std::fwrite(bytes.data(), 1, bytes.size(), file_);
    }
    std::FILE* file_ = nullptr;
};

// Answered once everything sent was done; a document handed over that the
// application could not open is named in the answer, and the run fails.
bool waitUntilDone(ConnectorSession& session, int output) {
    const auto reply = session.request({"waitUntilDone"});
    if (!reply) {
        connectionDied();
        return false;
    }
    if (reply->size() < 3) return true;
    say(output, (*reply)[2] + "\n");
    return false;
}

bool sendInput(ConnectorSession& session, int input, int output, Record& record) {
    std::string buffer(65536, '\0');
    for (;;) {
        const ssize_t n = ::read(input, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string chunk(buffer.data(), size_t(n));
        if (!session.send({"sendDataOver", chunk})) {
            connectionDied();
            return false;
        }
        record.chunk(chunk);
    }
    return waitUntilDone(session, output);
}

bool sendTestStream(ConnectorSession& session, int output) {
    for (const char* line : {"new file\n", "new data column Test\n", "stream on\n", "append Test\n"})
        if (!session.send({"sendDataOver", line})) return connectionDied(), false;
    for (int i = 0; i < 20000; ++i)
        if (!session.send({"sendDataOver", std::to_string(i) + "\n"})) return connectionDied(), false;
    if (!session.send({"sendDataOver", "*end*\n"})) return connectionDied(), false;
    return waitUntilDone(session, output);
}

}  // namespace

int runConnector(const std::vector<std::string>& arguments, const std::string& cwd, int input, int output) {
    if (wantsHelp(arguments)) {
        std::ostringstream help;
        printHelp(help);
        say(output, help.str());
        return 0;
    }
    std::string why;
    auto link = ConnectorLink::connect(ConnectorLink::connectionName(), &why);
    if (!link) {
        say(output, "Ambrel is not running.\n");
        if (!why.empty()) std::cerr << why << std::endl;
        return 1;
    }
    ConnectorSession session(std::move(link), output);
    if (!session.request({"setCallback"})) {
        say(output, "Ambrel refused the connection.\n");
        return 1;
    }
    std::ostringstream messages;
    auto options = readArguments(
        arguments, cwd,
        [&session]() -> std::optional<std::string> {
            auto reply = session.request({"temporaryDirectory"});
            if (!reply || reply->size() != 2 || (*reply)[1].empty()) return std::nullopt;
            return (*reply)[1];
        },
        messages);
    say(output, messages.str());
    if (!options) return 1;
    bool ok;
    {
        Record record(options->recordFile);
        ok = session.request({"sendInfoOver", argumentsPropertyList(options->forwarded)}).has_value();
        if (!ok) {
            say(output, "Ambrel refused the request.\n");
        } else if (options->atomic) {
            ok = waitUntilDone(session, output);
        } else if (options->runtest) {
            ok = sendTestStream(session, output);
        } else {
            ok = sendInput(session, input, output, record);
        }
    }
    return ok ? 0 : 1;
}

}  // namespace connector
