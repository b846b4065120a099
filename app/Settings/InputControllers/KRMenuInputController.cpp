/*
 * Keeps one menu choice, held as a tag and a position, in step across pop-ups, a mini panel's
 * pop-up, segments, tab views and views shown per choice. Changes made by code or undo go through
 * setMenuAndAdjustViews or its tag variant, while a user's choice enters at performAction and is
 * checked for permission first. The tag is what undo records and what finds the choice again when
 * controls are connected; the position follows from the menu. A menu description, when present, is
 * written into the connected menus.
 */
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "core/Support/QXCheckedConversion.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// ---- Descriptions ------------------------------------------------------------------

KRMenuDescription KRMenuDescriptionFromPropertyList(const platform::PropertyList& value) {
    // Null means that the value was no list at all; an empty list gives an empty description
    // instead.
    if (!value.isArray()) return nullptr;
    auto entries = std::make_shared<std::vector<KRMenuEntry>>();
    for (const auto& item : value.asArray()) {
        // An item without a text "Title" keeps no title, and an entry without a title is treated
        // as a separator.
        KRMenuEntry entry;
        if (const platform::PropertyList* title = item.get("Title"); title && title->isString()) entry.title = title->asString();
        if (const platform::PropertyList* tag = item.get("Tag"); tag && (tag->isNumber() || tag->isBoolean()))
            entry.tag = QXTruncateToInt32(tag->asReal(), "Menu description");
        entries->push_back(std::move(entry));
    }
    return entries;
}

platform::PropertyList KRMenuDescriptionPropertyList(const std::vector<KRMenuEntry>& entries) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const auto& e : entries) {
        // A separator is written as an empty dictionary, which reads back as an entry without a
        // title. Its tag is not kept.
        platform::PropertyList d = platform::PropertyList::dictionary();
        if (e.title) {
            d.set("Title", platform::PropertyList::string(*e.title));
            d.set("Tag", platform::PropertyList::integer(e.tag));
        }
        list.push(std::move(d));
    }
    return list;
}

