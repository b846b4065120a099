#pragma once
// A program run under prlimit with the given limits, its standard output and
// error in one file, and how it ended. With `unprivileged` a test running as
// root runs it as a user of its own (whom a process limit binds, unlike
// root), with its home, data and temporary folders in the folder; the
// program and the input files it is given are reached through links or
// copies in a folder that user may read, as the checkout may lie in root's
// own home, which no other user may enter.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace ambrel_test {

struct Finished {
    bool signalled = false;
    int signal = 0;
    int status = -1;
    std::string printed;
};

// A run started and not yet waited for: its process and the file of what it printed.
struct Started {
    pid_t child = -1;
    std::filesystem::path said;
};

// The user a test's unprivileged runs take: one of its own, the same for
// every run of the test process.
inline std::string unprivilegedUser() {
    return std::to_string(3'000'000'000u + static_cast<unsigned>(::getpid()));
}

// The file as another user can read it: a link to it (or, where a link
// cannot be made or would not be readable, a copy) in a folder of the test
// that everyone may enter, made once per file.
inline std::string readableByOthers(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    static const fs::path staging = [] {
        const fs::path dir = testsBaseDir() / "limited-run-files";
        fs::create_directories(dir);
        for (const fs::path& d : {testsBaseDir(), dir})
            fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        return dir;
    }();
    const fs::path from = fs::absolute(file);
    const fs::path to = staging / (std::to_string(std::hash<std::string>{}(from.string())) + "-" + from.filename().string());
    if (fs::exists(to)) return to.string();
    std::error_code linked;
    fs::create_hard_link(from, to, linked);
    const fs::perms needed = fs::perms::others_read |
                             ((fs::status(from).permissions() & fs::perms::owner_exec) != fs::perms::none
                                  ? fs::perms::others_exec
                                  : fs::perms::none);
    if (linked || (fs::status(to).permissions() & needed) != needed) {
        fs::remove(to);
        fs::copy_file(from, to);
        fs::permissions(to, needed | fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
    return to.string();
}

// The folder of links (or copies) to the libraries of the build that the
// program loads (a build of shared modules keeps them beside its folders,
// which another user may not enter when the checkout lies in root's home),
// under their own names; empty when it loads none from outside the system's.
inline std::string readableLibrariesOf(const std::string& program) {
    namespace fs = std::filesystem;
    const fs::path libraries = fs::path(readableByOthers(program)).string() + "-libraries";
    if (fs::exists(libraries)) return fs::is_empty(libraries) ? std::string() : libraries.string();
    fs::create_directories(libraries);
    fs::permissions(libraries, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                   fs::perms::group_read | fs::perms::group_exec);
    const std::string command = "/usr/bin/ldd '" + program + "' 2>/dev/null";
    if (std::FILE* listed = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, listed)) {
            // "\tlibname.so => /path/libname.so (0x...)": the build's own, not the system's.
            const char* arrow = std::strstr(line, "=> /");
            if (!arrow) continue;
            std::string path(arrow + 3);
            path = path.substr(0, path.find(' '));
            if (path.rfind("/lib", 0) == 0 || path.rfind("/usr/", 0) == 0) continue;
            const fs::path staged = readableByOthers(path);
            std::error_code ec;
            fs::create_symlink(staged, libraries / fs::path(path).filename(), ec);
        }
        ::pclose(listed);
    }
    return fs::is_empty(libraries) ? std::string() : libraries.string();
}

inline Started startLimited(const std::vector<std::string>& limits, const std::string& program,
                            const std::vector<std::string>& args, const std::filesystem::path& folder,
                            bool unprivileged = false) {
    const std::filesystem::path said = folder / "said.txt";
    std::vector<std::string> all;
    std::vector<std::string> environment;
    const char* const own[] = {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "TMPDIR="};
    auto isOwn = [&](const char* e) {
        for (const char* name : own)
            if (std::strncmp(e, name, std::strlen(name)) == 0) return true;
        return false;
    };
    // Another user may not reach the test's font set in the checkout: the
    // system's fonts serve its runs.
    const bool otherUser = unprivileged && ::getuid() == 0;
    auto isFontSet = [](const char* e) { return std::strncmp(e, "FONTCONFIG_FILE=", 16) == 0; };
    for (char** e = environ; *e; ++e)
        if ((!unprivileged || !isOwn(*e)) && !(otherUser && isFontSet(*e))) environment.emplace_back(*e);
    if (unprivileged) {
        for (const char* name : own) environment.push_back(name + folder.string());
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        // A process limit counts every process of the user, so the job runs as
        // a user of this test's own: "nobody" is shared with whatever else runs
        // on the machine (another suite's jobs), which took the job's threads.
        if (::getuid() == 0)
            all = {"/usr/bin/setpriv", "--reuid=" + unprivilegedUser(), "--regid=nogroup", "--clear-groups"};
    }
    // Run as another user, the program and the files it reads from outside
    // the folder are taken where that user can read them.
    const auto outside = [&](const std::string& arg) {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(arg, ec);
        if (ec || !std::filesystem::is_regular_file(path, ec)) return false;
        const std::string inside = std::filesystem::absolute(folder).string() + "/";
        return path.string().compare(0, inside.size(), inside) != 0;
    };
    if (otherUser)
        if (const std::string libraries = readableLibrariesOf(program); !libraries.empty()) {
            std::erase_if(environment, [](const std::string& e) { return e.rfind("LD_LIBRARY_PATH=", 0) == 0; });
            environment.push_back("LD_LIBRARY_PATH=" + libraries);
        }
    all.push_back("/usr/bin/prlimit");
    all.insert(all.end(), limits.begin(), limits.end());
    all.push_back(otherUser ? readableByOthers(program) : program);
    for (const std::string& arg : args) all.push_back(otherUser && outside(arg) ? readableByOthers(arg) : arg);
    std::vector<char*> argv, envp;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    Started run{-1, said};
    if (posix_spawn(&run.child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) run.child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// Waits for a started run to end.
inline Finished finishLimited(const Started& run) {
    Finished done;
    if (run.child < 0) return done;
    int status = 0;
    if (waitpid(run.child, &status, 0) != run.child) return done;
    done.signalled = WIFSIGNALED(status);
    done.signal = done.signalled ? WTERMSIG(status) : 0;
    done.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(run.said);
    std::ostringstream text;
    text << in.rdbuf();
    done.printed = text.str();
    return done;
}

inline Finished runLimited(const std::vector<std::string>& limits, const std::string& program,
                           const std::vector<std::string>& args, const std::filesystem::path& folder,
                           bool unprivileged = false) {
    return finishLimited(startLimited(limits, program, args, folder, unprivileged));
}

}  // namespace ambrel_test
