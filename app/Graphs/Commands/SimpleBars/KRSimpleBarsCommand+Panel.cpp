// The simple bars command's settings panel "Bar Command" as a model: made on
// first use from a fresh twin whose views the command takes over — the
// controls of its settings, the two palette pickers (solid colours and
// gradient end colours), the view list of the bar rows, the between-bars and
// width-and-colour views, and the six "Pattern Type" pop-ups showing their
// patterns.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRPattern.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// The height of one bar row in the list when the panel is new.
constexpr double kFirstListHeight = 26;
// The pattern shown by a "Pattern Type" item: black lines on white.
constexpr VQRect kPatternIconRect{0, 0, 24, 14};
}  // namespace

void KRSimpleBarsCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->panelView_ = std::make_shared<platform::View>();
    twin->widthAndColorForLine_ = std::make_shared<platform::View>();
    twin->betweenBarsView_ = std::make_shared<platform::View>();
    twin->viewListForEntries_ = std::make_shared<VQViewList>();
    twin->colorSchemePicker_ = KRColorSchemePicker::pickerWithDelegate(twin.get());
    twin->colorSchemePicker_->setPresets(std::make_shared<platform::PopUpButton>());
    twin->gradientPicker_ = KRColorSchemePicker::pickerWithDelegate(twin.get());
    twin->gradientPicker_->setPresets(std::make_shared<platform::PopUpButton>());
    // The wells of the colours a row's sample stands for.
    for (const auto& colors : {std::vector(twin->solidColors_.begin(), twin->solidColors_.end()),
                               std::vector(twin->gradColors_.begin(), twin->gradColors_.end())})
        for (const auto& color : colors) color->connectColorWell(std::make_shared<KRColorWell>());
    moveUIFrom(twin.get());
}

void KRSimpleBarsCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    colorSchemePicker_ = std::move(twin->colorSchemePicker_);
    gradientPicker_ = std::move(twin->gradientPicker_);
    if (colorSchemePicker_) colorSchemePicker_->setController(this);
    if (gradientPicker_) gradientPicker_->setController(this);
    gradientColorSchemePicker_ = gradientPicker_.get();
    viewListForEntries_ = std::move(twin->viewListForEntries_);
    betweenBarsView_ = std::move(twin->betweenBarsView_);
    widthAndColorForLine_ = std::move(twin->widthAndColorForLine_);
    panelView_ = std::move(twin->panelView_);
    if (viewListForEntries_) lineList().connectViewList(viewListForEntries_);
    movePanelSettingsFrom(*twin);
    currentSizeOfView_ = kFirstListHeight;
    // Each "Pattern Type" item shows the pattern its tag stands for.
    for (const auto& type : pattTypes_)
        if (const std::shared_ptr<platform::PopUpButton>& popUp = type->popUpMenu())
            for (const auto& item : popUp->menu()->items())
                if (!item->isSeparator())
                    if (KRPattern::Ptr pattern = KRPattern::createPattern(VQColor::grey(1), VQColor::grey(0), 1, item->tag()))
                        item->setRepresentedObject(std::any(pattern->patternGraphicForRect(kPatternIconRect)));
    iconChangedFlag_ = true;
    updateIcon();
    updateAllLineImages();
    resetLinesInView();
    adjustView();
}

void KRSimpleBarsCommand::disconnectUI() {
    for (const auto& picker : {colorSchemePicker_, gradientPicker_})
        if (picker) picker->setController(nullptr);
    colorSchemePicker_.reset();
    gradientPicker_.reset();
    gradientColorSchemePicker_ = nullptr;
    if (hasLineList()) lineList().disconnectViewList();
    viewListForEntries_.reset();
    betweenBarsView_.reset();
    widthAndColorForLine_.reset();
    panelView_.reset();
    disconnectPanelSettings();
    // The row of the command list lets go of its controls too.
    DataDrawingCommand::disconnectUI();
}

void KRSimpleBarsCommand::doubleClickForTile(const KRSimpleBarsSingleController& row) {
    const int64_t i = indexOfListLine(&row);
    if (i < 0) return;
    KRColorSelectorController* color = nullptr;
    if (styleTag() == kSolid) color = solidColors_[static_cast<size_t>(i % kSolidColors)].get();
    else if (styleTag() == kGradient) color = gradColors_[static_cast<size_t>(i % kGradientColors)].get();
    if (!color) return;
    // The command's settings open with the colour's well taking the colour panel.
    setOpen(true);
    containingView();
    if (const std::shared_ptr<KRColorWell>& well = color->colorWell()) well->activate();
}

void KRSimpleBarsCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

std::vector<std::pair<std::string, KRInputController*>> KRSimpleBarsCommand::rowSettingLines() const {
    std::vector<std::pair<std::string, KRInputController*>> lines;
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        const KRSimpleBarsSingleController& row = *all[i];
        const std::string n = i == 0 ? std::string() : " " + std::to_string(i + 1);
        lines.emplace_back("Values" + n, &row.column());
        lines.emplace_back("Error Type" + n, &row.errorType());
        lines.emplace_back("Positive Error" + n, &row.positiveError());
        if (!row.symmetricErrors()) lines.emplace_back("Negative Error" + n, &row.negativeError());
        lines.emplace_back("Label" + n, &row.label());
        lines.emplace_back("Legend" + n, &row.legend());
    }
    return lines;
}

std::shared_ptr<platform::View> KRSimpleBarsCommand::settingsPanel() {
    containingView();
    return panelView();
}
