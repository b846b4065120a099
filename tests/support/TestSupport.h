#pragma once
// Small helpers shared by the test programs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace ambrel_test {

// The folder of fixtures (tests/data).
inline std::filesystem::path dataDir() {
    const char* d = std::getenv("AMBREL_TEST_DATA");
    return d ? std::filesystem::path(d) : std::filesystem::current_path();
}

// The per-process folder that holds every test's fresh folder. It goes when
// the test program ends (set AMBREL_KEEP_TEST_DIRS to keep it for a look),
// so runs do not fill the disk with what tests wrote.
inline const std::filesystem::path& testsBaseDir() {
    struct Base {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ambrel-test-" + std::to_string(::getpid()));
        ~Base() {
            if (std::getenv("AMBREL_KEEP_TEST_DIRS")) return;
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Base base;
    return base.path;
}

// A fresh, empty folder for one test (see testsBaseDir).
inline std::filesystem::path freshDir(const std::string& name) {
    auto dir = testsBaseDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// How many times `what` occurs in `text`, the occurrences not overlapping
// (the elements of a kind in a written SVG or PDF).
inline size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Runs a shell command: its exit status (as pclose gives it) and what it
// printed on standard output and standard error.
struct CommandResult {
    int status = -1;
    std::string output;
};
inline CommandResult run(const std::string& command) {
    CommandResult r;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
        r.status = ::pclose(p);
    }
    return r;
}

}  // namespace ambrel_test
