// The style sheet's own lines: a dash definition's field with its preview
// beside it, the steppers of the widths and the marker size, and the pop-up
// of the colour presets on the colours' page.
#include <memory>
#include <string>
#include <utility>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/CommandBase/KRStyleColorPresets.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/Undo/UndoManager.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"

namespace {

// The pop-up of the presets: its first item says what it offers, the
// others picture one preset each; a choice is applied and the pop-up says
// what it offers again.
class PresetPopUp : public platform::PopUpButton, public platform::ControlTarget {
public:
    // Each preset's item carries its index in the list as its tag, and the title item carries -1.
    // This lets performAction tell a preset from the title and hand the tag straight to
    // pickedEntry.
    explicit PresetPopUp(KRStyleSettings& style) : style_(style) {
        addItemWithTitle("Presets", -1);
        const auto& presets = KRStyleColorPresets::list();
        for (size_t i = 0; i < presets.size(); ++i) {
            auto item = platform::MenuItem::create("", static_cast<int>(i));
            item->setImageName(KRStyleColorPresets::pictureName(i));
            item->setToolTip(presets[i].toolTip);
            menu()->addItem(item);
        }
        selectItemAtIndex(0);
        setTarget(this);
        setAction("pickedEntry:");
        setAccessibilityLabel(KRStyleSettings::kColorPresetsLine);
    }
    // The pop-up is its own target, so the link is cleared before its parts are destroyed.
    ~PresetPopUp() override { setTarget(nullptr); }
    void performAction(const std::string&, platform::ActionSender&) override {
        // The tag has to be read before the title is selected again, since afterwards the selected
        // tag would be the title's -1 and no preset would be applied.
        const int tag = selectedTag();
        selectItemAtIndex(0);
        if (tag >= 0) style_.pickedEntry(tag);
    }

private:
    KRStyleSettings& style_;
};

}  // namespace

// Steps are given as lowest, highest and step size: a width of 1 goes up to 1.25 and stops at 10.
// Names are compared exactly, and one not listed here gets no steps.
std::optional<DataDrawingCommand::StepperSteps> KRStyleSettings::stepperStepsFor(const std::string& name) const {
    for (const auto* width : {"Line Width", "Grid Width", "Minor Grid Width", "Axis Line Color"})
        if (name == width) return StepperSteps{0, 10, 0.25};
    if (name == "Marker Size") return StepperSteps{2, 40, 1};
    return std::nullopt;
}

// The inherited control is made first and returned unchanged unless the name is one of the four
// dash definitions. When there is none, the method ends before a preview is made for it.
std::shared_ptr<platform::View> KRStyleSettings::settingControl(const std::string& name) {
    std::shared_ptr<platform::View> control = DataDrawingCommand::settingControl(name);
    if (!control) return control;
    for (int n = 1; n <= 4; ++n)
        if (name == "Line " + std::to_string(n))
            return KRSettingControls::withViewAtRight(control, dashPreviews_.shownPreview(n), KRStyleDashPreviews::kWidth);
    return control;
}

std::shared_ptr<platform::View> KRStyleSettings::buttonLineControl(const KRPanelEntry& line) {
    if (line.name != kColorPresetsLine) return DataDrawingCommand::buttonLineControl(line);
    auto popUp = std::make_shared<PresetPopUp>(*this);
    // Wide enough for a picture of 17 swatches, 222 points, with 39 points left for the rest of
    // the button: 13 * 17 + 40 = 261.
    popUp->setFrameSize(KRStyleColorPresets::kSwatchWidth * 17 + 40, 20);
    return popUp;
}

// Applies a preset's colours to the numbered colour settings and tells whether it did. An index
// off the list or a read-only document changes nothing; a sheet without a document is still
// allowed.
bool KRStyleSettings::pickedEntry(size_t preset) {
    const auto& presets = KRStyleColorPresets::list();
    KRDocumentLink* doc = document();
    if (preset >= presets.size() || (doc && doc->isReadOnly())) return false;
    // The colour changes up to endingAnUndoStream belong to one undo step, so a single undo takes
    // back the whole preset. An early return between the two calls would leave the stream open.
    startingAnUndoStream();
    // Positions that set no numbered colour are passed over, as is a number without a setting. The
    // colour at position 9, for example, goes to "Color 8".
    for (const auto& [position, color] : presets[preset].colors)
        if (std::optional<int> n = KRStyleColorPresets::colorNumberForPosition(position))
            if (KRColorSelectorController* setting = colorNumber(*n)) setting->setColorRecordUndo(color, true);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Color Preset");
    endingAnUndoStream();
    return true;
}
