/*
 * Lays out a row of text fields tied by key to values in a controller's property list. show()
 * copies the controller's values into the fields; a field's action comes back through
 * performAction() to take(), which parses the text, checks the range and either writes the value
 * to the controller or puts the old one back. settings_ and fields_ run in parallel, so one index
 * serves both.
 */
#include "app/Windows/SceneView/KRSceneSettingFields.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "app/Windows/Panels/KRPanelContent.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/VQGL/XRMetalDrawingControllerWithObject.h"

namespace {

// The text as a number, written the C locale's way; none for anything else.
std::optional<double> numberIn(const std::string& text) {
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    // Text that is empty or all blanks has no first character to read.
    if (a == std::string::npos) return std::nullopt;
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    // std::from_chars accepts a minus sign but no plus, so "+5" is read from the 5.
    if (*first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The end check refuses "12abc", which would otherwise pass as 12; std::isfinite refuses "inf"
    // and "nan", which std::from_chars reads as numbers.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string withUnit(const std::string& text, const char* unit) { return *unit ? text + " " + unit : text; }

}  // namespace

// Rounds to hundredths and writes the shortest form: 12.346 becomes "12.35" and 30 becomes "30".
// That form of a double fits in 32 characters.
std::string KRSceneSettingFields::shortText(double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 100) / 100);
    return std::string(buffer, r.ptr);
}

std::vector<KRSceneSettingFields::Setting> KRSceneSettingFields::cameraSettings(const char* magnify,
                                                                                const char* horizontal,
                                                                                const char* vertical) {
    // The key pointers are stored, not their text, so they must outlive the fields, as string
    // literals do.
    return {{magnify, "Field of view", "degrees", 2, 60},
            {horizontal, "Horizontal", "degrees", -180, 180},
            {vertical, "Vertical", "degrees", -90, 90}};
}

std::shared_ptr<platform::TextField> KRSceneSettingFields::messageLine(double width) {
    auto line = KRPanelContent::label("", {12, 2, width - 24, 18});
    line->setTextColor(platform::TextColor::systemRed());
    return line;
}

KRSceneSettingFields::KRSceneSettingFields(XRMetalDrawingControllerWithObject& controller,
                                           std::vector<Setting> settings, platform::View& into, double left,
                                           double width, double gap, std::shared_ptr<platform::TextField> message)
    : controller_(controller), settings_(std::move(settings)), message_(std::move(message)) {
    // With left 12, width 110 and gap 20, three fields start at 12, 142 and 272, and right_
    // becomes 402, one gap past the last.
    double x = left;
    for (const Setting& setting : settings_) {
        into.addSubview(KRPanelContent::label(setting.title, {x, 46, width, 18}));
        auto field = std::make_shared<platform::TextField>();
        field->setFrame({x, 22, width, 22});
        field->setTarget(this);
        // The key serves as the action name by which performAction() finds the field, so the keys
        // of a row must differ.
        field->setAction(setting.key);
        into.addSubview(field);
        fields_.push_back(std::move(field));
        x += width + gap;
    }
    right_ = x;
    show();
}

KRSceneSettingFields::~KRSceneSettingFields() {
    // The view shares ownership of the fields and may keep them after this object is gone.
    for (const auto& field : fields_) field->setTarget(nullptr);
}

void KRSceneSettingFields::show() {
    const platform::PropertyList values = controller_.propertyList();
    for (size_t i = 0; i < settings_.size(); ++i) {
        // Text being typed is not overwritten when the camera moves meanwhile.
        if (fields_[i]->isEditing()) continue;
        const platform::PropertyList* value = values.get(settings_[i].key);
        // A key the controller does not list leaves its field empty.
        fields_[i]->setStringValue(value ? shortText(value->asReal()) : "");
        fields_[i]->setNeedsDisplay();
    }
}

void KRSceneSettingFields::performAction(const std::string& action, platform::ActionSender&) {
    for (size_t i = 0; i < settings_.size(); ++i)
        if (action == settings_[i].key) take(i);
}

void KRSceneSettingFields::take(size_t index) {
    // Once a value is entered the keys go to the window again (Escape closes it).
    const std::shared_ptr<platform::Window> window = fields_[index]->window();
    if (window && window->contentView()) window->makeFirstResponder(window->contentView().get());
    const Setting& setting = settings_[index];
    const std::optional<double> value = numberIn(fields_[index]->stringValue());
    std::string refusal;
    // Both limits are allowed values: 60 is taken for the field of view, while 61 gives "Field of
    // view lies between 2 and 60 degrees."
    if (!value) refusal = std::string(setting.title) + " takes a number" + (*setting.unit ? " of " : "") + setting.unit + ".";
    else if (*value < setting.low || *value > setting.high)
        refusal = std::string(setting.title) + " lies between " + shortText(setting.low) + " and " +
                  withUnit(shortText(setting.high), setting.unit) + ".";
    // For an accepted value this is empty and wipes the last refusal.
    message_->setStringValue(refusal);
    message_->setNeedsDisplay();
    if (refusal.empty()) {
        const platform::PropertyList change =
            platform::PropertyList::dictionary({{setting.key, platform::PropertyList::real(*value)}});
        controller_.fillFromPropertyList(&change);
        controller_.forceRedraw();
        if (taken_) taken_();
        return;
    }
    // A refused value gives way to the controller's own again.
    fields_[index]->endEditing();
    // Has to follow endEditing(), since show() passes over a field being edited.
    show();
}
