#pragma once
#include <optional>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Screen.h"

class VQMagnificationWindow;

// A view the loupe magnifies: where it lies, and what it may answer (the
// drawing and background default to "not answered").
class VQMagnifiedView {
public:
    virtual ~VQMagnifiedView() = default;
    // The screen that shows the view; none while it is on no screen.
    virtual std::optional<platform::Screen> screenForMagnification() const = 0;
    virtual platform::GraphicsPoint convertScreenPointToMagnifiedView(platform::GraphicsPoint point) const = 0;
    virtual platform::GraphicsRect boundsForMagnification() const = 0;

    // Draws the source rectangle (view coordinates) into the destination
    // (loupe coordinates) of the current drawing; crop is the whole
    // magnified square. False when the view does not draw this way.
    virtual bool magnifyPortionIntoCrop(platform::GraphicsContext& context, const platform::GraphicsRect& source,
                                        const platform::GraphicsRect& destination, const platform::GraphicsRect& crop) {
        return false;
    }
    virtual bool magnifyPortionInto(platform::GraphicsContext& context, const platform::GraphicsRect& source,
                                    const platform::GraphicsRect& destination) {
        return false;
    }
    // A colour painted behind the magnified part; none: it is erased.
    virtual std::optional<platform::GraphicsColor> backgroundColorForMagnification(const VQMagnificationWindow&) {
        return std::nullopt;
    }
    // Stores the loupe's radii; false when the view keeps none.
    virtual bool saveLoupeSize(const VQMagnificationWindow&) { return false; }
};
