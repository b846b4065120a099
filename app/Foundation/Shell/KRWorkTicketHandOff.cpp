#include "app/Foundation/Shell/KRWorkTicketHandOff.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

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

}  // namespace

void KRInstallTicketHandOff() {
    platform::Workspace::setOpenHandler([](const std::string& path, const std::string& application) {
        if (application != "Ambrel" || !platform::Workspace::displayNamed()) return false;
        const std::optional<std::string> moved = moveOutOfTheArea(path);
        if (!moved) return false;
        std::string error;
        if (platform::Workspace::launchThisProgram({"--", *moved}, {{kHandedJob, *moved}}, &error)) return true;
        std::cout << "ambrl: " << error << "\n";
        std::error_code ec;
        fs::remove_all(fs::path(*moved).parent_path(), ec);
        return false;
    });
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
