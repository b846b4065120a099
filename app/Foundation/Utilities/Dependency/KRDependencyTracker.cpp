/*
 * Fills the supplier and client submenus one level at a time and turns movement through them into
 * a floating arrow or a selection. A submenu is attached empty; menuNeedsUpdate() then computes
 * its list from the links as they stand, sorts it into sections and gives an entry a further
 * submenu only if that entry's own tracker finds something to list. Highlighting and choosing lead
 * from the entry's action and tag back through the document to the object. The menu type handed
 * over with each submenu travels down to the deeper trackers and decides how pointing behaves.
 */
#include "app/Foundation/Utilities/Dependency/KRDependencyTracker.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/View.h"

namespace {
// addSection() writes these actions, and menuWillHighlightItem() and performAction() compare them
// to learn the object's kind, which the tag alone does not tell.
constexpr const char* kSelectCommand = "selectDrawingCommand:";
constexpr const char* kSelectColumn = "selectColumn:";
constexpr const char* kSelectVariable = "selectVariable:";

// A null node gives null, so a missing owner can be passed in unchecked.
KRTrackedObject* tracked(KRDependencyBase* node) { return dynamic_cast<KRTrackedObject*>(node); }

// Without a view for the arrow, the arrow of the previous entry is taken away and nothing is
// scrolled. Without a view to scroll, the arrow appears and the lists stay where they are.
void pointAt(platform::View* scroll, platform::View* arrowAt) {
    if (!arrowAt) {
        KRFloatingArrow::removeArrow();
        return;
    }
    // Scrolling comes first because it can move the view that the arrow is placed on.
    if (scroll) scroll->scrollRectToVisible(scroll->bounds());
    KRFloatingArrow::createArrowForView(arrowAt);
}
}  // namespace

KRDependencyTracker::~KRDependencyTracker() {
    // The menus it filled may outlive it: they forget it.
    for (const auto& weak : filledMenus_) {
        auto menu = weak.lock();
        if (!menu) continue;
        // A menu or item that has since been given to someone else keeps its new delegate or
        // target.
        if (menu->delegate() == this) menu->setDelegate(nullptr);
        for (const auto& item : menu->items())
            if (item->target() == this) item->setTarget(nullptr);
    }
}

// Nothing is listed here: the delegate call fills the submenu later, so only the levels the user
// visits are built.
void KRDependencyTracker::attachSubmenu(platform::MenuItem& item, const char* title, uint64_t type) {
    auto submenu = std::make_shared<platform::Menu>(title);
    submenu->setDelegate(this);
    // Each entry may lead on to its own suppliers or clients: the submenu
    // opens from its item, not laid out in the menu above.
    submenu->setOpensOnItsOwn(true);
    // The item itself sends nothing, so it is not made to point at the tracker.
    item.setSubmenu(submenu);
    // Held weakly so that the tracker keeps no menu alive; the list serves only the destructor.
    filledMenus_.push_back(submenu);
    // There is one type per tracker, not per submenu: the latest attachment sets it for all of
    // them.
    currentType_ = type;
}

// Null when the node has no document or the object is gone, so every caller checks the result.
KRTrackedObject* KRDependencyTracker::find(KRTrackedKind kind, int64_t tag) const {
    KRDocumentLink* doc = trackingFor_->document();
    return doc ? doc->trackedObjectWithTag(kind, tag) : nullptr;
}

// ---- Filling --------------------------------------------------------------------------

void KRDependencyTracker::menuNeedsUpdate(platform::Menu& menu) {
    // The same menu is filled again at each opening; without this its old entries would stay above
    // the new ones.
    menu.removeAllItems();
    fillMenuBasedOn(menu, computeList());
    if (menu.numberOfItems() == 0) menu.addItem(platform::MenuItem::create("None"));
}

void KRDependencyTracker::addSection(platform::Menu& menu, const char* heading, std::vector<KRTrackedObject*> objects,
                                     const char* action) {
    if (objects.empty()) return;
    // The vector is a copy, so the caller's order is untouched. Objects with equal order stay in
    // the order they were found.
    std::stable_sort(objects.begin(), objects.end(),
                     [](KRTrackedObject* a, KRTrackedObject* b) { return a->trackedOrder() < b->trackedOrder(); });
    // Separates sections only: the first section, whichever kind it is, gets no line above it.
    if (menu.numberOfItems() > 0) menu.addItem(platform::MenuItem::separatorItem());
    menu.addItem(platform::MenuItem::create(heading));
    for (KRTrackedObject* object : objects) {
        auto item = platform::MenuItem::create(object->trackedTitle(), static_cast<int>(object->trackedTag()));
        item->setAction(action);
        item->setTarget(this);
        if (auto image = object->trackedImage()) item->setImageName(*image);
        KRDependencyTracker& own = trackerOf(*object);
        // Looks one level ahead, so an entry that leads nowhere stays a plain item. The entry's
        // own tracker becomes the submenu's delegate and takes over this menu's type.
        if (!own.computeList().empty()) own.connectToMenuItemTrackerType(*item, currentType_);
        menu.addItem(item);
    }
}

