// The pictures that stand for the line types in the type menus.
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQPolylinePath.h"

namespace {

constexpr double kImageWidth = 65, kImageHeight = 14;

bool hasPicture(int64_t tag) { return tag >= 2 && tag <= 99; }

}  // namespace

std::string KRLineStyleInputController::menuImageName(int64_t type) { return "KRLineStyleMenu-" + std::to_string(type); }

std::shared_ptr<VQDrawingGroup> KRLineStyleInputController::menuImageWithType(int64_t type) {
    auto style = VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 2);
    if (!style) return nullptr;
    applyBuiltInPattern(*style, type);
    auto line = VQPolylinePath({{0, kImageHeight / 2}, {kImageWidth, kImageHeight / 2}}, false);
    line->setCurveStyle(style);
    auto group = VQDrawingGroup::createWithDrawingObject(line);
    group->setGroupFrame({0, 0, kImageWidth, kImageHeight});
    return group;
}

void KRLineStyleInputController::substituteItemsInLineMenu(platform::Menu* menu) {
    if (!menu) return;
    for (const auto& item : menu->items()) {
        if (!item || item->isSeparator() || !hasPicture(item->tag())) continue;
        const std::string name = menuImageName(item->tag());
        if (!platform::MenuPictures::size(name))
            KRAddMenuPicture(name, kImageWidth, kImageHeight, menuImageWithType(item->tag()), nullptr);
        item->setImageName(name);
        if (!item->title().empty()) item->setTitle("");
    }
}
