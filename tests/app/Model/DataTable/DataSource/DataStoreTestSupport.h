#pragma once
// A data store in a fresh home folder for each test, the message centre's
// texts, and runs of /usr/bin/python3 that judge or write store folders.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace datastore_test {

namespace fs = std::filesystem;

using container_test::messages;
using container_test::received;

inline bool receivedStartingWith(const std::string& text) {
    for (const std::string& m : messages())
        if (m.rfind(text, 0) == 0) return true;
    return false;
}

inline std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a Python script with the given arguments; its output, and the exit
// status in `status`.
inline std::string python(const std::string& script, const std::vector<std::string>& args, int* status = nullptr) {
    const fs::path dir = ambrel_test::freshDir("python-" + std::to_string(std::rand()));
    std::ofstream(dir / "script.py") << script;
    std::string command = "/usr/bin/python3 '" + (dir / "script.py").string() + "'";
    for (const std::string& a : args) {
        std::string quoted;
        for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " '" + quoted + "'";
    }
    const ambrel_test::CommandResult r = ambrel_test::run(command);
    if (status) *status = r.status;
    return r.output;
}

// Runs `body` in a child process that may write no file longer than 64 KiB
// (a full disk, as root feels it too); whether it answered true.
inline bool withFileSizeLimit(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A store under a fresh $HOME, with its two areas; the registry and the
// message centre empty.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = ambrel_test::freshDir(std::string("home-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const char* old = std::getenv("HOME");
        oldHome_ = old ? old : "";
        ::setenv("HOME", home_.c_str(), 1);
        fs::create_directories(home_ / "Data.datastorage" / "Objects");
        fs::create_directories(home_ / "Data.datastorage" / "Elements");
        DSServer::sharedServer().resetForTesting();
        VQMessageCenter::resetForTesting();
    }
    void TearDown() override {
        DSServer::sharedServer().resetForTesting();
        ::setenv("HOME", oldHome_.c_str(), 1);
    }
    fs::path home_;
    std::string oldHome_;
};

}  // namespace datastore_test
