#include "platform/UI/PopUpButton.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButtonFace.h"

namespace platform {

namespace {

// Room the closed button keeps for its arrows and margins.
constexpr double kArrowRoom = 28;
constexpr double kControlFontSize = 13;
// The display's pop-up: its title's size in the interface font and the room
// its arrow, insets and frame take.
constexpr double kScreenTitleSize = 11;
constexpr double kScreenArrowRoom = 34;
}  // namespace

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

void PopUpButton::selectItemAtIndex(int index) {
    std::shared_ptr<MenuItem> item = menu_->itemAtIndex(index);
    if (item == selected_.lock()) return;
    selected_ = item;
    // The face shown (ours, or the display's widget that follows the model) shows the new item.
    setNeedsDisplay();
}

bool PopUpButton::selectItemWithTag(int tag) {
    int index = menu_->indexOfItemWithTag(tag);
    if (index < 0) return false;
    selectItemAtIndex(index);
    return true;
}

double PopUpButton::widthForTitle(const std::string& title) {
    GraphicsFont::Ptr control = GraphicsFont::userFont(kControlFontSize);
    GraphicsFont::Ptr screen = Appearance::interfaceFont(kScreenTitleSize);
    double width = kArrowRoom;
    if (title.empty()) return width;
    if (control) width = std::max(width, GraphicsContext::measureText(title, *control).width + kArrowRoom);
    if (screen) width = std::max(width, GraphicsContext::measureText(title, *screen).width + kScreenArrowRoom);
    return std::ceil(width);
}

double PopUpButton::widthForTitles() const {
    double width = kArrowRoom;
    for (const std::shared_ptr<MenuItem>& item : menu_->items()) {
        if (!item || item->isSeparator()) continue;
        // A picture shows whole on the face: in place of an empty title, or beside the title.
        width = std::max(width, widthForTitle(item->title()) + std::ceil(PopUpButtonFace::pictureRoomBesideTitle(*item)));
        if (const std::optional<GraphicsSize> picture = item->title().empty() ? MenuPictures::size(item->imageName())
                                                                              : std::nullopt)
            width = std::max(width, std::ceil(picture->width + kScreenArrowRoom));
    }
    return width;
}

std::string PopUpButton::displayedTitle() const {
    const std::string title = titleOfSelectedItem();
    if (bounds().width <= 0 || title.empty()) return title;
    const std::shared_ptr<MenuItem> item = selectedItem();
    const double room = bounds().width - kArrowRoom - (item ? PopUpButtonFace::pictureRoomBesideTitle(*item) : 0);
    GraphicsFont::Ptr font = GraphicsFont::userFont(kControlFontSize);
    if (!font) return title;
    return Appearance::textFitting(title, *font, room, truncation_ == TitleTruncation::Middle);
}

void PopUpButton::userSelects(int index) {
    // An item that stands for a submenu (a graph of a command pop-up) is no
    // choice of its own: its submenu opens at the button, and the item picked
    // there carries out its own action.
    if (std::shared_ptr<MenuItem> item = itemAtIndex(index); item && item->submenu()) {
        std::optional<GraphicsPoint> under;
        if (window()) {
            const GraphicsRect frame = convertRectToView(bounds(), nullptr);
            under = GraphicsPoint{frame.x + frame.width / 2, frame.y};
        }
        Menu::popUpContextMenu(item->submenu(), this, 13, under);
        return;
    }
    // A pull-down's items are commands: one with a target and an action of
    // its own acts, and the button keeps showing its title.
    if (pullsDown_) {
        if (std::shared_ptr<MenuItem> item = itemAtIndex(index); item && item->target() && !item->action().empty()) {
            item->choose();
            return;
        }
        sendAction();
        return;
    }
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