void KRDependencyTracker::fillMenuBasedOn(platform::Menu& menu, const std::vector<KRDependencyBase*>& list) {
    std::vector<KRTrackedObject*> commands, columns, variables;
    for (KRDependencyBase* node : list) {
        KRTrackedObject* object = tracked(node);
        if (!object) continue;
        // Whatever is neither a command nor a column lands among the variables.
        std::vector<KRTrackedObject*>& kind = object->trackedKind() == KRTrackedKind::Command  ? commands
                                              : object->trackedKind() == KRTrackedKind::Column ? columns
                                                                                                : variables;
        // Keeps the first of several mentions: a command that uses a column through two settings
        // is found twice but listed once.
        if (std::find(kind.begin(), kind.end(), object) == kind.end()) kind.push_back(object);
    }
    addSection(menu, "Commands:", commands, kSelectCommand);
    addSection(menu, "Columns:", columns, kSelectColumn);
    addSection(menu, "Variables:", variables, kSelectVariable);
}

// ---- Pointing ------------------------------------------------------------------------------

void KRDependencyTracker::menuWillHighlightItem(platform::Menu&, platform::MenuItem* item) {
    // No highlighted item gives an empty action, which like a heading's matches no kind and so
    // removes the arrow.
    const std::string action = item ? item->action() : std::string();
    KRTrackedKind kind;
    if (action == kSelectCommand)
        kind = KRTrackedKind::Command;
    else if (action == kSelectColumn)
        kind = KRTrackedKind::Column;
    else if (action == kSelectVariable)
        kind = KRTrackedKind::Variable;
    else {
        KRFloatingArrow::removeArrow();
        return;
    }
    KRTrackedObject* object = find(kind, item->tag());
    if (!object) {
        KRFloatingArrow::removeArrow();
        return;
    }
    switch (kind) {
        case KRTrackedKind::Command: pointAtCommand(*object); break;
        case KRTrackedKind::Column: pointAtColumn(*object); break;
        case KRTrackedKind::Variable: pointAtVariable(*object); break;
    }
}

void KRDependencyTracker::pointAtCommand(KRTrackedObject& command) {
    // A command of another graph has no row to show here, so the arrow goes to the row of its
    // graph.
    if (!command.trackedInCurrentGraph()) {
        platform::View* row = command.trackedGraphRowView();
        pointAt(row, row);
        return;
    }
    // In a closed group: the first enclosing group that shows a row.
    KRTrackedObject* shown = &command;
    while (shown && !shown->trackedRowView()) shown = shown->trackedGroup();
    // In a menu opened from the command list itself, commands of the current graph get no arrow.
    if (!shown || currentType_ == kCommandList) {
        KRFloatingArrow::removeArrow();
        return;
    }
    platform::View* icon = shown->trackedPointView();
    // For the command itself its whole row is scrolled into sight; for an enclosing group only the
    // icon is.
    pointAt(shown == &command ? shown->trackedRowView() : icon, icon);
}

void KRDependencyTracker::pointAtVariable(KRTrackedObject& variable) {
    if (!variable.trackedRowView()) {
        // Without a row only an animation variable has something to point at, and nothing is
        // scrolled for it.
        pointAt(nullptr, variable.trackedIsAnimation() ? variable.trackedPointView() : nullptr);
        return;
    }
    if (currentType_ == kVariableList) {
        KRFloatingArrow::removeArrow();
        return;
    }
    pointAt(variable.trackedRowView(), variable.trackedPointView());
}

void KRDependencyTracker::pointAtColumn(KRTrackedObject& column) {
    // A column hidden in closed groups is shown by the nearest enclosing group that has a row.
    KRTrackedObject* shown = &column;
    while (shown && !shown->trackedRowView()) shown = shown->trackedGroup();
    if (!shown) {
        KRFloatingArrow::removeArrow();
        return;
    }
    platform::View* icon = shown->trackedPointView();
    // The column's own icon only while it is in a window.
    if (shown == &column && icon && !icon->window()) icon = nullptr;
    if (currentType_ == kColumnGearButton) {
        // The list is not scrolled: the arrow shows only for a row in sight.
        pointAt(nullptr, shown->trackedRowInVisiblePart() ? icon : nullptr);
        return;
    }
    pointAt(shown->trackedRowView(), icon);
}

// ---- Choosing --------------------------------------------------------------------------------

void KRDependencyTracker::selectColumn(platform::MenuItem& item) {
    KRFloatingArrow::removeArrow();
    if (KRTrackedObject* column = find(KRTrackedKind::Column, item.tag())) column->trackedSelect();
}

