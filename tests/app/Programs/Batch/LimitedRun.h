#pragma once
// A program run under prlimit with the given limits, its standard output and
// error in one file, and how it ended. With `unprivileged` a test running as
// root runs it as "nobody" (whom a process limit binds, unlike root), with
// its home, data and temporary folders in the folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    for (char** e = environ; *e; ++e)
        if (!unprivileged || !isOwn(*e)) environment.emplace_back(*e);
    if (unprivileged) {
        for (const char* name : own) environment.push_back(name + folder.string());
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        // A process limit counts every process of the user, so the job runs as
        // a user of this test's own: "nobody" is shared with whatever else runs
        // on the machine (another suite's jobs), which took the job's threads.
        if (::getuid() == 0)
            all = {"/usr/bin/setpriv", "--reuid=" + unprivilegedUser(), "--regid=nogroup", "--clear-groups"};
    }
    all.push_back("/usr/bin/prlimit");
    all.insert(all.end(), limits.begin(), limits.end());
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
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