namespace {
// "Tag 3,4" -> {3, 4}; "Tag *" -> {-1}. Each number is read from its start:
// leading blanks and a sign allowed, no number reads as 0.
std::vector<int32_t> tagsOfIdentifier(const std::string& rest) {
    // The -1 is the key that tabPosition tries when no tab names the selected tag.
    if (rest == "*") return {-1};
    std::vector<int32_t> tags;
    size_t start = 0;
    while (true) {
        size_t comma = rest.find(',', start);
        // For "3,4" the first piece is "3" and start moves to 2; the second search finds no comma,
        // so "4" is taken and the loop ends. A trailing comma adds a tag 0.
        std::string piece = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        tags.push_back(QXClampToInt32(static_cast<double>(std::strtol(piece.c_str(), nullptr, 10))));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return tags;
}

bool isTagIdentifier(const std::optional<std::string>& identifier) {
    // An identifier shorter than four characters compares as different, so no length check is
    // needed.
    return identifier && identifier->compare(0, 4, "Tag ") == 0;
}
}  // namespace

KRMenuInputController::~KRMenuInputController() {
    if (popUpMenu_) popUpMenu_->menu()->removeAllItems();
    release(popUpMenu_);
    release(popUpMenu2_);
    if (segments_ && segments_->target() == this) segments_->setTarget(nullptr);
    if (auto mini = miniPopUpMenu_.lock(); mini && mini->target() == this) mini->setTarget(nullptr);
}

// ---- Selection -------------------------------------------------------------------

void KRMenuInputController::selectTagIn(platform::PopUpButton* popUp) const {
    if (popUp) popUp->selectItemWithTag(whichTagSelected_);
}

// A tag no segment has (a stored choice the kind no longer offers) selects none.
void KRMenuInputController::showTagInSegments() const {
    if (segments_ && !segments_->selectSegmentWithTag(whichTagSelected())) segments_->setSelectedSegment(-1);
}

// Hides or shows the view registered under a key, if there is one. isHidden() equal to visible
// means that the view is in the opposite state, so a view that is already right is not touched.
void KRMenuInputController::setViewVisible(const std::optional<ViewMap>& views, int32_t key, bool visible) {
    if (!views) return;
    auto it = views->find(key);
    if (it == views->end() || !it->second) return;
    if (it->second->isHidden() == visible) it->second->setHidden(!visible);
}

// The common path for a change of position. It brings the position into range, takes the tag from
// the menu item there, then updates tabs, views, the mini pop-up and segments. Without force an
// unchanged position ends the call early; with force the controls are brought in line even so,
// which newly connected ones need.
void KRMenuInputController::setMenuAndAdjustViews(int32_t p, bool force) {
    if (popUpMenu_ && p >= popUpMenu_->numberOfItems()) {
        VQMessageCenter::seriousErrorMessage("Needed to adjust");
        p = popUpMenu_->numberOfItems() - 1;
    }
    auto mini = miniPopUpMenu_.lock();
    if (mini && p >= mini->numberOfItems()) {
        VQMessageCenter::seriousErrorMessage("Needed to adjust (2)");
        p = mini->numberOfItems() - 1;
    }
    // An empty menu gave -1 just above, and this turns it and other negative positions into 0.
    if (p < 1) p = 0;
    // The old values are needed below to hide the views of the choice being left.
    int32_t oldPosition = whichEntrySelected_, oldTag = whichTagSelected_;
    if (p == whichEntrySelected_ && !force) return;
    if (p != whichEntrySelected_) {
        whichEntrySelected_ = p;
        if (popUpMenu_) {
            popUpMenu_->selectItemAtIndex(p);
            // The main pop-up decides the tag; the mini pop-up is read in its place when there is
            // no main one.
            if (auto item = popUpMenu_->itemAtIndex(p)) whichTagSelected_ = item->tag();
            selectTagIn(popUpMenu2_.get());
        } else if (mini) {
            mini->selectItemAtIndex(p);
            if (auto item = mini->itemAtIndex(p)) whichTagSelected_ = item->tag();
        }
    }
    selectTheProperTab();
    // Hiding comes before showing, because one view may be registered for both the old and the new
    // choice. A view under tags 3 and 5 is hidden and shown again on a change from 3 to 5; the
    // other order would leave it hidden.
    setViewVisible(viewByNumberSetByCall_, oldPosition, false);
    setViewVisible(viewByTagNumberSetByCall_, oldTag, false);
    selectTagIn(mini.get());
    setViewVisible(viewByNumberSetByCall_, whichEntrySelected_, true);
    setViewVisible(viewByTagNumberSetByCall_, whichTagSelected_, true);
    showTagInSegments();
    // Showing or hiding views changes which fields the keyboard can reach.
    if ((viewByNumberSetByCall_ || viewByTagNumberSetByCall_) && popUpMenu_)
        if (KRDocumentLink* doc = document()) doc->recalculateKeyViewLoop();
}

// Selects by tag. Without a pop-up there is no menu to find a position in, so the tag is stored
// and the segments follow; the position is worked out when a pop-up is connected. With a pop-up, a
// tag that its menu lacks leaves the choice as it was.
void KRMenuInputController::setMenuAndAdjustViewsForTag(int32_t tag) {
    auto mini = miniPopUpMenu_.lock();
    if (!popUpMenu_ && !mini) {
        whichTagSelected_ = tag;
        showTagInSegments();
        return;
    }
    platform::PopUpButton* source = popUpMenu_ ? popUpMenu_.get() : mini.get();
    int32_t position = source->indexOfItemWithTag(tag);
    if (position < 0) return;
    setMenuAndAdjustViews(position, false);
}

// Looks for the tag itself, then for the catch-all -1, and falls back on the position. With tabs
// "Tag 3,4" and "Tag *" the map is 3 to 0, 4 to 0 and -1 to 1, so tag 4 gives tab 0 and tag 9
// gives tab 1.
int32_t KRMenuInputController::tabPosition(const std::optional<TagMap>& map) const {
    if (map) {
        if (auto it = map->find(whichTagSelected_); it != map->end()) return it->second;
        if (auto it = map->find(-1); it != map->end()) return it->second;
    }
    return whichEntrySelected_;
}

std::optional<KRMenuInputController::TagMap> KRMenuInputController::tagMapOf(const platform::TabView& tabView) {
    // The first tab decides whether tabs are chosen by tag; without the prefix there, no map is
    // made and the position is used.
    if (tabView.numberOfTabs() == 0 || !isTagIdentifier(tabView.tabAtIndex(0).identifier)) return std::nullopt;
    TagMap map;
    for (int i = 0; i < tabView.numberOfTabs(); ++i) {
        const auto& identifier = tabView.tabAtIndex(i).identifier;
        if (!isTagIdentifier(identifier)) continue;
        // A tag named by two tabs belongs to the later one.
        for (int32_t tag : tagsOfIdentifier(identifier->substr(4))) map[tag] = i;
    }
    return map;
}

void KRMenuInputController::selectTheProperTab() {
    for (int k = 0; k < kTabViews; ++k) {
        auto tabView = tabViews_[static_cast<size_t>(k)].lock();
        if (!tabView || tabView->numberOfTabs() == 0) continue;
        // A position past the end shows the last tab: entry 5 with three tabs selects tab 2.
        int32_t position = std::min(tabPosition(viewByTag_[static_cast<size_t>(k)]), tabView->numberOfTabs() - 1);
        if (position != tabView->indexOfSelectedTab()) tabView->selectTabAtIndex(position);
    }
    if (auto mini = miniTabView_.lock()) {
        // The mini tab view has no map of its own; it follows the map and the tab count of the
        // first tab view. If it has too few tabs for the result, it stays as it is.
        int32_t position = tabPosition(viewByTag_[0]);
        if (auto first = tabViews_[0].lock(); first && first->numberOfTabs() > 0)
            position = std::min(position, first->numberOfTabs() - 1);
        if (mini->numberOfTabs() > position && position != mini->indexOfSelectedTab()) mini->selectTabAtIndex(position);
    }
}

void KRMenuInputController::setTagRecordUndo(int32_t tag, bool recordUndo) {
    // Tag 0 counts as no choice here, and an unchanged tag neither records undo nor notifies.
    if (tag == 0 || tag == whichTagSelected_) return;
    if (recordUndo) recordUndoWithMethodArgument("setTagObject:", platform::PropertyList::integer(whichTagSelected_));
    setMenuAndAdjustViewsForTag(tag);
    thisControllerChanged();
}

void KRMenuInputController::setSelectionRecordUndo(int32_t position, bool recordUndo) {
    if (position == whichEntrySelected_) return;
    if (recordUndo) recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichEntrySelected_));
    setMenuAndAdjustViews(position, false);
    thisControllerChanged();
}

