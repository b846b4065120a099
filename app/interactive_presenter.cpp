/*
 * Looks up the screen entry in a separately loaded module when a display is first opened, and
 * passes the presenter calls on to it. The entry is kept once its version has matched, even if the
 * display then fails to open, so a later attempt skips the lookup. startScreenPresenter needs an
 * entry already found by openScreenDisplay; asking for the presenter or stopping it without one is
 * harmless.
 */
#include "app/interactive_presenter.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "platform/Loading/ProgramModule.h"
#include "platform/Screen/ScreenEntry.h"

namespace {

platform::ProgramModule& screenModule() {
    static platform::ProgramModule module(platform::screenModuleFile);
    return module;
}

const platform::ScreenEntry* entry = nullptr;

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0];
}

// Whether the environment names a display GTK could open: an X server, a
// Wayland compositor (named, or at its default socket) or another backend.
bool displayNamed() {
    if (named("DISPLAY") || named("WAYLAND_DISPLAY") || named("GDK_BACKEND")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    // Only the path's existence is tested, with no connection made: /run/user/1000 leads to
    // /run/user/1000/wayland-0.
    return runtime && runtime[0] == '/' && ::stat((std::string(runtime) + "/wayland-0").c_str(), &socket) == 0;
}

}  // namespace

bool openScreenDisplay(std::string* reason) {
    if (!entry) {
        if (!displayNamed()) {
            // An empty reason tells the caller that no display was named, as against one that was
            // named and failed.
            if (reason) reason->clear();
            return false;
        }
        std::string why;
        using Entry = decltype(&ambrelScreenEntry);
        auto find = reinterpret_cast<Entry>(screenModule().entry(platform::screenEntryName, &why));
        const platform::ScreenEntry* found = find ? find() : nullptr;
        // Checked before any other member is used, since another version may lay them out
        // differently.
        if (found && found->version != platform::screenEntryVersion) {
            why = screenModule().path() + ": it belongs to another build of the program";
            found = nullptr;
        }
        if (!found) {
            if (reason) *reason = "cannot show windows: " + why;
            return false;
        }
        entry = found;
    }
    return entry->openDisplay(reason);
}

platform::ScreenPresenter* screenPresenter() { return entry ? entry->shared() : nullptr; }

platform::ScreenPresenter& startScreenPresenter(platform::ScreenPresenter::Handlers handlers) {
    return entry->start(std::move(handlers));
}

void stopScreenPresenter() {
    if (entry) entry->stop();
}
