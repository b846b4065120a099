#pragma once
// The presentation's entry: the program is built without GTK and opens this
// module (libambrel-screen.so, see platform/Loading/ProgramModule.h) only
// when it shows windows. The one name it looks up in the module gives the
// presenter's class functions.
#include <string>

#include "platform/Screen/ScreenPresenter.h"

namespace platform {

struct ScreenEntry {
    // Changes with the table's layout: a module of another build is refused.
    int version;
    bool (*openDisplay)(std::string* reason);
    ScreenPresenter* (*shared)();
    ScreenPresenter& (*start)(ScreenPresenter::Handlers handlers);
    void (*stop)();
};

inline constexpr int screenEntryVersion = 1;
// The module's file and the name of its entry.
inline constexpr const char* screenModuleFile = "libambrel-screen.so";
inline constexpr const char* screenEntryName = "ambrelScreenEntry";

}  // namespace platform

extern "C" const platform::ScreenEntry* ambrelScreenEntry();