// Records no undo and calls no thisControllerChanged(), so a caller that needs dependents to react
// must see to that itself.
void KRMenuInputController::setTagNoNotification(int32_t tag) {
    if (tag != whichTagSelected_) setMenuAndAdjustViewsForTag(tag);
}

void KRMenuInputController::setStartingSelection(int32_t position) { setMenuAndAdjustViews(position, false); }

void KRMenuInputController::setTagObject(const platform::PropertyList& tag) {
    // Undo runs this same method by its name, and recording the current tag before changing it is
    // what makes redo possible.
    recordUndoWithMethodArgument("setTagObject:", platform::PropertyList::integer(whichTagSelected_));
    setMenuAndAdjustViewsForTag(QXTruncateToInt32(tag.asReal(), "Menu tag"));
    thisControllerChanged();
}

void KRMenuInputController::setSelection(const platform::PropertyList& position) {
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichEntrySelected_));
    setMenuAndAdjustViews(QXTruncateToInt32(position.asReal(), "Menu position"), false);
    thisControllerChanged();
}

void KRMenuInputController::setFromPropertyList(const platform::PropertyList& value) {
    // Stored settings are applied without undo or notification, and a value that is no number
    // leaves the current choice in place.
    if (!value.isNumber()) return;
    setMenuAndAdjustViewsForTag(QXTruncateToInt32(value.asReal(), "Menu tag"));
}

// Without a description the text is the bare tag, such as "tag = 3". With one, a tag that no
// titled entry has gives none.
std::optional<std::string> KRMenuInputController::selectionDescription() const {
    if (!menuDescription_) return "tag = " + std::to_string(whichTagSelected_);
    for (const auto& e : *menuDescription_)
        if (e.title && e.tag == whichTagSelected_) return e.title;
    return std::nullopt;
}

// ---- Descriptions and menus --------------------------------------------------------

void KRMenuInputController::changeMenuDescription(KRMenuDescription description) {
    // The selected tag stays the same even if the new description lacks it; just the menus and,
    // where the tag is found, the position are adapted.
    menuDescription_ = std::move(description);
    if (popUpMenu_) copyMenuItemsInto(*popUpMenu_->menu());
    if (popUpMenu2_) copyMenuItemsInto(*popUpMenu2_->menu());
    if (auto mini = miniPopUpMenu_.lock()) copyMenuItemsInto(*mini->menu());
}

// Without a stored description the list is read from the main pop-up and kept, so later edits to
// that menu's items do not show up here. The empty list given when there is no pop-up is not kept,
// which lets a later call read a menu connected since.
KRMenuDescription KRMenuInputController::currentMenuDescription() {
    if (menuDescription_) return menuDescription_;
    if (!popUpMenu_) return std::make_shared<std::vector<KRMenuEntry>>();
    auto entries = std::make_shared<std::vector<KRMenuEntry>>();
    for (const auto& item : popUpMenu_->menu()->items())
        entries->push_back(item->isSeparator() ? KRMenuEntry::separator() : KRMenuEntry{item->title(), item->tag()});
    menuDescription_ = entries;
    return menuDescription_;
}

bool KRMenuInputController::containsTag(int32_t tag) const {
    // Tags that exist just in a connected menu do not count until a description has been stored.
    if (!menuDescription_) return false;
    for (const auto& e : *menuDescription_)
        if (e.title && e.tag == tag) return true;
    return false;
}

