// The settings view of a data-store text column: the state line, the name
// and "Column Type" menus, and under them, only while the texts are read as
// dates, the part with the date settings.
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"

namespace {
const std::vector<std::string> kMainKeys{"Column Type"};
const std::vector<std::string> kDateKeys{
    "Date Type",     "Full Format Date", "Full Format Time", "Full Format ICU", "Fixed Year Date",
    "Fixed Year Time", "Fixed Year",     "Fixed Year ICU String", "Fixed Year for ICU", "No Date Time",
    "No Date Day",   "Time Since Unit",  "Time Since Day",   "Localization",    "Display Format",
    "ICU Output"};
std::vector<std::string> allKeys() {
    std::vector<std::string> all = kMainKeys;
    all.insert(all.end(), kDateKeys.begin(), kDateKeys.end());
    return all;
}
}  // namespace

std::shared_ptr<AmbrelColumn> KRDataColumnDataObjectString::templateForSettingsView() { return createEmptyFor(nullptr); }

void KRDataColumnDataObjectString::loadSettingsView() {
    // The date part is this kind's own, shown only while the texts are dates,
    // so the date column's view is not made.
    AmbrelColumn::loadSettingsView();
    std::shared_ptr<platform::TextField> top;
    settings_ = krdataobject::settingsView(*this, kMainKeys, &top);
    setTopTextField(top);
    heightWithoutDateDetails_ = settings_->height();
    dateDetails_ = krdataobject::settingsView(*this, kDateKeys, nullptr);
    setViewInsideToggleView(settings_);
    adjustView();
}

void KRDataColumnDataObjectString::adjustView() {
    if (settings_ && dateDetails_) {
        const bool wanted = columnType() == Date;
        if (wanted != showsDateDetails()) {
            const double width = settings_->width();
            if (wanted) {
                // The date part goes under the main lines, which move up.
                settings_->setFrameSize(width, heightWithoutDateDetails_ + dateDetails_->height());
                for (const auto& v : settings_->subviews()) {
                    platform::GraphicsRect f = v->frame();
                    v->setFrameOrigin({f.x, f.y + dateDetails_->height()});
                }
                dateDetails_->setFrameOrigin({0, 0});
                settings_->addSubview(dateDetails_);
            } else {
                dateDetails_->removeFromSuperview();
                for (const auto& v : settings_->subviews()) {
                    platform::GraphicsRect f = v->frame();
                    v->setFrameOrigin({f.x, f.y - dateDetails_->height()});
                }
                settings_->setFrameSize(width, heightWithoutDateDetails_);
            }
            setViewInsideToggleView(settings_);
        }
    }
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
    dateDetails_ = std::move(from->dateDetails_);
    heightWithoutDateDetails_ = from->heightWithoutDateDetails_;
    moveTopTextFrom(*from);
    KRDataObjectColumnBase::moveUIFrom(other);
    adjustView();
}

void KRDataColumnDataObjectString::disconnectUI() {
    krdataobject::disconnectSettingsUI(*this, allKeys());
    settings_.reset();
    dateDetails_.reset();
    KRDataObjectColumnBase::disconnectUI();
}
