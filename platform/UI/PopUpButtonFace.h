#pragma once
// What a closed pop-up button's face shows beside its title: the picture the
// selected item's row shows in the menu (MenuPictures), in place of an
// empty title or at the end of the title's room, left of the arrow. The
// display's widget and the face the canvas draws both place it from here.
// Main thread only.
#include <optional>
#include <string>

#include "platform/UI/Geometry.h"

namespace platform {

class GraphicsContext;
class MenuItem;
class PopUpButton;

class PopUpButtonFace {
public:
    // The face's inset before what it shows, and the room its arrow takes at the right.
    static constexpr double kInset = 6;
    static constexpr double kArrowRoom = 16;

    // The selected item's picture's name; empty for an item without one.
    static std::string picture(const PopUpButton& popUp);
    // The width an item's picture takes beside its title (with the gap
    // between them); 0 for an item without a title or without a picture.
    static double pictureRoomBesideTitle(const MenuItem& item);
    // Where a face drawn in the box (y upward) shows the picture, at its own
    // size, centred up and down, on whole points: after the inset for an
    // item without a title, else ending where the arrow's room begins;
    // none without a picture. The title keeps the room left of it.
    static std::optional<GraphicsRect> picturePlace(const PopUpButton& popUp, const GraphicsRect& face);
    // Draws the picture in its place, cut to the room left of the arrow;
    // false without one.
    static bool drawPicture(const PopUpButton& popUp, GraphicsContext& context, const GraphicsRect& face);
};

}  // namespace platform
