// The settings view of a data-store text column: the state line, the name
// and "Column Type" menus, a red line while some texts do not read, and,
// only while the texts are read as dates, the lines of the date settings
// that the chosen "Date Type" reads, as the date column shows them.
#include <algorithm>

#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {
constexpr const char* kUnreadLine = "Unread";
const std::vector<std::string> kMainKeys{"Column Name", "Column Type"};
const std::vector<std::string> kDateKeys{
    "Date Type",     "Full Format Date", "Full Format Time", "Full Format ICU", "Fixed Year Date",
    "Fixed Year Time", "Fixed Year",     "Fixed Year ICU String", "Fixed Year for ICU", "No Date Time",
    "No Date Day",   "Time Since Unit",  "Time Since Day",   "Localization",    "Display Format",
    "ICU Output"};
std::vector<std::string> allKeys() {
    std::vector<std::string> all{"Column Type"};
    all.insert(all.end(), kDateKeys.begin(), kDateKeys.end());
    return all;
}
}  // namespace

std::shared_ptr<AmbrelColumn> KRDataColumnDataObjectString::templateForSettingsView() { return createEmptyFor(nullptr); }

void KRDataColumnDataObjectString::loadSettingsView() {
    // The date part is this kind's own, shown only while the texts are dates,
    // so the date column's view is not made.
    AmbrelColumn::loadSettingsView();
    settings_ = {};
    std::shared_ptr<platform::TextField> top = settings_.addTextLine(krdataobject::kStateLine);
    settings_.addSettings(*this, kMainKeys);
    unreadLine_ = settings_.addTextLine(kUnreadLine);
    unreadLine_->setTextColor(platform::TextColor::systemRed());
    settings_.addSettings(*this, kDateKeys);
    setTopTextField(top);
    adjustView();
    setViewInsideToggleView(settings_.view());
}

void KRDataColumnDataObjectString::layOutSettings() {
    if (!settings_.view()) return;
    std::vector<std::string> shown;
    if (textOnTop()) shown.emplace_back(krdataobject::kStateLine);
    shown.insert(shown.end(), kMainKeys.begin(), kMainKeys.end());
    const std::optional<std::string> unread = unreadSummary();
    if (unreadLine_) unreadLine_->setStringValue(unread.value_or(std::string()));
    if (unread) shown.emplace_back(kUnreadLine);
    if (columnType() == Date)
        // Dates are read in GMT: the date column's time zone lines are not this column's.
        for (std::string& key : settingsShownFor(menu("Date Type")->whichTagSelected(), 1,
                                                 menu("Display Format")->whichTagSelected()))
            if (key.find("Time Zone") == std::string::npos) shown.push_back(std::move(key));
    krdataobject::showLines(*this, settings_, shown);
}

void KRDataColumnDataObjectString::adjustView() {
    layOutSettings();
    // The kind's icon follows what the texts are read as, where the row has
    // room for it: its place is the disclosure triangle's, which opens the
    // settings, and stays in sight.
    if (imageView() && !disclosureButton()) {
        setImage(nullptr);
        setImage(imageForColumn());
    }
}

void KRDataColumnDataObjectString::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnDataObjectString*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    krdataobject::moveSettingsUI(*this, *from, allKeys());
    settings_ = std::move(from->settings_);
    from->settings_ = {};
    unreadLine_ = std::move(from->unreadLine_);
    moveTopTextFrom(*from);
    KRDataObjectColumnBase::moveUIFrom(other);
    adjustView();
}

void KRDataColumnDataObjectString::disconnectUI() {
    krdataobject::disconnectSettingsUI(*this, allKeys());
    settings_ = {};
    unreadLine_.reset();
    KRDataObjectColumnBase::disconnectUI();
}
