#pragma once
// A local test server that speaks TLS with a self-signed certificate for
// 127.0.0.1 made by openssl req in its own fresh folder. The server is a
// shell command (given the certificate, key, port-file and log paths) that
// writes "PORT <n>" to the port file once it listens; it is stopped with its
// process group when the object goes away.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace ambrel_test {

class TlsTestServer {
public:
    struct Paths {
        std::string certificate, key, portFile, log;
    };
    TlsTestServer(const std::string& folderName, const std::function<std::string(const Paths&)>& command,
                  const std::string& notStarted) {
        dir_ = freshDir(folderName);
        const Paths paths = this->paths();
        auto made = run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                        "-addext subjectAltName=IP:127.0.0.1 -keyout " + paths.key + " -out " + paths.certificate +
                        " 2>&1");
        if (made.status != 0) {
            failure_ = "openssl req failed: " + made.output;
            return;
        }
        process_ = std::make_unique<BackgroundProcess>(command(paths));
        if (!process_->waitUntil([&] { return readPort() > 0; }, 20)) failure_ = notStarted;
    }
    int port() const { return port_; }
    std::string certificate() const { return paths().certificate; }
    const std::filesystem::path& folder() const { return dir_; }
    const std::string& failure() const { return failure_; }

private:
    Paths paths() const {
        return {(dir_ / "cert.pem").string(), (dir_ / "key.pem").string(), (dir_ / "port.txt").string(),
                (dir_ / "server.log").string()};
    }
    int readPort() {
        std::ifstream in(dir_ / "port.txt");
        std::string word;
        in >> word >> port_;
        return word == "PORT" ? port_ : 0;
    }
    std::filesystem::path dir_;
    std::unique_ptr<BackgroundProcess> process_;
    std::string failure_;
    int port_ = 0;
};

}  // namespace ambrel_test
