#include "platform/Workspace/Workspace.h"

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

}  // namespace platform
