#pragma once
// A headless colour well: the colour it shows and whether it is the active
// well (the one the colour panel edits). Its saved form is the colour's
// property list.
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "shared/Support/Misc/Container/VQColor.h"

class VQColorWell : public platform::Control {
public:
    const VQColor& color() const { return color_; }
    void setColor(const VQColor& color) { color_ = color; }
    bool isActive() const { return active_; }
    void activate() { active_ = true; }
    void deactivate() { active_ = false; }
    // The user picks a colour in the colour panel.
    void userPicks(const VQColor& color) {
        color_ = color;
        sendAction();
    }

    platform::PropertyList propertyList() const { return color_.propertyList(); }
    // Always gives a colour: white when the list holds none.
    void fillFromPropertyList(const platform::PropertyList& value) { color_ = VQColor::fromPropertyList(value); }

private:
    VQColor color_ = VQColor::grey(0.0);
    bool active_ = false;
};
