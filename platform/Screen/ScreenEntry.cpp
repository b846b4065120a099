/*
 * Gives the program that opens this module one constant table of the presenter's class functions,
 * through an exported, unmangled C name.
 */
#include "platform/Screen/ScreenEntry.h"

extern "C" __attribute__((visibility("default"))) const platform::ScreenEntry* ambrelScreenEntry() {
    static constexpr platform::ScreenEntry entry{
        platform::screenEntryVersion,
        &platform::ScreenPresenter::openDisplay,
        &platform::ScreenPresenter::shared,
        &platform::ScreenPresenter::start,
        &platform::ScreenPresenter::stop,
    };
    return &entry;
}
