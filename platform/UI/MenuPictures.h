#pragma once
// The pictures that menu items show by name in place of a title (a marker,
// a bar type): each drawn by whoever gave it its name, at the size it gave.
// A display showing a menu draws an item's picture after its title, or in
// its place where it has none; a pop-up's face shows the picture of a
// selected item without a title. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/UI/Geometry.h"

namespace platform {

class GraphicsContext;

class MenuPictures {
public:
    // Draws the picture into the box (y up) of the context.
    using Draw = std::function<void(GraphicsContext& context, const GraphicsRect& box)>;
    // A later picture of the same name replaces the earlier one.
    static void add(const std::string& name, GraphicsSize size, Draw draw);
    // The picture's size, none for a name without one.
    static std::optional<GraphicsSize> size(const std::string& name);
    // False for a name without a picture.
    static bool draw(GraphicsContext& context, const std::string& name, const GraphicsRect& box);
};

}  // namespace platform
