#pragma once
// A headless colour well: the colour it shows and whether it is the active
// well (the one the colour panel edits). Its saved form is the colour's
// property list.
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/ColorWell.h"
#include "shared/Support/Misc/Container/VQColor.h"

class VQColorWell : public platform::ColorWell {
public:
    const VQColor& color() const { return color_; }
    void setColor(const VQColor& color) { color_ = color; }
    // The user picks a colour in the colour panel.
    void userPicks(const VQColor& color) {
        color_ = color;
        sendAction();
    }
    platform::GraphicsColor shownColor() const override {
        platform::GraphicsColor shown;
        color_.getColorComponents(shown.red, shown.green, shown.blue, shown.alpha);
        return shown;
    }
    void userPicksColor(const platform::GraphicsColor& color) override {
        userPicks(VQColor::rgb(color.red, color.green, color.blue, color.alpha));
    }

    platform::PropertyList propertyList() const { return color_.propertyList(); }
    // Always gives a colour: white when the list holds none.
    void fillFromPropertyList(const platform::PropertyList& value) { color_ = VQColor::fromPropertyList(value); }

private:
    VQColor color_ = VQColor::grey(0.0);
};
