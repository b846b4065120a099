#pragma once
// A part of the program built as a shared module of its own, opened only
// by the runs that need it (the windows on a display), so that the runs
// that do not (a batch job, the streamed language without a display) load
// neither it nor the libraries it links.
//
// The module lives in lib/ambrel beside the program's folder (bin/ambrel
// and lib/ambrel/<file> when installed, app/ambrel and lib/ambrel/<file>
// in the build folder). Its names that it does not define itself are the
// program's: the program exports them, so the module shares the program's
// state instead of holding copies of its own.
#include <mutex>
#include <string>

namespace platform {

class ProgramModule {
public:
    // `fileName`: the module's file ("libambrel-screen.so").
    explicit ProgramModule(const char* fileName) : fileName_(fileName) {}
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The file the module is opened from: lib/ambrel/<file> beside the
    // folder of the running program.
    std::string path() const;
    // The address of the module's entry `name` (opening the module the
    // first time); none, with "<path>: <what the loader said>" in *why,
    // when the module or the entry cannot be had.
    void* entry(const char* name, std::string* why);
    // Whether the module was opened (never opens it).
    bool opened() const;

    // The folder of the modules beside the program `program` (a path).
    static std::string folderBeside(const std::string& program);

private:
    const char* fileName_;
    mutable std::mutex lock_;
    void* handle_ = nullptr;
    std::string error_;
    bool tried_ = false;
};

}  // namespace platform
