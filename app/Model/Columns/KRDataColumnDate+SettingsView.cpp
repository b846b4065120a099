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

constexpr double kViewMargin = 6;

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
    setViewInsideToggleView(formatView_);
}

std::shared_ptr<platform::View> KRDataColumnDate::formatView() {
    if (!formatView_) {
        // Made on a column of its own, as the panel is, so that the new
        // controls (a new date picker holds no day) take this column's values.
        auto model = createEmptyFor(nullptr);
        model->makeFormatView();
        moveFormatUIFrom(*model);
        model->disconnectUI();
    }
    return formatView_;
}

std::shared_ptr<platform::View> KRDataColumnDate::formatControl(const std::string& key) const {
    const auto it = formatLines_.find(key);
    if (it == formatLines_.end() || it->second->subviews().empty()) return nullptr;
    // Each line is the setting's label and then its control.
    return it->second->subviews().back();
}

bool KRDataColumnDate::formatSettingShown(const std::string& key) const {
    const auto it = formatLines_.find(key);
    return it != formatLines_.end() && !it->second->isHidden();
}

void KRDataColumnDate::makeFormatView() {
    formatView_ = std::make_shared<platform::View>();
    formatLines_.clear();
    for (const std::string& key : allSettingKeys()) {
        auto line = krdataobject::settingsView(*this, {key}, nullptr);
        formatView_->setFrameSize(line->width(), formatView_->height());
        formatView_->addSubview(line);
        formatLines_[key] = std::move(line);
    }
    layOutFormatView();
}

void KRDataColumnDate::layOutFormatView() {
    if (!formatView_) return;
    const std::vector<std::string> shown = settingsShown();
    const double height = krdataobject::kLineHeight * double(shown.size()) + kViewMargin;
    formatView_->setFrameSize(formatView_->width(), height);
    // A line's own view is one line and a margin high; the lines stack from the top.
    double y = height;
    for (const std::string& key : allSettingKeys()) {
        const auto& line = formatLines_[key];
        const bool wanted = std::find(shown.begin(), shown.end(), key) != shown.end();
        line->setHidden(!wanted);
        if (!wanted) continue;
        y -= krdataobject::kLineHeight;
        line->setFrameOrigin({0, y - kViewMargin});
    }
    // In the panel, the toggle view takes the new height.
    if (toggleView() && formatView_->superview() == toggleView().get() && toggleView()->height() != height)
        setViewInsideToggleView(formatView_);
}

void KRDataColumnDate::moveFormatUIFrom(KRDataColumnDate& from) {
    krdataobject::moveSettingsUI(*this, from, allSettingKeys());
    formatView_ = std::move(from.formatView_);
    formatLines_ = std::move(from.formatLines_);
    from.formatLines_.clear();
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
    if (from->formatView_) moveFormatUIFrom(*from);
    AmbrelColumn::moveUIFrom(other);
    layOutFormatView();
}

void KRDataColumnDate::disconnectUI() {
    formatView_.reset();
    formatLines_.clear();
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
