/*
 * Builds the controls and titled lines of a variable's row. Existing settings are looked up by
 * name and get their usual control, while free text fields, check boxes and buttons are made here.
 * An entry field reaches its variable through a weak reference and a stored call; buttons use the
 * variable itself as target, with an action name.
 */
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

namespace {
// A control whose action is a call on its variable, made only while the variable lives.
template <class Base>
class CallingControl : public Base, public platform::ControlTarget {
public:
    // shared_from_this() needs a variable that a shared_ptr already owns, so such a control cannot
    // be made from within the variable's constructor.
    CallingControl(const KRVariable& variable, std::function<void(KRVariable&, Base&)> call)
        : variable_(std::const_pointer_cast<KRDependencyBase>(variable.shared_from_this())), call_(std::move(call)) {
        // The control is its own target, which lets it carry the call with it; the destructor
        // clears that target before the base part is destroyed.
        this->setTarget(this);
        this->setAction("rowControlUsed:");
    }
    ~CallingControl() override { this->setTarget(nullptr); }
    void performAction(const std::string&, platform::ActionSender&) override {
        // The lock keeps the variable alive until the call returns. If it is already gone, the
        // cast of null gives null and the action does nothing.
        std::shared_ptr<KRDependencyBase> alive = variable_.lock();
        if (auto* variable = dynamic_cast<KRVariable*>(alive.get())) call_(*variable, *this);
    }

private:
    std::weak_ptr<KRDependencyBase> variable_;
    std::function<void(KRVariable&, Base&)> call_;
};
}  // namespace

namespace KRVariableSettingLines {

KRVariable::RowLine setting(const KRVariable& variable, const std::string& name, const std::string& title) {
    // An unknown name and an object that is not an input controller both end as null here, and the
    // line then keeps its title but has no control.
    auto* input = dynamic_cast<KRInputController*>(variable.objectWithName(name));
    std::shared_ptr<platform::View> control = input ? KRSettingControls::controlFor(input) : nullptr;
    if (control) control->setAccessibilityLabel(name);
    return {title.empty() ? name : title, control};
}

std::vector<KRVariable::RowLine> settings(const KRVariable& variable, const std::vector<std::string>& names) {
    std::vector<KRVariable::RowLine> lines;
    for (const std::string& name : names) lines.push_back(setting(variable, name));
    return lines;
}

KRVariable::RowLine readOut(const std::string& title, const std::shared_ptr<platform::TextField>& field) {
    if (field) {
        field->setEditable(false);
        field->setAccessibilityLabel(title);
    }
    return {title, field};
}

std::shared_ptr<platform::TextField> entryField(const KRVariable& variable, const std::string& text,
                                                std::function<void(KRVariable&, const std::string&)> take) {
    // The field passes itself to the call, so `take` receives the text at the moment of the
    // action, not the text it was created with.
    auto field = std::make_shared<CallingControl<platform::TextField>>(
        variable, [take = std::move(take)](KRVariable& owner, platform::TextField& used) { take(owner, used.stringValue()); });
    field->setStringValue(text);
    return field;
}

std::shared_ptr<platform::Button> checkBox(KRVariable& variable, const std::string& title, bool on,
                                           const std::string& action) {
    std::shared_ptr<platform::Button> box = pushButton(variable, title, action);
    box->setImageName("Check Box");
    box->setBordered(false);
    box->setState(on ? platform::Button::kOn : platform::Button::kOff);
    return box;
}

std::shared_ptr<platform::Button> pushButton(KRVariable& variable, const std::string& title,
                                             const std::string& action) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    // The click arrives in the variable's performAction() under this action name, so the variable
    // has to handle that name.
    button->setTarget(&variable);
    button->setAction(action);
    button->setAccessibilityLabel(title);
    return button;
}

void titleChoices(KRMenuInputController& menu, const std::vector<std::pair<std::string, int>>& titles) {
    std::vector<KRMenuEntry> entries;
    // The tag is stored as given and is independent of the position: a first pair {"None", 5}
    // becomes the first entry with tag 5.
    for (const auto& [title, tag] : titles) entries.push_back({title, tag});
    menu.setMenuDescription(KRMenuOf(std::move(entries)));
}

}  // namespace KRVariableSettingLines
