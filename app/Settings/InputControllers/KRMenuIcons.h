#pragma once
// The pictures behind the image names that the reference menus' items carry:
// the indentation marks of a nesting level ("Indent n") and the icon of an
// indented entry composed with them ("Indent n - <icon>"), made once and kept
// for the life of the process, and the pictures others register for icon
// names. Main thread only, as menus are.
#include <memory>
#include <string>

namespace platform {
class BitmapImage;
}

class KRMenuIcons {
public:
    static constexpr double kIconHeight = 14;
    static constexpr int kPixelsPerPoint = 2;

    // A picture for an image name (the one registered before goes).
    static void setPicture(const std::string& name, std::shared_ptr<const platform::BitmapImage> picture);
    // The picture of a name; the indentation marks and compositions are made
    // on the first request. None for a name without one.
    static std::shared_ptr<const platform::BitmapImage> picture(const std::string& name);
    // Level 1 and up: 5 × level + 2 by 12 points, `level` filled triangles
    // pointing right in the control text colour; none below level 1.
    static std::shared_ptr<const platform::BitmapImage> indentPicture(int level);
    // The name of an entry's icon at a depth: the icon's own name at depth 0,
    // else "Indent n - <icon>", whose picture (14 points high: the marks at
    // the origin, the icon, scaled to 14 points high, 1 point right of them)
    // is made on the first request.
    static std::string indentedIcon(int depth, const std::string& icon);
    static void resetForTesting();
};