// Edits the menu in place so that after step j its row j matches entry j. With entries A,
// separator, B and a menu A, B: A is kept, a separator is inserted at row 1, and B, now at row 2,
// matches. Rows beyond the last entry are then removed.
void KRMenuInputController::copyMenuItemsInto(platform::Menu& menu) {
    if (!menuDescription_) {
        VQMessageCenter::addMessage("No menu description specified");
        return;
    }
    const auto& entries = *menuDescription_;
    int n = static_cast<int>(entries.size());
    int found = -1;
    for (int j = 0; j < n; ++j) {
        const KRMenuEntry& entry = entries[static_cast<size_t>(j)];
        // Separators standing where a titled entry belongs are removed first; otherwise one of
        // them would be given the title and tag.
        if (entry.title) {
            while (j < menu.numberOfItems() && menu.itemAtIndex(j)->isSeparator()) menu.removeItemAtIndex(j);
            if (j < menu.numberOfItems()) {
                auto item = menu.itemAtIndex(j);
                if (item->title() != *entry.title) item->setTitle(*entry.title);
                if (item->tag() != entry.tag) item->setTag(entry.tag);
            } else {
                menu.addItem(platform::MenuItem::create(*entry.title, entry.tag));
            }
            if (entry.tag == whichTagSelected_) found = j;
        } else if (j >= menu.numberOfItems()) {
            menu.addItem(platform::MenuItem::separatorItem());
        } else if (!menu.itemAtIndex(j)->isSeparator()) {
            menu.insertItemAtIndex(platform::MenuItem::separatorItem(), j);
        }
    }
    while (menu.numberOfItems() > n) menu.removeItemAtIndex(n);
    // Items that stand for things drawn show them.
    KRSubstituteMenuPictures(menuDescription_, menu);
    // The position moves to the tag's new row here, but tabs and views are not switched. A tag
    // that was not found leaves the position alone.
    if (found >= 0) whichEntrySelected_ = found;
    if (popUpMenu_ && &menu == popUpMenu_->menu().get()) {
        // After the edit the pop-up's selected row may carry another tag, so the selection is made
        // again by tag.
        if (popUpMenu_->selectedTag() != whichTagSelected_) selectTagIn(popUpMenu_.get());
    } else if (popUpMenu2_ && &menu == popUpMenu2_->menu().get()) {
        selectTagIn(popUpMenu2_.get());
    }
}

// Writes the main pop-up's items as a C++ initializer list, and "{}" without a pop-up.
std::string KRMenuInputController::menuDescriptionSourceText() const {
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        // The bytes are read as unsigned, since a negative value would fall under 0x20 and print
        // as a long octal number that does not fit the buffer.
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c >= 0x7F) {
                char buffer[8];
                // Three octal digits are written in full because such an escape ends after the
                // third: a newline followed by "1" becomes \0121 and still reads as two
                // characters.
                std::snprintf(buffer, sizeof buffer, "\\%03o", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out + "\"";
    };
    std::string text = "{";
    if (popUpMenu_)
        for (const auto& item : popUpMenu_->menu()->items()) {
            // A size above 1 means that an entry already follows the opening brace.
            if (text.size() > 1) text += ", ";
            text += item->isSeparator() ? "KRMenuEntry::separator()"
                                        : "KRMenuEntry{" + quoted(item->title()) + ", " + std::to_string(item->tag()) + "}";
        }
    return text + "}";
}

// ---- Controls ------------------------------------------------------------------

void KRMenuInputController::adopt(platform::PopUpButton& popUp) {
    popUp.setTarget(this);
    // With automatic enabling off, the items' own enabled state counts.
    popUp.setAutoenablesItems(false);
    popUp.setAction("newEntrySelected:");
}

// Lets go of a pop-up. The target is cleared just when it is still this object, because another
// controller may have adopted the control in the meantime.
void KRMenuInputController::release(std::shared_ptr<platform::PopUpButton>& popUp) {
    if (!popUp) return;
    if (popUp->target() == this) popUp->setTarget(nullptr);
    popUp.reset();
}

// Takes the choice from the pop-up as it stands, the reverse of connectPopUpMenu, which imposes
// the stored tag on the pop-up. Null disconnects the current one and leaves tag and position as
// they were.
void KRMenuInputController::setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    if (popUp == popUpMenu_) return;
    release(popUpMenu_);
    popUpMenu_ = popUp;
    if (!popUpMenu_) return;
    whichEntrySelected_ = popUpMenu_->indexOfSelectedItem();
    whichTagSelected_ = popUpMenu_->selectedTag();
    adopt(*popUpMenu_);
    selectTheProperTab();
}

void KRMenuInputController::setPopUpMenu2(const std::shared_ptr<platform::PopUpButton>& popUp) {
    if (popUp == popUpMenu2_) return;
    release(popUpMenu2_);
    popUpMenu2_ = popUp;
    if (popUpMenu2_) adopt(*popUpMenu2_);
}

// Needs a main pop-up. If its menu lacks the stored tag, the first item's tag replaces it, the
// position becomes 0 and the result is false. In an empty menu the tag stays, as there is no item
// to take one from.
bool KRMenuInputController::positionOfStoredTag(int32_t& position) {
    position = popUpMenu_->indexOfItemWithTag(whichTagSelected_);
    if (position >= 0) return true;
    VQMessageCenter::seriousErrorMessage("Tag not found in menu");
    if (auto first = popUpMenu_->itemAtIndex(0)) whichTagSelected_ = first->tag();
    position = 0;
    return false;
}

