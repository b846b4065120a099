/*
 * Holds the setting and its argument in one static record behind a mutex, so the two change
 * together and a reader never sees half of a replacement.
 */
#include "app/InputControllers/KRMiniPanel.h"

#include <mutex>

#include "app/Utilities/Dependency/KRDependencyBase.h"

namespace {

struct Shown {
    std::mutex lock;
    std::weak_ptr<KRDependencyBase> input;
    platform::PropertyList argument;
};

Shown& shown() {
    static Shown panel;
    return panel;
}

}  // namespace

bool KRMiniPanel::connectToInput(KRDependencyBase* input, const platform::PropertyList& argument) {
    if (!input) return false;
    Shown& panel = shown();
    std::lock_guard<std::mutex> guard(panel.lock);
    // Needs an input already held by a shared_ptr; otherwise the weak pointer is empty and
    // shownInput returns null.
    panel.input = input->weak_from_this();
    panel.argument = argument;
    return true;
}

KRDependencyBase* KRMiniPanel::shownInput() {
    Shown& panel = shown();
    std::lock_guard<std::mutex> guard(panel.lock);
    // The lock ends with this statement, so the caller's pointer lasts only while another owner
    // keeps the setting.
    return panel.input.lock().get();
}

platform::PropertyList KRMiniPanel::shownArgument() {
    Shown& panel = shown();
    std::lock_guard<std::mutex> guard(panel.lock);
    return panel.argument;
}

void KRMiniPanel::close() {
    Shown& panel = shown();
    std::lock_guard<std::mutex> guard(panel.lock);
    panel.input.reset();
    panel.argument = platform::PropertyList();
}