void KRDependencyTracker::selectDrawingCommand(platform::MenuItem& item) {
    KRFloatingArrow::removeArrow();
    if (KRTrackedObject* command = find(KRTrackedKind::Command, item.tag())) command->trackedSelect();
}

void KRDependencyTracker::selectVariable(platform::MenuItem& item) {
    KRFloatingArrow::removeArrow();
    // Looked up only: the variable list keeps its selection.
    if (KRTrackedObject* variable = find(KRTrackedKind::Variable, item.tag())) variable->trackedSelect();
}

void KRDependencyTracker::performAction(const std::string& action, platform::ActionSender& sender) {
    // The actions need the item's tag, so a sender that is not a menu item is ignored.
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    if (!item) return;
    if (action == kSelectColumn)
        selectColumn(*item);
    else if (action == kSelectCommand)
        selectDrawingCommand(*item);
    else if (action == kSelectVariable)
        selectVariable(*item);
}

// ---- The lists -----------------------------------------------------------------------------------

std::vector<KRDependencyBase*> KRDependencyTrackerSuppliers::computeAllSuppliers() {
    std::vector<KRDependencyBase*> list;
    // Shared by the whole recursion, so a setting reached by two paths is searched once.
    std::vector<const KRDependencyBase*> asked;
    list.reserve(10);
    asked.reserve(10);
    addSelectableSuppliersForToListAsked(*trackingFor(), list, asked);
    return list;
}

void KRDependencyTrackerSuppliers::addSelectableSuppliersForToListAsked(KRDependencyBase& node,
                                                                       std::vector<KRDependencyBase*>& list,
                                                                       std::vector<const KRDependencyBase*>& asked) {
    // Also ends the recursion should the links lead back to a node already searched.
    if (std::find(asked.begin(), asked.end(), &node) != asked.end()) return;
    asked.push_back(&node);
    const KRNodeSet* suppliers = node.suppliers();
    if (!suppliers) return;
    for (KRDependencyBase* s : suppliers->members()) {
        // The search stops at a listed object; what that object reads belongs to its own submenu.
        // For node, setting, column A, column B in a chain, the node's list holds A alone.
        if (tracked(s)) {
            list.push_back(s);
        } else if (auto* selector = dynamic_cast<KRTrackedSelector*>(s)) {
            // A selector stands for its current choice. With nothing chosen it adds nothing, and
            // its own suppliers are not searched.
            if (KRDependencyBase* chosen = selector->trackedSelection()) list.push_back(chosen);
        } else {
            // Any other setting: the objects behind it.
            addSelectableSuppliersForToListAsked(*s, list, asked);
        }
    }
}

std::vector<KRDependencyBase*> KRDependencyTrackerClients::computeAllClients() {
    std::vector<KRDependencyBase*> list;
    list.reserve(10);
    // Only direct clients are examined; unlike the supplier search, this never follows clients of
    // clients.
    const KRNodeSet* clients = trackingFor()->clients();
    if (!clients) return list;
    auto isKind = [](KRDependencyBase* node, KRTrackedKind kind) {
        KRTrackedObject* object = tracked(node);
        return object && object->trackedKind() == kind;
    };
    for (KRDependencyBase* x : clients->members()) {
        KRTrackedObject* object = tracked(x);
        auto* setting = dynamic_cast<KRTrackedSetting*>(x);
        // The order of the cases below matters, since one client can match several and the first
        // match decides.
        const bool answersCommand = setting && setting->answersTrackedCommand();
        if (answersCommand)
            if (KRDependencyBase* command = setting->trackedCommand()) {
                // A setting that knows its command is listed as that command, whatever owns the
                // setting.
                list.push_back(command);
                continue;
            }
        if (isKind(x, KRTrackedKind::Column)) {
            list.push_back(x);
        } else if (answersCommand && isKind(setting->trackedOwner(), KRTrackedKind::Column)) {
            // Reached when the setting has no command at present but belongs directly to a column.
            list.push_back(setting->trackedOwner());
        } else if (setting) {
            // The object the setting is used inside, through settings inside settings.
            KRDependencyBase* owner = setting->trackedOwner();
            while (auto* inner = dynamic_cast<KRTrackedSetting*>(owner)) owner = inner->trackedOwner();
            // A setting inside a setting of column C climbs two owners and lists C. A chain that
            // ends in no owner, or in an object that is not tracked, adds nothing.
            if (tracked(owner)) list.push_back(owner);
        } else if (object && object->trackedKind() == KRTrackedKind::Command && object->trackedAsDirectClient()) {
            // A command linked directly, not through a setting, is listed only if it agrees to
            // count as a client.
            list.push_back(x);
        } else if (isKind(x, KRTrackedKind::Variable)) {
            list.push_back(x);
        }
    }
    return list;
}
