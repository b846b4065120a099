/*
 * Places and draws the selected item's picture on a closed button's face. The picture's name is
 * settled first, its size then gives the place, and drawing uses that same place, clipped short of
 * the arrow.
 */
#include "platform/UI/PopUpButtonFace.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"

namespace platform {

namespace {
// The gap between a title and the picture beside it.
constexpr double kPictureGap = 4;
}  // namespace

std::string PopUpButtonFace::picture(const PopUpButton& popUp) {
    const std::shared_ptr<MenuItem> item = popUp.selectedItem();
    // A name without a size in MenuPictures counts as no picture, so callers need test only for an
    // empty string.
    return item && MenuPictures::size(item->imageName()) ? item->imageName() : std::string();
}

double PopUpButtonFace::pictureRoomBesideTitle(const MenuItem& item) {
    const std::optional<GraphicsSize> size = MenuPictures::size(item.imageName());
    return size && !item.title().empty() ? size->width + kPictureGap : 0;
}

std::optional<GraphicsRect> PopUpButtonFace::picturePlace(const PopUpButton& popUp, const GraphicsRect& face) {
    const std::string name = picture(popUp);
    const std::optional<GraphicsSize> size = name.empty() ? std::nullopt : MenuPictures::size(name);
    if (!size) return std::nullopt;
    // Beside a title, in a face at x 0 and 100 wide, a picture 20 wide starts at 64 and ends at
    // 84. One 90 wide would start at -6, so the inset holds it at 6 and drawPicture cuts its right
    // end.
    const double x = popUp.titleOfSelectedItem().empty()
                         ? face.x + kInset
                         : std::max(face.x + kInset, face.x + face.width - kArrowRoom - size->width);
    return GraphicsRect{std::round(x), std::round(face.y + (face.height - size->height) / 2), size->width, size->height};
}

bool PopUpButtonFace::drawPicture(const PopUpButton& popUp, GraphicsContext& context, const GraphicsRect& face) {
    const std::optional<GraphicsRect> place = picturePlace(popUp, face);
    if (!place) return false;
    context.saveGState();
    context.beginPath();
    context.addRect({face.x, face.y, std::max(0.0, face.width - kArrowRoom), face.height});
    context.clip();
    const bool drawn = MenuPictures::draw(context, picture(popUp), *place);
    context.restoreGState();
    return drawn;
}

}  // namespace platform
