#include "app/Foundation/Shell/KRWorkTicketHandOff.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/Workspace/Workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHandedJob = "AMBREL_HANDED_JOB";
constexpr const char* kFolderPrefix = "ambrel-job-";

// The ticket in a new folder of the system's temporary folder; none when it could not be moved there.
std::optional<std::string> moveOutOfTheArea(const std::string& ticket) {
    std::error_code ec;
    const fs::path system = fs::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string pattern = (system / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;  // made readable by this user only
    const fs::path moved = fs::path(pattern) / fs::path(ticket).filename();
    fs::rename(ticket, moved, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(ticket, moved, ec);
    }
    if (ec) {
        fs::remove_all(pattern, ec);
        return std::nullopt;
    }
    return moved.string();
}

// A folder this process's hand-off made: directly in the system's temporary folder, named so, this user's own.
bool isAHandOffFolder(const fs::path& folder) {
    std::error_code ec;
    if (folder.parent_path() != fs::temp_directory_path(ec) || ec) return false;
    if (folder.filename().string().rfind(kFolderPrefix, 0) != 0) return false;
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Why the last hand-off failed, until it is taken.
std::optional<std::string>& handOffFailure() {
    static std::optional<std::string> failure;
    return failure;
}

// How long the started application is watched for taking the ticket; one
// still running then takes it when it gets to it.
constexpr auto kTicketWatch = std::chrono::seconds(60);

// Watches the started application until it has taken the ticket (it removes
// the ticket's folder once it opened it) or has ended without: then why.
std::optional<std::string> endedBeforeTakingTheTicket(int child, const fs::path& folder) {
    const auto until = std::chrono::steady_clock::now() + kTicketWatch;
    while (std::chrono::steady_clock::now() < until) {
        std::error_code ec;
        if (!fs::exists(folder, ec)) return std::nullopt;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            if (!fs::exists(folder, ec)) return std::nullopt;
            return "the interactive application ended before it opened the job (" +
                   (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status))) +
                   ")";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

}  // namespace

void KRInstallTicketHandOff() {
    platform::Workspace::setOpenHandler([](const std::string& path, const std::string& application) {
        if (application != "Ambrel" || !platform::Workspace::displayNamed()) return false;
        const std::optional<std::string> moved = moveOutOfTheArea(path);
        if (!moved) return false;
        const fs::path folder = fs::path(*moved).parent_path();
        std::string error;
        int child = -1;
        if (platform::Workspace::launchThisProgram({"--", *moved}, {{kHandedJob, *moved}}, &error, &child)) {
            const std::optional<std::string> ended = endedBeforeTakingTheTicket(child, folder);
            if (!ended) return true;
            error = *ended;
        }
        handOffFailure() = error;
        std::error_code ec;
        fs::remove_all(folder, ec);
        return false;
    });
}

std::optional<std::string> KRTakeHandOffFailure() {
    std::optional<std::string> failure;
    failure.swap(handOffFailure());
    return failure;
}

void KRForgetHandedTicket(const std::vector<std::string>& opened) {
    const char* handed = std::getenv(kHandedJob);
    if (!handed || !*handed) return;
    const std::string ticket = handed;
    ::unsetenv(kHandedJob);  // not handed on to what this program starts
    if (std::find(opened.begin(), opened.end(), ticket) == opened.end()) return;
    const fs::path folder = fs::path(ticket).parent_path();
    if (!isAHandOffFolder(folder)) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
}