// Connects a pop-up and makes it show the stored tag. The check for repeated tags comes before
// anything is released, so a refusal leaves the present connection intact. Tags 0 and -1 may
// repeat; another repeated tag would make finding an item by tag ambiguous.
bool KRMenuInputController::connectPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    if (!popUp) return false;
    if (popUp == popUpMenu_) return true;
    std::set<int> seen;
    for (const auto& item : popUp->menu()->items()) {
        if (item->isSeparator() || item->tag() == 0 || item->tag() == -1) continue;
        if (!seen.insert(item->tag()).second) {
            platform::SystemLog::write("Tag " + std::to_string(item->tag()) + " is repeated in menu");
            return false;
        }
    }
    release(popUpMenu_);
    popUpMenu_ = popUp;
    selectTagIn(popUpMenu_.get());
    popUpMenu_->setAutoenablesItems(false);
    popUpMenu_->setAction("newEntrySelected:");
    int32_t position;
    positionOfStoredTag(position);
    whichEntrySelected_ = popUpMenu_->indexOfSelectedItem();
    // Forced, since the position usually equals the one just read while tabs and views still need
    // updating. Where the stored tag was missing, say 9 in a menu of 3 and 5, the tag is now 3 and
    // the position 0, and this call moves the pop-up to that first row.
    setMenuAndAdjustViews(position, true);
    popUpMenu_->setTarget(this);
    if (menuIsHidden_ && !popUpMenu_->isHidden()) popUpMenu_->setHidden(true);
    return true;
}

void KRMenuInputController::connectToMini(const std::shared_ptr<platform::PopUpButton>& popUp) {
    // The mini pop-up is held weakly, so it may already be gone; if it is still there and being
    // replaced, it must stop sending its actions here.
    if (auto old = miniPopUpMenu_.lock(); old && old != popUp && old->target() == this) old->setTarget(nullptr);
    miniPopUpMenu_ = popUp;
    if (!popUp) return;
    popUp->setTarget(this);
    popUp->setAction("newEntrySelected:");
    selectTagIn(popUp.get());
    // A tag set while no pop-up showed left the position behind; the next
    // choice is compared with it.
    if (!popUpMenu_ && popUp->selectedTag() == whichTagSelected_) whichEntrySelected_ = popUp->indexOfSelectedItem();
}

void KRMenuInputController::connectToMiniTab(const std::shared_ptr<platform::TabView>& tabView) {
    miniTabView_ = tabView;
    selectTheProperTab();
}

void KRMenuInputController::setTabView(int index, const std::shared_ptr<platform::TabView>& tabView) {
    if (index < 0 || index >= kTabViews) return;
    auto k = static_cast<size_t>(index);
    tabViews_[k] = tabView;
    // The identifiers are read once, at this point; after a change to them the tab view has to be
    // set again.
    viewByTag_[k] = tabView ? tagMapOf(*tabView) : std::nullopt;
    selectTheProperTab();
}

std::shared_ptr<platform::TabView> KRMenuInputController::tabView(int index) const {
    return index >= 0 && index < kTabViews ? tabViews_[static_cast<size_t>(index)].lock() : nullptr;
}

// Takes over the controls of another controller of this kind while keeping this one's own tag.
// Description, hidden state and selection are then applied to the controls, which still show the
// other's state when they arrive.
void KRMenuInputController::moveUIFrom(KRDependencyBase* other) {
    if (!other) {
        VQMessageCenter::seriousErrorMessage("Nil object");
        return;
    }
    auto* o = dynamic_cast<KRMenuInputController*>(other);
    if (!o) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Moving from itself would release its own pop-ups in the next steps.
    if (o == this) return;
    release(popUpMenu_);
    release(popUpMenu2_);
    popUpMenu_ = std::move(o->popUpMenu_);
    popUpMenu2_ = std::move(o->popUpMenu2_);
    o->popUpMenu_.reset();
    o->popUpMenu2_.reset();
    miniPopUpMenu_ = o->miniPopUpMenu_;
    o->miniPopUpMenu_.reset();
    if (auto mini = miniPopUpMenu_.lock()) mini->setTarget(this);
    tabViews_ = o->tabViews_;
    o->tabViews_ = {};
    miniTabView_ = o->miniTabView_;
    o->miniTabView_.reset();
    viewByTag_ = o->viewByTag_;
    o->viewByTag_ = {};
    viewByNumberSetByCall_ = std::move(o->viewByNumberSetByCall_);
    o->viewByNumberSetByCall_.reset();
    if (o->segments_) {
        // The other controller gives up the control before connectSegments makes this one the
        // target and shows this one's tag in it.
        std::shared_ptr<platform::SegmentedControl> taken = std::move(o->segments_);
        o->segments_.reset();
        connectSegments(taken);
    }
    if (menuIsHidden_)
        for (auto* p : {popUpMenu_.get(), popUpMenu2_.get()})
            if (p && !p->isHidden()) p->setHidden(true);
    // The menus get this controller's entries before the tag is looked up; in the other's entries
    // it might be missing and be replaced. Without a description the menus keep the items they
    // came with.
    if (menuDescription_) {
        if (popUpMenu_) copyMenuItemsInto(*popUpMenu_->menu());
        if (popUpMenu2_) copyMenuItemsInto(*popUpMenu2_->menu());
    }
    int32_t position = whichEntrySelected_;
    if (popUpMenu_) {
        positionOfStoredTag(position);
        selectTagIn(popUpMenu2_.get());
        whichEntrySelected_ = popUpMenu_->indexOfSelectedItem();
    }
    // Forced, because an equal position says nothing about the tabs and views just taken over.
    setMenuAndAdjustViews(position, true);
    for (auto* p : {popUpMenu_.get(), popUpMenu2_.get()})
        if (p) adopt(*p);
}

