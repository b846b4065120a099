// The "Function Library" submenu: the library's entries, groups as
// submenus filled when they open, "Add to Library" and "Edit Library".
#include <algorithm>
#include <any>

#include "app/Foundation/Shell/KRPreferences_Functions.h"

// What a group's item carries: the group and the caller's choice.
struct KRPreferences_Functions::GroupMenu {
    EntryPtr item;  // none: the top level
    std::string action;
    // A plain pointer, not owned: it receives the action when an entry is chosen.
    platform::ControlTarget* target = nullptr;
    // The expression "Add to Library" would keep; when empty, that item is not offered.
    std::string contribute;
};

// Adds one level only. A group gets an empty submenu registered in groupMenus_, which
// menuNeedsUpdate() fills by calling this method again with the group's own context, so deeper
// levels are built as they are opened.
void KRPreferences_Functions::addItems(platform::Menu& menu, const EntryList& entries,
                                       const std::shared_ptr<GroupMenu>& context) {
    // Submenus of menus that are gone leave expired pointers here; dropping them on each call
    // keeps the list from growing with every menu built.
    std::erase_if(groupMenus_, [](const auto& known) { return known.first.expired(); });
    for (const EntryPtr& entry : entries) {
        if (!entry->isGroup) {
            const bool named = !entry->name.empty();
            // An unnamed function is shown by its expression; a tool tip would only repeat it, so
            // only named ones get one.
            auto item = platform::MenuItem::createWithAction(named ? entry->name : entry->expression, context->target,
                                                             context->action);
            if (named) item->setToolTip(entry->expression);
            item->setRepresentedObject(entry->expression);
            menu.addItem(std::move(item));
            continue;
        }
        // A copy, so that the submenu keeps the caller's action, target and expression while
        // naming its own group; changing the shared context would redirect the items of the level
        // above.
        auto inner = std::make_shared<GroupMenu>(*context);
        inner->item = entry;
        auto submenu = std::make_shared<platform::Menu>(entry->name);
        submenu->setAutoenablesItems(false);
        submenu->setDelegate(this);
        // The submenu is held weakly, since its menu item owns it; the context is held strongly,
        // so it is there when the submenu opens.
        groupMenus_.emplace_back(submenu, inner);
        auto item = platform::MenuItem::createWithAction(entry->name, context->target, context->action);
        item->setRepresentedObject(inner);
        item->setSubmenu(std::move(submenu));
        menu.addItem(std::move(item));
    }
    // The count includes items the caller put into the menu beforehand, so the separator also
    // parts those from what follows.
    if (menu.numberOfItems() > 0) menu.addItem(platform::MenuItem::separatorItem());
    if (!context->contribute.empty()) {
        auto add = platform::MenuItem::createWithAction("Add to Library", this, "addFunctionToLibrary:");
        // The context tells performAction() which list to extend: that of its group, or the top
        // level when it names none.
        add->setRepresentedObject(context);
        menu.addItem(std::move(add));
    }
}

void KRPreferences_Functions::populateMenu(platform::Menu& menu, platform::ControlTarget* target,
                                           const std::string& action, const std::string& contribution) {
    auto context = std::make_shared<GroupMenu>(GroupMenu{nullptr, action, target, contribution});
    addItems(menu, library_, context);
    auto edit = platform::MenuItem::createWithAction("Edit Library", this, "editFunctionLibrary:");
    edit->setRepresentedObject(contribution);
    menu.addItem(std::move(edit));
}

// Finds the submenu by address among those addItems() registered; a menu not registered there is
// left as it is. The items are rebuilt on each call, so changes made to the group since the last
// opening show up.
void KRPreferences_Functions::menuNeedsUpdate(platform::Menu& menu) {
    const auto known = std::find_if(groupMenus_.begin(), groupMenus_.end(),
                                    [&](const auto& entry) { return entry.first.lock().get() == &menu; });
    if (known == groupMenus_.end()) return;
    // Copied out of the list because addItems() erases from groupMenus_ and appends to it, which
    // invalidates `known`.
    const std::shared_ptr<GroupMenu> context = known->second;
    menu.removeAllItems();
    addItems(menu, context->item->entries, context);
}

void KRPreferences_Functions::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "import:") return import();
    if (action == "export:") return exportSheet();
    if (action == "editFunctionLibrary:") {
        if (presenter_) presenter_();
        if (!library_.empty()) {
            // The editor opens with the first top-level entry selected, replacing any earlier
            // selection.
            selected_ = library_.front();
            reloadOutline();
            if (const auto window = outline_->window()) window->makeFirstResponder(outline_.get());
        }
        return;
    }
    if (action != "addFunctionToLibrary:") return;
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    // The pointer form of any_cast gives null for an item carrying something else, such as a plain
    // expression, instead of throwing.
    const auto* context = item ? std::any_cast<std::shared_ptr<GroupMenu>>(&item->representedObject()) : nullptr;
    if (!context || !*context || (*context)->contribute.empty()) return;
    EntryList& into = (*context)->item ? (*context)->item->entries : library_;
    // Stored without a name, so menus list it by its expression. That expression is the one passed
    // to populateMenu() when the menu was built.
    into.push_back(Entry::function(std::string(), (*context)->contribute));
    reloadOutline();
    // Kept at once: a function added from a menu is not lost when no edit follows.
    saveToPreferences();
}
