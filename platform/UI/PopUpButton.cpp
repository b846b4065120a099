#include "platform/UI/PopUpButton.h"

namespace platform {

void PopUpButton::setMenu(std::shared_ptr<Menu> menu) {
    menu_ = menu ? std::move(menu) : std::make_shared<Menu>();
    selected_.reset();
}

int PopUpButton::indexOfSelectedItem() const {
    auto item = selected_.lock();
    return item ? menu_->indexOfItem(item.get()) : -1;
}

std::shared_ptr<MenuItem> PopUpButton::selectedItem() const { return menu_->itemAtIndex(indexOfSelectedItem()); }

int PopUpButton::selectedTag() const {
    auto item = selectedItem();
    return item ? item->tag() : -1;
}

std::string PopUpButton::titleOfSelectedItem() const {
    auto item = selectedItem();
    return item ? item->title() : std::string();
}

void PopUpButton::selectItemAtIndex(int index) { selected_ = menu_->itemAtIndex(index); }

bool PopUpButton::selectItemWithTag(int tag) {
    int index = menu_->indexOfItemWithTag(tag);
    if (index < 0) return false;
    selectItemAtIndex(index);
    return true;
}

void PopUpButton::userSelects(int index) {
    selectItemAtIndex(index);
    sendAction();
}

PropertyList PopUpButton::propertyList() const {
    PropertyList p = PropertyList::dictionary();
    p.set("EntryName", PropertyList::string(titleOfSelectedItem()));
    p.set("EntryNumber", PropertyList::integer(indexOfSelectedItem()));
    return p;
}

void PopUpButton::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    if (auto* name = value.get("EntryName"); name && name->isString()) {
        int index = menu_->indexOfItemWithTitle(name->asString());
        if (index >= 0) {
            selectItemAtIndex(index);
            return;
        }
    }
    if (auto* number = value.get("EntryNumber"); number && number->isNumber()) {
        double n = number->asReal();
        if (n >= 0 && n < numberOfItems()) selectItemAtIndex(static_cast<int>(n));
    }
}

}  // namespace platform