// Drops the controls but keeps tag, position and description, so the choice can be shown again by
// a later connection. The mini pop-up and mini tab view are left connected.
void KRMenuInputController::disconnectUI() {
    if (popUpMenu_) popUpMenu_->menu()->removeAllItems();
    tabViews_ = {};
    viewByTag_ = {};
    viewByNumberSetByCall_.reset();
    viewByTagNumberSetByCall_.reset();
    release(popUpMenu_);
    release(popUpMenu2_);
    if (segments_ && segments_->target() == this) segments_->setTarget(nullptr);
    segments_.reset();
}

std::shared_ptr<platform::Window> KRMenuInputController::window() const {
    if (popUpMenu_) return popUpMenu_->window();
    return segments_ ? segments_->window() : nullptr;
}

void KRMenuInputController::connectSegments(const std::shared_ptr<platform::SegmentedControl>& control) {
    if (control == segments_) return;
    if (segments_ && segments_->target() == this) segments_->setTarget(nullptr);
    segments_ = control;
    if (!control) return;
    control->setTarget(this);
    control->setAction("newEntrySelected:");
    if (menuIsHidden_ && !control->isHidden()) control->setHidden(true);
    showTagInSegments();
}

void KRMenuInputController::setHidden(bool hidden) {
    // The wish is remembered as well as applied, since controls connected or moved in later are
    // hidden according to it.
    menuIsHidden_ = hidden;
    if (segments_ && segments_->isHidden() != hidden) segments_->setHidden(hidden);
    if (!popUpMenu_) return;
    for (auto* p : {popUpMenu_.get(), popUpMenu2_.get()})
        if (p && p->isHidden() != hidden) p->setHidden(hidden);
}

void KRMenuInputController::setViewForTag(const std::shared_ptr<platform::View>& view, int32_t tag) {
    if (!view) return;
    if (!viewByTagNumberSetByCall_) viewByTagNumberSetByCall_.emplace();
    (*viewByTagNumberSetByCall_)[tag] = view;
    // The view is hidden unless its tag is the selected one; it is not made visible here.
    // enforceTabViewSelection does that for the current choice.
    if (tag != whichTagSelected_ && !view->isHidden()) view->setHidden(true);
}

void KRMenuInputController::setViewForNumber(const std::shared_ptr<platform::View>& view, int32_t position) {
    if (!view) return;
    if (!viewByNumberSetByCall_) viewByNumberSetByCall_.emplace();
    (*viewByNumberSetByCall_)[position] = view;
    if (position != whichEntrySelected_ && !view->isHidden()) view->setHidden(true);
}

std::shared_ptr<platform::View> KRMenuInputController::getViewForTag(int32_t tag) const {
    if (!viewByTagNumberSetByCall_) return nullptr;
    auto it = viewByTagNumberSetByCall_->find(tag);
    return it == viewByTagNumberSetByCall_->end() ? nullptr : it->second;
}

// Shows the tab and views of the current choice without a change of choice. Nothing is hidden, as
// views for other choices were hidden when they were registered.
void KRMenuInputController::enforceTabViewSelection() {
    selectTheProperTab();
    selectTagIn(miniPopUpMenu_.lock().get());
    setViewVisible(viewByNumberSetByCall_, whichEntrySelected_, true);
    setViewVisible(viewByTagNumberSetByCall_, whichTagSelected_, true);
    if (popUpMenu_ && (viewByNumberSetByCall_ || viewByTagNumberSetByCall_))
        if (KRDocumentLink* doc = document()) doc->recalculateKeyViewLoop();
}

// For use after the main pop-up's items have changed: the tag is kept and its new row becomes the
// position. If the tag has gone, nothing is adjusted.
void KRMenuInputController::menuChanged() {
    if (!popUpMenu_) return;
    int32_t position = popUpMenu_->indexOfItemWithTag(whichTagSelected_);
    if (position < 0) return;
    whichEntrySelected_ = position;
    popUpMenu_->selectItemAtIndex(position);
    selectTagIn(popUpMenu2_.get());
}

