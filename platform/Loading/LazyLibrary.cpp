#include "platform/Loading/LazyLibrary.h"

#include <dlfcn.h>

namespace platform {

void* LazyLibrary::handle() {
    std::call_once(opened_, [this] {
        // The library's own names stay its own: nothing else of the program
        // binds to them by accident.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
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
