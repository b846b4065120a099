#include "platform/Loading/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::mutex& openedLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// The libraries opened, in order: each one's exit handler is registered
// just after the library's own, so the handlers run, newest first, before
// the static objects of the library they belong to are destroyed.
std::vector<LazyLibrary*>& openedInOrder() {
    static auto* opened = new std::vector<LazyLibrary*>;
    return *opened;
}

std::vector<void*>& keptUntilExit() {
    static auto* kept = new std::vector<void*>;
    return *kept;
}

}  // namespace

void markLastOpenedAsClosing() {
    const std::lock_guard<std::mutex> lock(openedLock());
    auto& opened = openedInOrder();
    if (opened.empty()) return;
    opened.back()->closing_ = true;
    opened.pop_back();
}

void LazyLibrary::keepUntilExit(void* object) {
    const std::lock_guard<std::mutex> lock(openedLock());
    keptUntilExit().push_back(object);
}

void* LazyLibrary::handle() {
    std::call_once(opened_, [this] {
        // The library's own names stay its own: nothing else of the program
        // binds to them by accident.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            {
                const std::lock_guard<std::mutex> lock(openedLock());
                openedInOrder().push_back(this);
            }
            std::atexit(markLastOpenedAsClosing);
        } else {
            const char* why = dlerror();
            error_ = std::string(soname_) + " could not be loaded" + (why ? std::string(": ") + why : std::string());
        }
    });
    return handle_;
}

bool LazyLibrary::available(std::string* why) {
    const bool open = handle() != nullptr;
    if (!open && why) *why = error_;
    return open;
}

void* LazyLibrary::function(const char* name) {
    void* library = handle();
    if (!library) throw LazyLibraryMissing(error_);
    dlerror();
    void* address = dlsym(library, name);
    if (!address) throw LazyLibraryMissing(std::string(soname_) + " has no function " + name);
    return address;
}

}  // namespace platform