// The control already displays the refused choice when its action arrives, so the stored tag is
// selected in it again. A menu item is neither kind of control; the alert then gets a null view.
void KRMenuInputController::refuse(platform::ActionSender& sender) {
    auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender);
    auto* segments = dynamic_cast<platform::SegmentedControl*>(&sender);
    KRFloatingAlert::createAlertWithStringForViewWidth(
        "Locked", popUp ? static_cast<platform::View*>(popUp) : static_cast<platform::View*>(segments), 70);
    if (popUp) selectTagIn(popUp);
    if (segments) showTagInSegments();
}

// Handles a choice made in a pop-up, a segment or a menu item. It works out the new tag and
// position, checks permission, records undo, switches views and the other controls, and tells the
// owner before dependents are notified. It sets tag and position directly, as the sender already
// shows the new choice.
void KRMenuInputController::newEntrySelected(platform::ActionSender& sender) {
    if (!allowChangeToUI()) {
        refuse(sender);
        return;
    }
    int32_t oldTag = whichTagSelected_;
    int32_t newPosition, newTag;
    auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender);
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    auto* segments = dynamic_cast<platform::SegmentedControl*>(&sender);
    if (item || segments) {
        newTag = item ? item->tag() : segments->selectedTag();
        if (segments && newTag == 0) return;  // no segment selected
        if (newTag == whichTagSelected_) return;
        // These senders supply a tag, so the position is looked up in the description, separators
        // included: in A, separator, B, choosing B gives 2, its row in the menu. Without a match
        // it stays -1.
        newPosition = -1;
        if (menuDescription_)
            for (size_t i = 0; i < menuDescription_->size(); ++i)
                if ((*menuDescription_)[i].title && (*menuDescription_)[i].tag == newTag) {
                    newPosition = static_cast<int32_t>(i);
                    break;
                }
    } else if (popUp) {
        // Pop-ups are compared by position, so the stored position has to be kept up to date
        // wherever a pop-up is connected or rewritten.
        if (popUp->indexOfSelectedItem() == whichEntrySelected_) return;
        newPosition = popUp->indexOfSelectedItem();
        newTag = popUp->selectedTag();
    } else {
        return;
    }
    // Asked after the tests for an unchanged choice, so choosing the same entry again in a
    // read-only document gives no alert here.
    if (documentIsReadOnly()) {
        refuse(sender);
        return;
    }
    // An edit in progress elsewhere ends; the pop-up the change came from keeps the keys.
    if (popUpMenu_)
        if (auto w = popUpMenu_->window(); w && w->firstResponder() != popUpMenu_.get()) w->makeFirstResponder(nullptr);
    // A stream that is already open belongs to the caller, and this change joins it; just a stream
    // opened here is named and closed here.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setTagObject:", platform::PropertyList::integer(oldTag));
    // The stored position and tag are still the old ones at this point, which is why the hiding
    // has to come before the assignments.
    setViewVisible(viewByNumberSetByCall_, whichEntrySelected_, false);
    setViewVisible(viewByTagNumberSetByCall_, whichTagSelected_, false);
    whichEntrySelected_ = newPosition;
    whichTagSelected_ = newTag;
    setViewVisible(viewByNumberSetByCall_, whichEntrySelected_, true);
    setViewVisible(viewByTagNumberSetByCall_, whichTagSelected_, true);
    selectTheProperTab();
    // The sending pop-up is skipped because it already shows the choice; the others find it by
    // tag, as their rows may differ.
    for (auto* p : {popUpMenu_.get(), popUpMenu2_.get(), miniPopUpMenu_.lock().get()})
        if (p && p != popUp) selectTagIn(p);
    if (segments_.get() != segments) showTagInSegments();
    // The owner receives the previous tag and sees the new one in this object. It is called while
    // the undo stream is open, so undo steps it records belong to the same user action.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateMenu))
        o->validateMenuForInputTagWasSelected(&sender, *this, oldTag);
    else
        KRFloatingAlert::removeAlert();
    thisControllerChanged();
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Menu Selection");
        endingAnUndoStream();
    }
}

void KRMenuInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "newEntrySelected:") {
        newEntrySelected(sender);
    } else if (action == "selectedThroughContextMenu:") {
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) selectedThroughContextMenu(*item);
    }
}

void KRMenuInputController::setDocument(KRDocumentLink* document) {
    // Tested before the base class takes the new value, while document() still returns the old
    // one. Pop-ups are let go when an existing document is taken away, not when one is replaced by
    // another.
    if (!document && KRDependencyBase::document()) {
        release(popUpMenu_);
        release(popUpMenu2_);
        if (auto mini = miniPopUpMenu_.lock(); mini && mini->target() == this) mini->setTarget(nullptr);
        miniPopUpMenu_.reset();
    }
    KRInputController::setDocument(document);
}

// ---- Context menus -----------------------------------------------------------------

