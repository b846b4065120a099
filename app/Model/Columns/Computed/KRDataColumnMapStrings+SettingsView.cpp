// The settings of a mapped column in its panel: the column it maps, the
// method and, by the method, the kind of keys and values with the table,
// the key and value columns, or the intervals. The table's lines grow the
// panel as rows are added.
#include "app/Model/CommandBase/KRMappingControls.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "platform/UI/TextField.h"

namespace {
constexpr double kWidth = 240, kLabelWidth = 80, kLine = 24, kMargin = 4;
}  // namespace

void KRDataColumnMapStrings::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    showSettings();
}

std::vector<std::string> KRDataColumnMapStrings::shownSettingNames() const {
    switch (method()) {
        case kColumns: return {"Column", "Mapping Method", "Mapping Type", "Key Column", "Value Column"};
        case kIntervals: return {"Column", "Mapping Method"};
        default: return {"Column", "Mapping Method", "Mapping Type"};
    }
}

void KRDataColumnMapStrings::showSettings() {
    // The tables' controls are made again for the method shown now.
    table_->disconnectUI();
    intervals_->disconnectUI();
    settingsLines_.clear();
    settingsView_ = std::make_shared<platform::View>();
    settingsView_->setFrameSize(kWidth, 0);
    for (const std::string& name : shownSettingNames()) {
        std::shared_ptr<platform::View> control = KRSettingControls::controlFor(objectWithName(name));
        if (!control) continue;
        auto label = platform::TextField::labelWithString(name == "Mapping Method" ? "Method"
                                                          : name == "Mapping Type" ? "Keys, Values"
                                                                                   : name);
        control->setAccessibilityLabel(name);
        settingsView_->addSubview(label);
        settingsView_->addSubview(control);
        settingsLines_.emplace_back(label, control);
    }
    settingsTable_.reset();
    if (method() == kTable) settingsTable_ = KRMappingControls::stringTableControl(*table_);
    else if (method() == kIntervals) settingsTable_ = KRMappingControls::intervalTableControl(*intervals_);
    if (settingsTable_) {
        settingsTable_->setAccessibilityLabel(method() == kTable ? "Table" : "Interval Map");
        settingsTable_->setHeightChanged([this] { placeSettings(); });
        settingsView_->addSubview(settingsTable_);
    }
    placeSettings();
}

void KRDataColumnMapStrings::placeSettings() {
    if (!settingsView_) return;
    const double table = settingsTable_ ? settingsTable_->height() + kMargin : 0;
    const double height = double(settingsLines_.size()) * kLine + table + kMargin;
    settingsView_->setFrameSize(kWidth, height);
    double y = height;
    for (const auto& [label, control] : settingsLines_) {
        y -= kLine;
        label->setFrame({kMargin, y + 3, kLabelWidth - 4, kLine - 6});
        control->setFrame({kMargin + kLabelWidth, y + 2, kWidth - 2 * kMargin - kLabelWidth, kLine - 4});
    }
    if (settingsTable_) settingsTable_->setFrameOrigin({kMargin, kMargin});
    setViewInsideToggleView(settingsView_);
}

void KRDataColumnMapStrings::settingsChanged(KRDependencyBase* supplier) {
    // An edit of a table or of how it maps shows in the column's rows.
    if (supplier && (supplier == table_.get() || supplier == intervals_.get() || supplier == method_.get() ||
                     supplier == type_.get()))
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    if (!settingsView_) return;
    // Another method shows other settings; lines added to the intervals grow the panel.
    if (supplier == method_.get()) showSettings();
    else if (supplier == intervals_.get() && settingsTable_) settingsTable_->layOut();
}

void KRDataColumnMapStrings::disconnectUI() {
    const std::vector<KRInputController*> inputs{table_.get(),  intervals_.get(),  method_.get(),    type_.get(),
                                                 column_.get(), keyColumn_.get(), valueColumn_.get()};
    for (KRInputController* input : inputs)
        if (input) input->disconnectUI();
    settingsLines_.clear();
    settingsTable_.reset();
    settingsView_.reset();
    KRComputedColumnBase::disconnectUI();
}
