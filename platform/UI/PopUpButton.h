#pragma once
// A headless pop-up button: a menu of items and the one that is selected.
// The selection follows the item, so items may be retitled or removed in
// place; userSelects() plays a user's choice (select, then send the action).
#include <memory>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"

namespace platform {

class PopUpButton : public Control {
public:
    PopUpButton() : menu_(std::make_shared<Menu>()) {}

    const std::shared_ptr<Menu>& menu() const { return menu_; }
    void setMenu(std::shared_ptr<Menu> menu);
    int numberOfItems() const { return menu_->numberOfItems(); }
    std::shared_ptr<MenuItem> itemAtIndex(int index) const { return menu_->itemAtIndex(index); }
    void addItemWithTitle(std::string title, int tag = 0) { menu_->addItem(MenuItem::create(std::move(title), tag)); }
    bool autoenablesItems() const { return menu_->autoenablesItems(); }
    void setAutoenablesItems(bool flag) { menu_->setAutoenablesItems(flag); }

    // -1 and none when nothing (or an item no longer in the menu) is selected.
    int indexOfSelectedItem() const;
    std::shared_ptr<MenuItem> selectedItem() const;
    // The selected item's tag, -1 without one.
    int selectedTag() const;
    std::string titleOfSelectedItem() const;
    // An index outside the menu selects nothing.
    void selectItemAtIndex(int index);
    // Answers false (selection unchanged) when no item has the tag.
    bool selectItemWithTag(int tag);
    int indexOfItemWithTag(int tag) const { return menu_->indexOfItemWithTag(tag); }

    // The user picks the item at the index: selected, then the pop-up's
    // action sent. In a pull-down the item's own action goes to its own
    // target (the pop-up's action for an item without one) and the button
    // keeps showing its first item, its title.
    void userSelects(int index);
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool flag) { pullsDown_ = flag; }

    // How the closed button fits a title longer than its room: cut at the
    // end, or in the middle (long column names keep their distinct ends).
    enum class TitleTruncation { Tail, Middle };
    TitleTruncation titleTruncation() const { return truncation_; }
    void setTitleTruncation(TitleTruncation truncation) { truncation_ = truncation; }
    // The selected item's title as the closed button shows it: within the
    // width less the arrow's room, in the 13-point control font, cut with
    // "…" where it does not fit, the room of the item's picture beside it
    // left out. A button not laid out yet (no width) shows the whole title.
    std::string displayedTitle() const;
    // The width at which every item's title shows whole: as displayedTitle
    // measures it, and as the display draws it in the interface font at
    // the controls' size (grown with the desktop's), with the arrow's room;
    // an item's picture (MenuPictures) whole beside its title or in its
    // place, as the closed face shows it (PopUpButtonFace).
    double widthForTitles() const;
    // The width at which one title shows whole, measured the same way.
    static double widthForTitle(const std::string& title);

    // The saved form: {"EntryName": selected title, "EntryNumber": its index}.
    // Restoring selects by title when an item has it, else by a number in
    // range; otherwise nothing changes.
    PropertyList propertyList() const;
    void fillFromPropertyList(const PropertyList& value);

private:
    std::shared_ptr<Menu> menu_;
    bool pullsDown_ = false;
    std::weak_ptr<MenuItem> selected_;
    TitleTruncation truncation_ = TitleTruncation::Tail;
};

}  // namespace platform