std::shared_ptr<platform::MenuItem> KRMenuInputController::itemFor(const KRMenuEntry& entry, const char* action) {
    if (entry.isSeparator()) return platform::MenuItem::separatorItem();
    auto item = platform::MenuItem::create(*entry.title, entry.tag);
    item->setTarget(this);
    item->setAction(action);
    item->setState(entry.tag == whichTagSelected_ ? platform::MenuItem::kOn : platform::MenuItem::kOff);
    return item;
}

// Adds a submenu that offers the choice. With a main pop-up its menu is copied, so the pop-up's
// own items keep their targets, and the check mark goes by position; otherwise the items come from
// the description and are checked by tag. With neither, nothing is added and the result is null.
std::shared_ptr<platform::Menu> KRMenuInputController::addToContextMenuWithTitle(platform::Menu& menu,
                                                                                const std::string& title) {
    std::shared_ptr<platform::Menu> submenu;
    auto carrier = platform::MenuItem::create(title);
    if (popUpMenu_) {
        submenu = popUpMenu_->menu()->copy();
        for (int i = 0; i < submenu->numberOfItems(); ++i) {
            auto item = submenu->itemAtIndex(i);
            item->setState(i == whichEntrySelected_ ? platform::MenuItem::kOn : platform::MenuItem::kOff);
            item->setTarget(this);
            item->setAction("selectedThroughContextMenu:");
        }
    } else {
        if (!menuDescription_) return nullptr;
        submenu = std::make_shared<platform::Menu>(title);
        for (const auto& entry : *menuDescription_) {
            auto item = itemFor(entry, "newEntrySelected:");
            item->setEnabled(true);
            submenu->addItem(item);
        }
        // Without this the enabled state set on the items above could be recomputed by the menu.
        submenu->setAutoenablesItems(false);
        carrier->setTarget(this);
        carrier->setAction("newEntrySelected:");
    }
    carrier->setSubmenu(submenu);
    menu.addItem(carrier);
    return submenu;
}

void KRMenuInputController::addMenuEntriesInto(platform::Menu& menu) {
    if (!menuDescription_) {
        VQMessageCenter::seriousErrorMessage("No menu description specified");
        return;
    }
    for (const auto& entry : *menuDescription_) menu.addItem(itemFor(entry, "selectedThroughContextMenu:"));
}

void KRMenuInputController::addToSubmenuStartAt(platform::Menu& menu, int position) {
    if (!popUpMenu_ || popUpMenu_->numberOfItems() <= position) return;
    // Copies the rows from the given position to the end: with five items and position 3, rows 3
    // and 4 are added. A negative position starts at row 0.
    for (int i = std::max(position, 0); i < popUpMenu_->numberOfItems(); ++i) {
        auto item = popUpMenu_->itemAtIndex(i)->copy();
        item->setState(i == whichEntrySelected_ ? platform::MenuItem::kOn : platform::MenuItem::kOff);
        item->setTarget(this);
        item->setAction("selectedThroughContextMenu:");
        menu.addItem(item);
    }
}

// Handles a choice from a context menu. A read-only document ends it silently, while a locked
// owner gets an alert with no view to attach to.
void KRMenuInputController::selectedThroughContextMenu(platform::MenuItem& item) {
    if (documentIsReadOnly()) return;
    if (item.tag() == whichTagSelected_) return;
    // The same permission as every other user change: a locked owner refuses.
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    int32_t oldTag = whichTagSelected_;
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    // This call records undo, selects the tag and notifies, so none of that is repeated here.
    setTagObject(platform::PropertyList::integer(item.tag()));
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Context Menu Selection");
        endingAnUndoStream();
    }
    // Here the owner is told after the notification and after a stream opened above has been
    // closed, and the sender is null, so an owner must not rely on having one.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateMenu))
        o->validateMenuForInputTagWasSelected(nullptr, *this, oldTag);
}

bool KRMenuInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ValidateMenu || KRInputController::answers(question);
}

namespace {
// Maps operation names to methods. The names must match those passed to
// recordUndoWithMethodArgument, since undo looks the method up by name. The table is built on
// first use and shared by all menu inputs.
const KROperationTable<KRMenuInputController>& menuOperations() {
    static const KROperationTable<KRMenuInputController> table{
        {"setTagObject:", [](KRMenuInputController& self, const platform::PropertyList& a) { self.setTagObject(a); }},
        {"setSelection:", [](KRMenuInputController& self, const platform::PropertyList& a) { self.setSelection(a); }},
    };
    return table;
}
}  // namespace

bool KRMenuInputController::answersOperation(const std::string& operation) const {
    return menuOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRMenuInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is asked just when this table did not perform the operation.
    return menuOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// Entries are appended: items already in the pop-up stay in front of them, and no entry is
// selected here.
void KRMenuDescriptionFillPopUp(platform::PopUpButton& popUp, const std::vector<KRMenuEntry>& entries) {
    for (const KRMenuEntry& entry : entries)
        popUp.menu()->addItem(entry.isSeparator() ? platform::MenuItem::separatorItem()
                                                  : platform::MenuItem::create(*entry.title, entry.tag));
}
