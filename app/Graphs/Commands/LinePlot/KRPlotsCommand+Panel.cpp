// The multi-column plot's settings panel "Plots Command" as a model: made
// on first use from a fresh twin whose views the command takes over — the
// controls of its settings, the colour-suggestion picker, the view list of
// the line rows and the two detail views for lines and markers — and the
// height the row list may take.
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/LinePlot/KRPlotRowSample.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRSectionHeader.h"
#include "app/Model/CommandBase/KRSettingGroups.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/ViewList/VQViewList.h"

void KRPlotsCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRPlotsCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->panelView_ = std::make_shared<platform::View>();
    twin->lineDetailView_ = std::make_shared<platform::View>();
    twin->pointDetailView_ = std::make_shared<platform::View>();
    twin->viewListForEntries_ = std::make_shared<VQViewList>();
    twin->panelPicker_ = KRColorSchemePicker::pickerWithDelegate(twin.get());
    twin->panelPicker_->setPresets(std::make_shared<platform::PopUpButton>());
    moveUIFrom(twin.get());
}

void KRPlotsCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    panelPicker_ = std::move(twin->panelPicker_);
    if (panelPicker_) panelPicker_->setController(this);
    viewListForEntries_ = std::move(twin->viewListForEntries_);
    lineDetailView_ = std::move(twin->lineDetailView_);
    pointDetailView_ = std::move(twin->pointDetailView_);
    panelView_ = std::move(twin->panelView_);
    if (viewListForEntries_) lineList().connectViewList(viewListForEntries_);
    movePanelSettingsFrom(*twin);
    currentSizeOfView_ = kRowHeight;
    markIconChanged();
    updateIcon();
    updateAllLineImages();
    updateFillColorVisibility();
    updatePointStyleVisibility();
    resetLinesInView();
    adjustView();
}

void KRPlotsCommand::disconnectUI() {
    // The gear menu keeps its own picker; the panel's goes with the panel.
    if (panelPicker_) panelPicker_->setController(nullptr);
    panelPicker_.reset();
    if (hasLineList()) lineList().disconnectViewList();
    for (const RowPtr& row : rows()) row->clearView();
    viewListForEntries_.reset();
    lineDetailView_.reset();
    pointDetailView_.reset();
    panelView_.reset();
    disconnectPanelSettings();
    DataDrawingCommand::disconnectUI();
}

void KRPlotsCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

void KRPlotsCommand::adjustView() {
    KRLineListOwner::adjustView();
    // The row list takes the height of its rows.
    const double wanted = kRowHeight * double(std::max<int64_t>(1, numberOfRows()));
    if (wanted != currentSizeOfView_) currentSizeOfView_ = wanted;
}

namespace {
// A row's line of that name: the first row's bare ("Values"), the others' numbered ("Values 2").
std::string rowLine(const char* key, size_t position) {
    return position == 0 ? std::string(key) : std::string(key) + " " + std::to_string(position + 1);
}
}  // namespace

std::vector<std::pair<std::string, KRInputController*>> KRPlotsCommand::rowSettingLines() const {
    std::vector<std::pair<std::string, KRInputController*>> lines;
    const std::vector<RowPtr> all = rows();
    // A row's marker colour only for a marker that takes a fill: its own, or the command's it follows.
    const bool commandFill = KRPointsMarkers::typeHasFill(pointType_->whichTagSelected());
    for (size_t i = 0; i < all.size(); ++i) {
        KRPlotSingleController& row = *all[i];
        lines.emplace_back(rowHeadingLine(i), &row);
        lines.emplace_back(rowLine("Values", i), &row.column());
        // Named apart from the command's own "Line Color" and "Point Type",
        // which every row follows unless it sets its own.
        lines.emplace_back(rowLine("Color", i), &row.lineColorController());
        lines.emplace_back(rowLine("Marker", i), &row.pointType());
        if (row.pointColorWanted(commandFill))
            lines.emplace_back(rowLine("Marker Color", i), &row.pointColorController());
        lines.emplace_back(rowLine("Legend", i), &row.legend());
        // Named apart from the command's "Mask", which leaves data out of every row.
        lines.emplace_back(rowLine("Row Mask", i), &row.mask());
    }
    return lines;
}

