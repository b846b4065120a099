#pragma once
// A drawing shown as the picture of menu items of a name (platform
// MenuPictures): the light or the dark drawing by the look in force, drawn
// from a rectangle of width x height points at the origin into the box the
// display gives it.
//
// A shared menu description whose items stand for things drawn (the marker
// menus) names the code that gives a menu of it its pictures: whoever draws
// those things adds it once, and every menu filled from the description
// (KRMenuInputController::copyMenuItemsInto) gets them.
#include <functional>
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRMenuInputController.h"

class VQDrawingGroup;
namespace platform {
class Menu;
}

void KRAddMenuPicture(const std::string& name, double width, double height, std::shared_ptr<const VQDrawingGroup> light,
                      std::shared_ptr<const VQDrawingGroup> dark);

// A picture drawn anew each time it shows (a scheme's colours, which follow
// its edits): the drawing is asked for as it is drawn; none draws nothing.
using KRMenuPictureDrawing = std::function<std::shared_ptr<const VQDrawingGroup>()>;
void KRAddLiveMenuPicture(const std::string& name, double width, double height, KRMenuPictureDrawing drawing);

using KRMenuPictureSubstitution = std::function<void(platform::Menu& menu)>;
// A later substitution for the same description replaces the earlier one.
bool KRAddMenuPictureSubstitution(const KRMenuDescription& description, KRMenuPictureSubstitution substitute);
// Gives the menu the pictures of its description; nothing for a description without them.
void KRSubstituteMenuPictures(const KRMenuDescription& description, platform::Menu& menu);
