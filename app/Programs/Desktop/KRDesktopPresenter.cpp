/*
 * Loads the presentation module on demand and passes calls on to the entry it provides.
 * openScreenDisplay has to succeed in finding the entry before startScreenPresenter is called; the
 * other functions cope without one.
 */
#include "app/Programs/Desktop/KRDesktopPresenter.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "platform/Loading/ProgramModule.h"
#include "platform/Screen/ScreenEntry.h"
#include "platform/Workspace/Workspace.h"

namespace {

platform::ProgramModule& screenModule() {
    static platform::ProgramModule module(platform::screenModuleFile);
    return module;
}

// Set once, after the version check, and kept. While it is null each openScreenDisplay tries the
// module again; afterwards only the display is opened.
const platform::ScreenEntry* entry = nullptr;

}  // namespace

bool KRDesktopPresenter::openScreenDisplay(std::string* reason) {
    if (!entry) {
        if (!platform::Workspace::displayNamed()) {
            if (reason) reason->clear();
            return false;
        }
        std::string why;
        using Entry = decltype(&ambrelScreenEntry);
        auto find = reinterpret_cast<Entry>(screenModule().entry(platform::screenEntryName, &why));
        const platform::ScreenEntry* found = find ? find() : nullptr;
        // An entry of another version may be laid out differently, so nothing but its version is
        // read before it is refused.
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

platform::ScreenPresenter* KRDesktopPresenter::screenPresenter() { return entry ? entry->shared() : nullptr; }

platform::ScreenPresenter& KRDesktopPresenter::startScreenPresenter(platform::ScreenPresenter::Handlers handlers) {
    return entry->start(std::move(handlers));
}

void KRDesktopPresenter::stopScreenPresenter() {
    if (entry) entry->stop();
}

void KRDesktopPresenter::alertOnScreen(platform::Window* parent, const std::string& message,
                                       const std::string& detail) {
    // Written before the alert, which waits for the user; the blank is added only when there is a
    // detail to follow it.
    std::cerr << "ambrel: " << message << (detail.empty() ? "" : " " + detail) << "\n";
    if (platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter())
        screen->runAlert(parent, message, detail, {"OK"});
}
