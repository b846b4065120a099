// The date column's settings view: one labelled line per setting, of which
// only those that the chosen "Date Type" reads are shown, the display
// settings under them. The lines follow every change of the type, the time
// zone menu and the display format. A pattern with a "Y" in it gets a
// floating note, since the week-based year is rarely what is meant.
#include <algorithm>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Every setting, in the order of the view.
const std::vector<std::string>& allSettingKeys() {
    static const std::vector<std::string> keys{
        "Date Type",       "Full Format Date", "Full Format Time",      "Full Format ICU",
        "Full Format ICU Time Zone", "Full Format ICU Time Zone Value", "Fixed Year Date", "Fixed Year Time",
        "Fixed Year",      "Fixed Year ICU String", "Fixed Year for ICU", "No Date Time",
        "No Date Day",     "Time Since Unit",  "Time Since Day",        "Localization",
        "Display Format",  "ICU Output"};
    return keys;
}

// The settings each Date Type reads, below the type itself.
std::vector<std::string> settingsOfType(int32_t dateType, int32_t timeZone) {
    switch (dateType) {
        case 1: return {"Full Format Date", "Full Format Time"};
        case 2:
            if (timeZone == 100) return {"Full Format ICU", "Full Format ICU Time Zone", "Full Format ICU Time Zone Value"};
            return {"Full Format ICU", "Full Format ICU Time Zone"};
        case 3: return {"Fixed Year Date", "Fixed Year Time", "Fixed Year"};
        case 4: return {"Fixed Year ICU String", "Fixed Year for ICU"};
        case 5: return {"No Date Time", "No Date Day"};
        case 6: return {"Time Since Unit", "Time Since Day"};
        default: return {};
    }
}

}  // namespace

std::vector<std::string> KRDataColumnDate::settingsShownFor(int32_t dateType, int32_t timeZone, int32_t display) {
    std::vector<std::string> shown{"Date Type"};
    for (auto& key : settingsOfType(dateType, timeZone)) shown.push_back(std::move(key));
    // The locale reads month and day names (types 1 to 5) and writes the displayed dates.
    if ((dateType >= 1 && dateType <= 5) || display != 1) shown.push_back("Localization");
    shown.push_back("Display Format");
    if (display == 40) shown.push_back("ICU Output");
    return shown;
}

std::vector<std::string> KRDataColumnDate::settingsShown() const {
    return settingsShownFor(menu("Date Type")->whichTagSelected(), menu("Full Format ICU Time Zone")->whichTagSelected(),
                            menu("Display Format")->whichTagSelected());
}

std::shared_ptr<AmbrelColumn> KRDataColumnDate::templateForSettingsView() { return createEmptyFor(nullptr); }

void KRDataColumnDate::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    makeFormatView();
    setViewInsideToggleView(formatLines_.view());
}

std::shared_ptr<platform::View> KRDataColumnDate::formatView() {
    if (!formatLines_.view()) {
        // Made on a column of its own, as the panel is, so that the new
        // controls (a new date picker holds no day) take this column's values.
        auto model = createEmptyFor(nullptr);
        model->makeFormatView();
        moveFormatUIFrom(*model);
        model->disconnectUI();
    }
    return formatLines_.view();
}

std::shared_ptr<platform::View> KRDataColumnDate::formatControl(const std::string& key) const {
    return formatLines_.control(key);
}

bool KRDataColumnDate::formatSettingShown(const std::string& key) const { return formatLines_.shows(key); }

void KRDataColumnDate::makeFormatView() {
    formatLines_ = {};
    formatLines_.addSettings(*this, allSettingKeys());
    layOutFormatView();
}

void KRDataColumnDate::layOutFormatView() { krdataobject::showLines(*this, formatLines_, settingsShown()); }

void KRDataColumnDate::moveFormatUIFrom(KRDataColumnDate& from) {
    krdataobject::moveSettingsUI(*this, from, allSettingKeys());
    formatLines_ = std::move(from.formatLines_);
    from.formatLines_ = {};
    layOutFormatView();
}

void KRDataColumnDate::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnDate*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    // Kinds built on the date column keep views of their own.
    if (from->formatViewExists()) moveFormatUIFrom(*from);
    AmbrelColumn::moveUIFrom(other);
    layOutFormatView();
}

void KRDataColumnDate::disconnectUI() {
    formatLines_ = {};
    AmbrelColumn::disconnectUI();
}

bool KRDataColumnDate::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ValidateField || AmbrelColumn::answers(question);
}

void KRDataColumnDate::validateFieldForInput(platform::TextField& field, KRInputController& input) {
    auto* pattern = dynamic_cast<KRTextInputController*>(&input);
    const bool checked = pattern && (pattern == text("Full Format ICU") || pattern == text("ICU Output"));
    // The pattern is used as typed; the note only points at the likely slip.
    if (checked && pattern->stringValue().find('Y') != std::string::npos)
        KRFloatingAlert::createAlertWithStringForView(KRLabelFormatter::kYWarning, &field);
    else
        KRFloatingAlert::removeAlert();
}
