#pragma once
// The small pictures that image buttons show by name (a row's gear, its
// exclude and hide switches, the help button, the note button, the click
// indicator, the red dot of a row that could not do all it was asked), drawn as vector shapes in the appearance's colours, so that
// they hold at every scale and in the dark look. A switch's picture shows
// its state: the exclude switch on is a red "no entry" sign, the hide switch
// on a crossed out eye; off, each is a grey outline.
#include <string>

#include "platform/UI/Geometry.h"

namespace platform {

class GraphicsContext;

class ButtonImages {
public:
    // Whether there is a picture of that name.
    static bool knows(const std::string& name);
    // Draws the picture centred in the box (y up), no larger than it; false
    // for a name without a picture.
    static bool draw(GraphicsContext& context, const std::string& name, const GraphicsRect& box, bool on,
                     bool enabled);
};

}  // namespace platform
