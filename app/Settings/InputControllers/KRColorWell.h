#pragma once
// The colour wells of colour settings: a control holding a colour that the
// user changes through the colour panel (setColorByUser sends the action).
// A click first lets the target react (the setting clears the document's
// selection), then activates the well; double clicks are ignored. The well
// drawn inside a swatch view is the same control without a bezel.
#include <memory>
#include <string>

#include "platform/UI/Control.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorWell : public platform::Control {
public:
    KRColorWell() = default;
    virtual std::string className() const { return "KRColorWell"; }

    const VQColor& color() const { return color_; }
    void setColor(const VQColor& color) { color_ = color; }
    bool isActive() const { return active_; }
    void activate() { active_ = true; }
    void deactivate() { active_ = false; }

    // A click with the given click count.
    using platform::View::mouseDown;
    void mouseDown(int clickCount);
    // The colour panel sets a colour while the well is active (opaque while
    // the panel ignores alpha).
    void setColorByUser(const VQColor& color);

private:
    VQColor color_;
    bool active_ = false;
};

// The bare 12 by 12 swatch drawn over a swatch view's icon area.
class KRColorWellInsideMenu : public KRColorWell {
public:
    std::string className() const override { return "KRColorWellInsideMenu"; }
};
