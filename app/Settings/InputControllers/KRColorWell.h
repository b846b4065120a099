#pragma once
// The colour wells of colour settings: a control holding a colour that the
// user changes through the colour panel (setColorByUser sends the action).
// A click first lets the target react (the setting clears the document's
// selection), then activates the well; double clicks are ignored. The well
// drawn inside a swatch view is the same control without a bezel.
#include <memory>
#include <string>

#include "platform/UI/ColorWell.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorWell : public platform::ColorWell {
public:
    KRColorWell() = default;
    virtual std::string className() const { return "KRColorWell"; }

    const VQColor& color() const { return color_; }
    void setColor(const VQColor& color) { color_ = color; }

    // A click with the given click count.
    using platform::View::mouseDown;
    void mouseDown(int clickCount);
    void pressed(int clickCount) override { mouseDown(clickCount); }
    // The colour panel sets a colour while the well is active (opaque while
    // the panel ignores alpha).
    void setColorByUser(const VQColor& color);

    platform::GraphicsColor shownColor() const override;
    // The panel's colour, in device RGB, as setColorByUser takes it.
    void userPicksColor(const platform::GraphicsColor& color) override;

private:
    VQColor color_;
};

// The bare 12 by 12 swatch drawn over a swatch view's icon area.
class KRColorWellInsideMenu : public KRColorWell {
public:
    std::string className() const override { return "KRColorWellInsideMenu"; }
    bool isBordered() const override { return false; }
};
