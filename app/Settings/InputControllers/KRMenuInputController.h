#pragma once
// A setting chosen from a fixed list: its value is the tag of the chosen
// item of a pop-up menu. The input knows the list as a menu description
// (title and tag of each item, in order; an entry without a title is a
// separator) and makes every pop-up it is connected to match it; it keeps
// up to three pop-ups showing the same choice, switches up to four tab views
// (and the mini panel's) and any views registered for a tag or a position,
// offers the list in context menus, records each user choice as one undo
// step ("Menu Selection") and tells its owner of every choice.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/TabView.h"

struct KRMenuEntry {
    std::optional<std::string> title;  // none: a separator
    int32_t tag = 0;
    static KRMenuEntry separator() { return KRMenuEntry{std::nullopt, 0}; }
    bool isSeparator() const { return !title.has_value(); }
};
// One description is often shared by every input of a kind.
using KRMenuDescription = std::shared_ptr<const std::vector<KRMenuEntry>>;
// One description of the entries, for every input that offers them.
inline KRMenuDescription KRMenuOf(std::vector<KRMenuEntry> entries) {
    return std::make_shared<const std::vector<KRMenuEntry>>(std::move(entries));
}

// The description from its property-list form: an array of dictionaries
// with "Title" and "Tag" (a dictionary without "Title" is a separator);
// none when the value is not an array.
KRMenuDescription KRMenuDescriptionFromPropertyList(const platform::PropertyList& value);
platform::PropertyList KRMenuDescriptionPropertyList(const std::vector<KRMenuEntry>& entries);

class KRMenuInputController : public KRInputController {
public:
    static constexpr int kTabViews = 4;

    explicit KRMenuInputController(int32_t tag = 0) : whichTagSelected_(tag) {}
    ~KRMenuInputController() override;
    std::string className() const override { return "KRMenuInputController"; }

    // Value. A stored tag of 0 means no choice was ever made and reads as 1.
    int32_t whichTagSelected() const { return whichTagSelected_ == 0 ? 1 : whichTagSelected_; }
    int32_t storedTag() const { return whichTagSelected_; }
    int32_t whichEntrySelected() const { return whichEntrySelected_; }
    void setTagRecordUndo(int32_t tag, bool recordUndo);
    void setSelectionRecordUndo(int32_t position, bool recordUndo);
    void setTagNoNotification(int32_t tag);
    void setStartingSelection(int32_t position);
    // The undo and redo steps.
    void setTagObject(const platform::PropertyList& tag);
    void setSelection(const platform::PropertyList& position);
    platform::PropertyList propertyList(const platform::PropertyList& context) override { return platform::PropertyList::integer(whichTagSelected_); }
    // A number selects by its tag (no undo step, no broadcast); anything else is ignored.
    void setFromPropertyList(const platform::PropertyList& value) override;
    // The stored tag's title; without a description "tag = %d".
    std::optional<std::string> selectionDescription() const;

    // Menu description.
    void setSharedMenuDescription(KRMenuDescription description) { menuDescription_ = std::move(description); }
    void setMenuDescription(KRMenuDescription description) { setSharedMenuDescription(std::move(description)); }
    void changeMenuDescription(KRMenuDescription description);
    KRMenuDescription currentMenuDescription();
    bool containsTag(int32_t tag) const;
    void copyMenuItemsInto(platform::Menu& menu);
    // The main pop-up's items as C++ source text of a description.
    std::string menuDescriptionSourceText() const;

