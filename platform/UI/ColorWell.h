#pragma once
// The base of the colour wells: a control showing a colour that the user
// changes through the colour panel. It is the active well while the panel
// edits it; the colour itself, and what a pick does with it, are the kind's.
#include "platform/UI/Control.h"

namespace platform {

struct GraphicsColor;

class ColorWell : public Control {
public:
    bool isActive() const { return active_; }
    void activate() { active_ = true; }
    void deactivate() { active_ = false; }

    // The colour shown, as red, green, blue and alpha from 0 to 1.
    virtual GraphicsColor shownColor() const = 0;
    // The user picked the colour in the colour panel: the well takes it and
    // sends its action.
    virtual void userPicksColor(const GraphicsColor& color) = 0;
    // A press on the well with the click count; by default it becomes the active well.
    virtual void pressed(int clickCount) { activate(); }
    // Whether it shows a bezel around its colour (a bare swatch does not).
    virtual bool isBordered() const { return true; }

private:
    bool active_ = false;
};

}  // namespace platform
