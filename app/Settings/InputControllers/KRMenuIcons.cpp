/*
 * Draws menu pictures and keeps them in one map from image name to picture. Indentation marks are
 * looked up there, and drawn and stored when absent. indentedIcon joins such marks with an icon's
 * picture and stores the result under the composed name, by which picture() then finds it.
 */
#include "app/Settings/InputControllers/KRMenuIcons.h"

#include <cmath>
#include <map>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Application.h"

namespace {

using Picture = std::shared_ptr<const platform::BitmapImage>;

std::map<std::string, Picture>& pictures() {
    static std::map<std::string, Picture> all;
    return all;
}

std::unique_ptr<platform::GraphicsContext> canvas(double width, double height) {
    // Sizes are in points and pixels are rounded up: 17 by 12 points gives a bitmap of 34 by 24.
    return platform::GraphicsContext::createBitmap(int(std::ceil(width * KRMenuIcons::kPixelsPerPoint)),
                                                   int(std::ceil(height * KRMenuIcons::kPixelsPerPoint)), width, height);
}

Picture finish(platform::GraphicsContext& c, double width, double height) {
    std::shared_ptr<platform::BitmapImage> image = c.bitmapImage();
    if (image) image->setSize(width, height);
    return image;
}

int levelOf(const std::string& name) {
    constexpr const char* kPrefix = "Indent ";
    if (name.rfind(kPrefix, 0) != 0) return 0;
    int level = 0;
    for (size_t i = 7; i < name.size(); ++i) {
        // "Indent 12" reads as 1, then 12. A further character that is no digit makes the whole
        // name level 0, and the bound is tested before multiplying so that a long number cannot
        // overflow.
        if (name[i] < '0' || name[i] > '9' || level > 1000) return 0;
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

}  // namespace

void KRMenuIcons::setPicture(const std::string& name, Picture picture) {
    if (picture)
        pictures()[name] = std::move(picture);
    else
        pictures().erase(name);
}

Picture KRMenuIcons::picture(const std::string& name) {
    if (auto it = pictures().find(name); it != pictures().end()) return it->second;
    // A composed name such as "Indent 2 - x" has level 0 here, so it is found in the map or not at
    // all.
    if (const int level = levelOf(name); level > 0) return indentPicture(level);
    return nullptr;
}

Picture KRMenuIcons::indentPicture(int level) {
    if (level < 1 || level > 1000) return nullptr;
    const std::string name = KRColumnSelectorController::imageForIndent(level);
    if (auto it = pictures().find(name); it != pictures().end()) return it->second;
    // Level 3 is 17 points wide: triangles start at 2, 7 and 12, and the last tip is at 16.
    const double width = 5.0 * level + 2, height = 12;
    auto c = canvas(width, height);
    if (!c) return nullptr;
    const bool dark = platform::Application::usingDarkMode();
    c->setFillColor(dark ? platform::GraphicsColor{1, 1, 1, 1} : platform::GraphicsColor{0, 0, 0, 1});
    for (int i = 0; i < level; ++i) {
        c->beginPath();
        c->moveTo(2 + 5.0 * i, 2);
        c->lineTo(6 + 5.0 * i, 6);
        c->lineTo(2 + 5.0 * i, 10);
        c->closePath();
        c->fillPath();
    }
    Picture made = finish(*c, width, height);
    if (made) pictures()[name] = made;
    return made;
}

std::string KRMenuIcons::indentedIcon(int depth, const std::string& icon) {
    if (depth <= 0) return icon;
    const std::string name = KRColumnSelectorController::imageForIndent(depth) + " - " + icon;
    if (pictures().count(name)) return name;
    const Picture marks = indentPicture(depth);
    // When drawing fails the name is returned but nothing is stored, so the next call tries again.
    if (!marks) return name;
    const Picture own = picture(icon);
    const double iconWidth =
        own && own->pointHeight() > 0 ? own->pointWidth() * kIconHeight / own->pointHeight() : 0;
    // Marks of level 2 are 12 points wide; with an icon of 28 by 28 points, scaled to 14, the
    // width is 12 + 1 + 14 = 27.
    const double width = marks->pointWidth() + 1 + iconWidth;
    auto c = canvas(width, kIconHeight);
    if (!c) return name;
    c->drawImage(*marks, {0, 0, marks->pointWidth(), marks->pointHeight()});
    if (own && iconWidth > 0) c->drawImage(*own, {marks->pointWidth() + 1, 0, iconWidth, kIconHeight});
    if (Picture made = finish(*c, width, kIconHeight)) pictures()[name] = made;
    return name;
}

void KRMenuIcons::resetForTesting() { pictures().clear(); }
