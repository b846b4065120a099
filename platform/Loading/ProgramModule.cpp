#include "platform/Loading/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::string ProgramModule::folderBeside(const std::string& program) {
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    return (folder.parent_path() / "lib" / "ambrel").string();
}

std::string ProgramModule::path() const {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc the loader's own search is all there is.
    if (ec) return fileName_;
    return (std::filesystem::path(folderBeside(program.string())) / fileName_).string();
}

void* ProgramModule::entry(const char* name, std::string* why) {
    const std::lock_guard<std::mutex> guard(lock_);
    const std::string file = path();
    if (!tried_) {
        tried_ = true;
        // Every name resolved now: a module that does not fit the program
        // is refused here, not when one of its functions is first called.
        handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* said = dlerror();
            error_ = said ? said : "it could not be loaded";
            // dlerror names the file itself for a file it could not open.
            if (error_.rfind(file + ":", 0) != 0) error_ = file + ": " + error_;
        }
    }
    if (!handle_) {
        if (why) *why = error_;
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address && why) *why = file + ": it has no entry " + name;
    return address;
}

bool ProgramModule::opened() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return handle_ != nullptr;
}

}  // namespace platform