namespace {
// The heading's small buttons, side by side at the line's start.
constexpr double kSmallButtonWidth = 22;
constexpr double kSmallButtonHeight = 18;
constexpr double kSmallButtonGap = 4;
// Where the heading's buttons begin, after the row's name.
constexpr double kHeadingButtonsAt = 96;

std::shared_ptr<platform::Button> smallButton(KRPlotSingleController& row, const char* title, const char* action,
                                              const std::string& name, double x) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    button->setTarget(&row);
    button->setAction(action);
    button->setAccessibilityLabel(name);
    button->setFrame({x, 0, kSmallButtonWidth, kSmallButtonHeight});
    return button;
}
}  // namespace

std::shared_ptr<platform::View> KRPlotsCommand::settingControl(const std::string& name) {
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        if (name != rowHeadingLine(i)) continue;
        KRPlotSingleController& row = *all[i];
        // The card's heading: the row's triangle and name as a section's header, then its buttons.
        auto heading = std::make_shared<platform::View>();
        heading->setFrame({0, 0, rowCardWidth(), KRSectionHeaderHeight()});
        KRAddSectionHeader(*this, *heading, KRSection(name, {}), 0);
        if (!heading->subviews().empty()) {
            platform::View& title = *heading->subviews().back();
            title.setFrameSize(kHeadingButtonsAt - 4 - title.frame().x, title.height());
        }
        auto buttons = std::make_shared<platform::View>();
        // Minus takes this row away (never the only one), plus puts a new row after it.
        auto minus = smallButton(row, "\u2212", KRPlotSingleController::kRemoveLineAction, removeButtonName(i), 0);
        minus->setEnabled(row.minusButtonEnabled() && all.size() > 1);
        buttons->addSubview(minus);
        buttons->addSubview(smallButton(row, "+", KRPlotSingleController::kAddLineAction, addButtonName(i),
                                        kSmallButtonWidth + kSmallButtonGap));
        // Then the row's legend sample: its line and marker as drawn.
        const std::weak_ptr<KRPlotSingleController> drawn = all[i];
        auto sample = std::make_shared<KRPlotRowSample>([drawn] {
            const auto row = drawn.lock();
            return row ? row->image() : nullptr;
        });
        sample->setFrame({2 * (kSmallButtonWidth + kSmallButtonGap) + 4, 0, kSmallButtonHeight, kSmallButtonHeight});
        sample->setAccessibilityLabel(sampleName(i));
        row.showImageIn(sample);
        buttons->setFrame({kHeadingButtonsAt, (heading->height() - kSmallButtonHeight) / 2,
                           sample->frame().x + sample->width(), kSmallButtonHeight});
        buttons->addSubview(sample);
        heading->addSubview(buttons);
        return heading;
    }
    return KRDrawingCommand::settingControl(name);
}

void KRPlotsCommand::scrollRowLinesIntoSight(const KRPlotSingleController& row) {
    KRCommandView* view = rowView();
    const int64_t at = indexOfListLine(&row);
    if (!view || !view->viewToToggle() || at < 0) return;
    // The lines for the row there now.
    relayOutSettingLinesIfNeeded();
    // The row's card, from its heading down to its last line, grown by 2
    // points on every side.
    auto& shown = const_cast<KRPlotSingleController&>(row);
    if (!shown.viewExists()) return;
    const std::shared_ptr<platform::View> card = shown.containingListView();
    if (!card->superview()) return;
    card->scrollRectToVisible({-2, -2, card->width() + 4, card->height() + 4});
}

std::string KRPlotsCommand::settingGroupOf(const std::string& name) const {
    for (const auto& line : rowSettingLines())
        if (line.first == name) return KRSettingGroups::kData;
    return KRDrawingCommand::settingGroupOf(name);
}

std::shared_ptr<platform::View> KRPlotsCommand::settingsPanel() {
    containingView();
    return panelView();
}
