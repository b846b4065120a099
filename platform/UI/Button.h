#pragma once
// A headless check box (or any two-state button): its state and title.
// click() plays a user's click: the state flips and the action is sent. A
// radio button is one of a set of which one is on: a click turns it on and
// sends the action, and a click on the one that is on leaves it on (its
// owner turns the others of the set off).
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"

namespace platform {

class Button : public Control {
public:
    static constexpr int kOff = 0;
    static constexpr int kOn = 1;
    enum class Type { Toggle, Radio };

    int state() const { return state_; }
    void setState(int state) { state_ = state; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // The name of the image it shows, and whether it draws a border.
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    bool isBordered() const { return bordered_; }
    void setBordered(bool flag) { bordered_ = flag; }
    Type buttonType() const { return type_; }
    void setButtonType(Type type) { type_ = type; }
    bool isRadio() const { return type_ == Type::Radio; }

    void click();
    // Whether a press on the screen is a click(); a button that pops up a
    // menu or tracks the press in its mouseDown (a gear, a plus button)
    // answers no and is sent the press as an event.
    virtual bool clicksOnPress() const { return true; }
    // A press on a button leaves the keys with the field being edited.
    bool refusesFirstResponder() const override { return true; }

    // The saved form: "On" when the state is not 0, else "Off". Restoring
    // takes a text ("On" gives 1, any other text 0) and ignores the rest.
    PropertyList propertyList() const;
    void fillFromPropertyList(const PropertyList& value);

private:
    int state_ = kOff;
    std::string title_;
    std::string imageName_;
    bool bordered_ = true;
    Type type_ = Type::Toggle;
};

}  // namespace platform