    // Controls.
    void setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    void setPopUpMenu2(const std::shared_ptr<platform::PopUpButton>& popUp);
    bool connectPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    void connectToMini(const std::shared_ptr<platform::PopUpButton>& popUp);
    void connectToMiniTab(const std::shared_ptr<platform::TabView>& tabView);
    // The choices as segments side by side in place of a pop-up (each
    // segment an item's title and tag): the control shows the stored tag,
    // and a click on a segment is a user's choice as one from the pop-up
    // (one undo step, "Menu Selection", the owner told). Held until
    // disconnectUI; another control replaces it.
    void connectSegments(const std::shared_ptr<platform::SegmentedControl>& control);
    const std::shared_ptr<platform::SegmentedControl>& segments() const { return segments_; }
    // Tab view 0 to 3.
    void setTabView(int index, const std::shared_ptr<platform::TabView>& tabView);
    const std::shared_ptr<platform::PopUpButton>& popUpMenu() const { return popUpMenu_; }
    const std::shared_ptr<platform::PopUpButton>& popUpMenu2() const { return popUpMenu2_; }
    std::shared_ptr<platform::PopUpButton> miniPopUpMenu() const { return miniPopUpMenu_.lock(); }
    std::shared_ptr<platform::TabView> tabView(int index = 0) const;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return popUpMenu_ != nullptr || segments_ != nullptr; }
    std::shared_ptr<platform::Window> window() const;
    void setHidden(bool hidden);
    void setViewForTag(const std::shared_ptr<platform::View>& view, int32_t tag);
    void setViewForNumber(const std::shared_ptr<platform::View>& view, int32_t position);
    std::shared_ptr<platform::View> getViewForTag(int32_t tag) const;
    void selectTheProperTab();
    void enforceTabViewSelection();
    void menuChanged();
    // A user's choice from a pop-up or a description-built menu item.
    void newEntrySelected(platform::ActionSender& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void setDocument(KRDocumentLink* document) override;

    // Context menus.
    std::shared_ptr<platform::Menu> addToContextMenuWithTitle(platform::Menu& menu, const std::string& title);
    void addMenuEntriesInto(platform::Menu& menu);
    void addToSubmenuStartAt(platform::Menu& menu, int position);
    // A choice from a copied context item.
    void selectedThroughContextMenu(platform::MenuItem& item);

    bool answers(KROwnerQuestion question) const override;
    void validateMenuForInputTagWasSelected(platform::ActionSender*, KRMenuInputController&, int32_t) override {}
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    using TagMap = std::map<int32_t, int32_t>;
    using ViewMap = std::map<int32_t, std::shared_ptr<platform::View>>;

    void setMenuAndAdjustViews(int32_t position, bool force);
    void setMenuAndAdjustViewsForTag(int32_t tag);
    int32_t tabPosition(const std::optional<TagMap>& map) const;
    static std::optional<TagMap> tagMapOf(const platform::TabView& tabView);
    static void setViewVisible(const std::optional<ViewMap>& views, int32_t key, bool visible);
    void selectTagIn(platform::PopUpButton* popUp) const;
    void showTagInSegments() const;
    void adopt(platform::PopUpButton& popUp);
    void release(std::shared_ptr<platform::PopUpButton>& popUp);
    void refuse(platform::ActionSender& sender);
    std::shared_ptr<platform::MenuItem> itemFor(const KRMenuEntry& entry, const char* action);
    bool positionOfStoredTag(int32_t& position);

    std::shared_ptr<platform::PopUpButton> popUpMenu_;
    std::shared_ptr<platform::PopUpButton> popUpMenu2_;
    std::weak_ptr<platform::PopUpButton> miniPopUpMenu_;
    std::shared_ptr<platform::SegmentedControl> segments_;
    std::array<std::weak_ptr<platform::TabView>, kTabViews> tabViews_;
    std::weak_ptr<platform::TabView> miniTabView_;
    int32_t whichEntrySelected_ = 0;
    int32_t whichTagSelected_ = 0;
    bool menuIsHidden_ = false;
    std::array<std::optional<TagMap>, kTabViews> viewByTag_;
    std::optional<ViewMap> viewByNumberSetByCall_;
    std::optional<ViewMap> viewByTagNumberSetByCall_;
    KRMenuDescription menuDescription_;
};
