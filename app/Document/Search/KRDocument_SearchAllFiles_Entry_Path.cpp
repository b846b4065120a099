/*
 * Ties the path cell of a result row to the search. The cell is its own action target, so its
 * double click and menu items arrive in performAction, which forwards them only while the search
 * still finds a row for this cell.
 */
#include "app/Document/Search/KRDocument_SearchAllFiles_Entry_Path.h"

#include "app/Document/Search/KRDocument_SearchAllFiles.h"

#include <algorithm>

KRDocument_SearchAllFiles_Entry_Path::KRDocument_SearchAllFiles_Entry_Path(KRDocument_SearchAllFiles& search, int64_t row,
                                                                           std::string path)
    : search_(search), row_(row), path_(std::move(path)) {
    setTag(kTag);
    setPath(path_);
    setTarget(this);
    setDoubleAction("doubleClickedOnPath:");
}

// Clears the target, which is this object, before the base parts are destroyed.
KRDocument_SearchAllFiles_Entry_Path::~KRDocument_SearchAllFiles_Entry_Path() { setTarget(nullptr); }

void KRDocument_SearchAllFiles_Entry_Path::mouseDown(const platform::Event& event) {
    // The row gets the press first, on a copy capped at one click; the double action follows only
    // after that.
    if (superview()) {
        platform::Event single = event;
        single.clickCount = std::min(event.clickCount, 1);
        superview()->mouseDown(single);
    }
    if (event.clickCount == 2) doubleClick();
}

std::shared_ptr<platform::Menu> KRDocument_SearchAllFiles_Entry_Path::openContextMenu(const platform::Event& event) {
    auto menu = std::make_shared<platform::Menu>();
    menu->addItem(platform::MenuItem::createWithAction("Open", this, "openFile:"));
    menu->addItem(platform::MenuItem::createWithAction("Show in Finder", this, "showFile:"));
    auto trash = platform::MenuItem::create("Move to Trash");
    auto sure = std::make_shared<platform::Menu>("Move to Trash");
    auto item = platform::MenuItem::createWithAction("Move " + path_ + " to Trash", this, "moveToTrash:");
    item->setRepresentedObject(path_);
    sure->addItem(item);
    trash->setSubmenu(sure);
    menu->addItem(trash);
    // A click at (100, 50) opens the menu at (85, 60).
    menuLocation_ = {event.locationInWindow.x - kMenuShiftLeft, event.locationInWindow.y + kMenuShiftUp};
    platform::Menu::popUpContextMenu(menu, this, kMenuFontSize, menuLocation_);
    return menu;
}

void KRDocument_SearchAllFiles_Entry_Path::performAction(const std::string& action, platform::ActionSender&) {
    // Asks the search instead of using row_, because the table may have changed since the cell was
    // made; without a row the action is dropped.
    const auto row = search_.entryBehindView(*this);
    if (!row) return;
    if (action == "doubleClickedOnPath:") search_.doubleClickedOnPath(*this);
    if (action == "openFile:") search_.openFile(*row);
    if (action == "showFile:") search_.showFile(*row);
    if (action == "moveToTrash:") search_.moveToTrash(*row);
}
