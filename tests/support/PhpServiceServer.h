#pragma once
// A web service of PHP scripts for tests: the scripts of a fixture folder are
// copied into a fresh temporary folder and served there by `php -S` on a free
// port of 127.0.0.1; the server stops when the object goes away.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace ambrel_test {

class PhpServiceServer {
public:
    PhpServiceServer(const std::filesystem::path& scripts, const std::string& name) {
        root_ = freshDir(name);
        web_ = root_ / "www";
        std::filesystem::copy(scripts, web_, std::filesystem::copy_options::recursive);
        const int port = freeLocalPort();
        php_ = std::make_unique<BackgroundProcess>("exec php -S 127.0.0.1:" + std::to_string(port) + " -t " +
                                                   web_.string() + " > " + (root_ / "php.log").string() + " 2>&1");
        const std::string probe = "bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) + "'";
        if (php_->waitUntil([&] { return run(probe).status == 0; }, 20))
            base_ = "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    // Empty when php -S did not start (is php-cli installed?).
    const std::string& baseAddress() const { return base_; }
    // The served folder (the scripts keep what they receive below it).
    const std::filesystem::path& webFolder() const { return web_; }

private:
    std::filesystem::path root_;
    std::filesystem::path web_;
    std::string base_;
    std::unique_ptr<BackgroundProcess> php_;
};

}  // namespace ambrel_test
