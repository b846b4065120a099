#include "platform/Workspace/Workspace.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {
namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
Workspace::OpenHandler& handler() {
    static Workspace::OpenHandler h;
    return h;
}
}  // namespace

void Workspace::setOpenHandler(OpenHandler h) {
    std::lock_guard<std::mutex> guard(lock());
    handler() = std::move(h);
}

bool Workspace::openFileWithApplication(const std::string& path, const std::string& application) {
    OpenHandler h;
    {
        std::lock_guard<std::mutex> guard(lock());
        h = handler();
    }
    return h ? h(path, application) : false;
}

std::optional<std::string> Workspace::applicationSupportFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return (std::filesystem::path(home) / ".local" / "share").string();
    return std::nullopt;
}

}  // namespace platform
