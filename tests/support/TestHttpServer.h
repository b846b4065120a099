/*
 * Starts a Python server as a child process on the first call of shared() and learns its two ports
 * from the line it prints into a pipe. The addresses are built from those ports, so running() has
 * to be checked first.
 */
#pragma once
// The local HTTP and FTP test server (tests/data/platform/http_test_server.py,
// run by /usr/bin/python3 on 127.0.0.1), started once per test program and
// stopped by its process id when the program ends.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace ambrel_test {

class HttpTestServer {
public:
    static HttpTestServer& shared() {
        static HttpTestServer server;
        return server;
    }
    // The port stays 0 unless every step of the constructor succeeded, so this covers all the ways
    // a start can fail.
    bool running() const { return port_ > 0; }
    static std::filesystem::path script() { return dataDir() / "platform" / "http_test_server.py"; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string ftpURL(const std::string& path) const {
        return "ftp://127.0.0.1:" + std::to_string(ftpPort_) + path;
    }
    ~HttpTestServer() {
        // The guard matters: kill with -1 would signal every process the user may reach. Waiting
        // afterwards reaps the child.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would stop the same process a second time.
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

private:
    HttpTestServer() {
        std::filesystem::path path = script();
        if (!std::filesystem::exists("/usr/bin/python3") || !std::filesystem::exists(path)) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        // The child's output becomes the pipe. _exit is reached only when execl fails, and skips
        // the test program's own exit handlers.
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl("/usr/bin/python3", "python3", path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // With the parent's write end closed, a child that dies early gives end of file instead of
        // an endless wait.
        std::FILE* out = ::fdopen(fds[0], "r");
        int port = 0;
        int ftpPort = 0;
        // Blocks until the server reports; "PORT 8080 FTP 2121" sets both ports, anything less
        // sets neither.
        if (out && std::fscanf(out, "PORT %d FTP %d", &port, &ftpPort) == 2) {
            port_ = port;
            ftpPort_ = ftpPort;
        }
        if (out) std::fclose(out);
    }
    pid_t pid_ = -1;
    int port_ = 0;
    int ftpPort_ = 0;
};

}  // namespace ambrel_test
