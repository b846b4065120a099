#include "app/Model/Columns/KRDataObjectSettingsView.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRDynamicMenu.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TokenField.h"

namespace krdataobject {

namespace {
// The lines fit the column list, which shows a little less than a column panel's width.
constexpr double kWidth = 260, kLabelWidth = 110, kControlWidth = 124, kMargin = 6;
}  // namespace

std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame) {
    auto field = std::make_shared<platform::TextField>();
    field->setStringValue(text);
    field->setEditable(false);
    field->setFrame(frame);
    return field;
}

std::shared_ptr<platform::View> controlFor(KRInputController* input, const platform::GraphicsRect& frame) {
    if (auto* names = dynamic_cast<KRDynamicMenuInputController*>(input)) {
        auto popUp = std::make_shared<KRDynamicMenu>();
        popUp->setFrame(frame);
        names->setPopUpMenu(popUp);
        return popUp;
    }
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        popUp->setFrame(frame);
        menu->copyMenuItemsInto(*popUp->menu());
        menu->connectPopUpMenu(popUp);
        return popUp;
    }
    if (auto* text = dynamic_cast<KRTextInputController*>(input)) {
        auto field = std::make_shared<platform::TextField>();
        field->setFrame(frame);
        text->setField(field);
        return field;
    }
    // A number setting is typed as a text too (a name may stand for its number).
    if (auto* number = dynamic_cast<KRTextFieldInputController*>(input)) {
        auto field = std::make_shared<platform::TextField>();
        field->setFrame(frame);
        number->connectField(field);
        return field;
    }
    if (auto* tokens = dynamic_cast<KRTokenInputController*>(input)) {
        auto field = std::make_shared<platform::TokenField>();
        field->setFrame(frame);
        tokens->connectField(field);
        return field;
    }
    if (auto* date = dynamic_cast<KRDateInputController*>(input)) {
        auto picker = std::make_shared<platform::DatePicker>();
        picker->setFrame(frame);
        date->setDatePicker(picker);
        return picker;
    }
    return nullptr;
}

namespace {
std::vector<std::string> withName(const std::vector<std::string>& keys) {
    std::vector<std::string> all{"Column Name"};
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

}  // namespace

std::shared_ptr<platform::View> settingsView(AmbrelColumn& column, const std::vector<std::string>& keys,
                                             std::shared_ptr<platform::TextField>* top) {
    const std::vector<std::string> all = top ? withName(keys) : keys;
    const double height = kLineHeight * double(all.size() + (top ? 1 : 0)) + kMargin;
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(kWidth, height);
    double y = height;
    if (top) {
        y -= kLineHeight;
        *top = label("", {kMargin, y, kWidth - 2 * kMargin, 18});
        (*top)->setHidden(true);
        view->addSubview(*top);
    }
    for (const std::string& key : all) {
        y -= kLineHeight;
        auto control = controlFor(column.objectWithName(key), {kMargin + kLabelWidth, y, kControlWidth, 20});
        if (!control) continue;
        view->addSubview(label(key, {kMargin, y, kLabelWidth - 4, 18}));
        view->addSubview(control);
    }
    return view;
}

void moveSettingsUI(AmbrelColumn& to, AmbrelColumn& from, const std::vector<std::string>& keys) {
    // An input whose controls have moved already (a kind and its base both
    // moving the same keys) keeps them: nothing comes from an input without any.
    for (const std::string& key : withName(keys))
        if (KRInputController* mine = to.objectWithName(key))
            if (KRInputController* theirs = from.objectWithName(key); theirs && theirs->hasConnectedUI())
                mine->moveUIFrom(theirs);
}

void disconnectSettingsUI(AmbrelColumn& column, const std::vector<std::string>& keys) {
    for (const std::string& key : withName(keys))
        if (KRInputController* input = column.objectWithName(key)) input->disconnectUI();
}

}  // namespace krdataobject
