#pragma once
// Headless menus: items with a title, a tag, a check mark, a target and an
// action, separators and submenus. A menu item sends its action when the
// user chooses it (choose()). A menu may have a delegate that fills it
// each time it opens (open()).
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Control.h"

namespace platform {

class Menu;

// A title with its own font size and colour (an attributed title), shown
// instead of the plain title.
struct StyledTitle {
    std::string text;
    double fontSize = 0;
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const StyledTitle&) const = default;
};

class MenuItem : public ActionSender {
public:
    static constexpr int kOff = 0;
    static constexpr int kOn = 1;

    MenuItem() = default;
    MenuItem(std::string title, int tag) : title_(std::move(title)) { setTag(tag); }
    static std::shared_ptr<MenuItem> create(std::string title, int tag = 0);
    // An item that sends the action to the target when chosen.
    static std::shared_ptr<MenuItem> createWithAction(std::string title, ControlTarget* target, std::string action,
                                                      int tag = 0);
    static std::shared_ptr<MenuItem> separatorItem();

    bool isSeparator() const { return separator_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::optional<StyledTitle>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(std::optional<StyledTitle> title) { attributedTitle_ = std::move(title); }
    int state() const { return state_; }
    void setState(int state) { state_ = state; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // A hidden item is not shown, but stays in the menu (a pop-up can still show it as its choice).
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string tip) { toolTip_ = std::move(tip); }
    const std::shared_ptr<Menu>& submenu() const { return submenu_; }
    void setSubmenu(std::shared_ptr<Menu> menu) { submenu_ = std::move(menu); }
    // The name of the image shown beside the title; empty without one.
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    // Any value the item stands for (not interpreted by the menu).
    const std::any& representedObject() const { return representedObject_; }
    void setRepresentedObject(std::any object) { representedObject_ = std::move(object); }

    // A deep copy (the submenu is copied too).
    std::shared_ptr<MenuItem> copy() const;
    // The user chooses the item.
    bool choose() { return sendAction(); }

private:
    std::string title_;
    std::optional<StyledTitle> attributedTitle_;
    std::string keyEquivalent_;
    std::string toolTip_;
    std::string imageName_;
    std::any representedObject_;
    std::shared_ptr<Menu> submenu_;
    int state_ = kOff;
    bool enabled_ = true;
    bool hidden_ = false;
    bool separator_ = false;
};

// Fills a menu when it opens (not owned: it clears itself before it goes).
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuNeedsUpdate(Menu& menu) = 0;
    // The pointer moves onto an item (none: off every item).
    virtual void menuWillHighlightItem(Menu& menu, MenuItem* item) {}
    // The menu closed, an item chosen or not.
    virtual void menuDidClose(Menu& menu) {}
};

class Menu {
public:
    explicit Menu(std::string title = {}) : title_(std::move(title)) {}
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    MenuDelegate* delegate() const { return delegate_; }
    void setDelegate(MenuDelegate* delegate) { delegate_ = delegate; }
    // The menu opens: its delegate fills it.
    void open() {
        if (delegate_) delegate_->menuNeedsUpdate(*this);
    }
    // The pointer moves onto the item at the index (outside the menu: onto none).
    void highlight(int index) {
        if (delegate_) delegate_->menuWillHighlightItem(*this, itemAtIndex(index).get());
    }
    // The menu closes: its delegate hears of it.
    void close() {
        if (delegate_) delegate_->menuDidClose(*this);
    }
    bool autoenablesItems() const { return autoenables_; }
    void setAutoenablesItems(bool flag) { autoenables_ = flag; }
    // A submenu that opens on its own from the item it hangs on, never laid
    // out below that item's title in the menu above (a walk through menus
    // that may go on further than the menu above can hold).
    bool opensOnItsOwn() const { return opensOnItsOwn_; }
    void setOpensOnItsOwn(bool flag) { opensOnItsOwn_ = flag; }

    int numberOfItems() const { return static_cast<int>(items_.size()); }
    // None outside the menu.
    std::shared_ptr<MenuItem> itemAtIndex(int index) const;
    const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
    void addItem(std::shared_ptr<MenuItem> item);
    // An index past the end appends.
    void insertItemAtIndex(std::shared_ptr<MenuItem> item, int index);
    void removeItemAtIndex(int index);
    void removeAllItems() { items_.clear(); }
    // -1 when no item has it.
    int indexOfItemWithTag(int tag) const;
    int indexOfItemWithTitle(const std::string& title) const;
    int indexOfItem(const MenuItem* item) const;

    std::shared_ptr<Menu> copy() const;

    // A context menu popped up for an event over a view, in a font of the
    // size; headless, the last one is kept (the menu opens, so its delegate
    // fills it). Where it was placed is kept when the caller says; a
    // button's menu placed nowhere opens below the middle of the button's bottom edge.
    struct PopUp {
        std::shared_ptr<Menu> menu;
        const View* view = nullptr;  // identity only
        double fontSize = 0;
        std::optional<GraphicsPoint> locationInWindow;
        // The rectangle of its window (y up) the menu opens beside, for one
        // that belongs to a control (MenuPlacement.h).
        std::optional<GraphicsRect> besideInWindow;
    };
    static void popUpContextMenu(const std::shared_ptr<Menu>& menu, const View* view, double fontSize,
                                 std::optional<GraphicsPoint> locationInWindow = std::nullopt);
    // The menu of a control that shows what it picks (a scheme's well):
    // opened beside the view's bounds, below or above them, never over them.
    static void popUpMenuBeside(const std::shared_ptr<Menu>& menu, const View& view, double fontSize);
    static const PopUp& lastPopUp();
    static void resetForTesting();

private:
    std::string title_;
    std::vector<std::shared_ptr<MenuItem>> items_;
    MenuDelegate* delegate_ = nullptr;
    bool autoenables_ = true;
    bool opensOnItsOwn_ = false;
};

}  // namespace platform
