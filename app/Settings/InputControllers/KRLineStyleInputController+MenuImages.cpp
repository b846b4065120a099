// The pictures that stand for the line types in the type menus.
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Every picture has this one size; the sample line runs across its full width at half height.
constexpr double kImageWidth = 65, kImageHeight = 14;

// Other tags, such as 0, 1 and 100, keep their text title.
bool hasPicture(int64_t tag) { return tag >= 2 && tag <= 99; }

}  // namespace

std::string KRLineStyleInputController::menuImageName(int64_t type) { return "KRLineStyleMenu-" + std::to_string(type); }

// The sample line is 2 wide, so type 5 has dashes {8, 5} and fits exactly five times into 65.
// Types without a built-in pattern, 11 to 14 among them, come out solid.
std::shared_ptr<VQDrawingGroup> KRLineStyleInputController::menuImageWithType(int64_t type) {
    auto style = VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 2);
    if (!style) return nullptr;
    applyBuiltInPattern(*style, type);
    // A path that strokes with its style's dashes and cap (a Bezier path strokes itself solid).
    MutableDoubleArray points(2, 3, 1);
    // The last two columns are the line's ends, (0, 7) and (65, 7), with x in the first row and y
    // in the second.
    points(0, 0) = 0;
    points(1, 0) = 2;
    points(0, 1) = 0;
    points(1, 1) = kImageHeight / 2;
    points(0, 2) = kImageWidth;
    points(1, 2) = kImageHeight / 2;
    auto line = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(points)));
    if (!line) return nullptr;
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
        // The name depends on the tag alone, so a picture is added once and then shared by every
        // menu with that tag.
        if (!platform::MenuPictures::size(name))
            KRAddMenuPicture(name, kImageWidth, kImageHeight, menuImageWithType(item->tag()), nullptr);
        item->setImageName(name);
        // The title is emptied so that the picture alone stands for the type.
        if (!item->title().empty()) item->setTitle("");
    }
}
