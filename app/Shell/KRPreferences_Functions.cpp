/*
 * Keeps the user's functions in two lists behind a mutex and turns them into menu items. Library
 * entries carry the caller's target and action, while the menu's own two commands point back to
 * this object and arrive in performAction(). The mutex is not recursive, so a method that holds it
 * must not call another that takes it; addToLibrary() therefore leaves the locking to addEntry().
 */
#include "app/Shell/KRPreferences_Functions.h"

#include <any>
#include <memory>

#include "platform/UI/Menu.h"

namespace {

std::shared_ptr<platform::MenuItem> itemFor(const KRPreferences_Functions::Entry& entry, platform::ControlTarget* target,
                                            const std::string& action) {
    auto item = platform::MenuItem::create(entry.name.empty() ? entry.expression : entry.name);
    item->setToolTip(entry.expression);
    item->setRepresentedObject(entry.expression);
    item->setTarget(target);
    item->setAction(action);
    return item;
}

}  // namespace

// Answers a copy made under the lock, so a caller can walk it while another thread adds entries.
std::vector<KRPreferences_Functions::Entry> KRPreferences_Functions::entries() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
}

std::vector<KRPreferences_Functions::Group> KRPreferences_Functions::groups() const {
    std::lock_guard<std::mutex> guard(lock_);
    return groups_;
}

void KRPreferences_Functions::addEntry(Entry entry) {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(std::move(entry));
}

void KRPreferences_Functions::addGroup(Group group) {
    std::lock_guard<std::mutex> guard(lock_);
    groups_.push_back(std::move(group));
}

void KRPreferences_Functions::addToLibrary(const std::string& expression) {
    if (!expression.empty()) addEntry(Entry{std::string(), expression});
}

void KRPreferences_Functions::populateMenu(platform::Menu& menu, platform::ControlTarget* target,
                                           const std::string& action, const std::string& contribution) {
    // The loops run over copies, so no lock is held while the menu is built. The two lists are
    // copied one after the other, not as one snapshot.
    for (const Entry& entry : entries()) menu.addItem(itemFor(entry, target, action));
    for (const Group& group : groups()) {
        auto sub = std::make_shared<platform::Menu>(group.name);
        for (const Entry& entry : group.entries) sub->addItem(itemFor(entry, target, action));
        auto item = platform::MenuItem::create(group.name);
        item->setSubmenu(std::move(sub));
        menu.addItem(std::move(item));
    }
    menu.addItem(platform::MenuItem::separatorItem());
    if (!contribution.empty()) {
        auto add = platform::MenuItem::create("Add to Library");
        // Stored as a std::string, the exact type that performAction() asks for.
        add->setRepresentedObject(contribution);
        add->setTarget(this);
        add->setAction("addToLibrary:");
        menu.addItem(std::move(add));
    }
    auto edit = platform::MenuItem::create("Edit Library");
    edit->setTarget(this);
    edit->setAction("editLibrary:");
    menu.addItem(std::move(edit));
}

void KRPreferences_Functions::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "addToLibrary:") return;
    // A sender that is no menu item, or an item holding something other than a std::string, gives
    // a null pointer here instead of an exception, and nothing is added.
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    if (const auto* text = item ? std::any_cast<std::string>(&item->representedObject()) : nullptr) addToLibrary(*text);
}

void KRPreferences_Functions::resetForTesting() {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
    groups_.clear();
}
