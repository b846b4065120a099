// The region's settings view "Region Command" as a model: made on first use
// from a fresh twin whose controls the command takes over, with the list
// that shows the mask rows (each row's own view comes from the row).
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRRowListLine.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// The list keeps this much room on either side of its rows.
constexpr double kListSideSpace = 2;
}  // namespace

void KRRegionCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRRegionCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->xRange_->setField(std::make_shared<platform::TextField>());
    twin->yRange_->setField(std::make_shared<platform::TextField>());
    KRGiveInputViews(twin->fill_->fillStyle());
    twin->panelView_ = std::make_shared<platform::View>();
    twin->viewListForEntries_ = std::make_shared<VQViewList>();
    moveUIFrom(twin.get());
}

void KRRegionCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    viewListForEntries_ = std::move(twin->viewListForEntries_);
    currentSizeOfView_ = 0;
    if (viewListForEntries_ && hasLineList()) {
        viewListForEntries_->setSpaceToTheLeft(kListSideSpace);
        viewListForEntries_->setSpaceToTheRight(kListSideSpace);
        // A new list shows no rows yet: the next layout counts them all.
        resetLinesInView();
        lineList().connectViewList(viewListForEntries_);
    }
    adjustView();
    iconChangedFlag_ = true;
}

void KRRegionCommand::disconnectUI() {
    if (hasLineList()) lineList().disconnectViewList();
    viewListForEntries_.reset();
    disconnectPanelSettings();
    // The fill lets go of its controls but not of its type's pop-up.
    fill_->fillStyle().disconnectUI();
    panelView_.reset();
    currentSizeOfView_ = 0;
}

void KRRegionCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRRegionCommand::adjustView() {
    KRLineListOwner::adjustView();
    for (const MaskPtr& row : masks()) row->showMinusButtonState();
    if (!hasLineList() || !lineList().viewListDefined()) return;
    lineList().forceViewReset();
    const VQViewList* list = lineList().viewListWithoutUpdate();
    const double height = list ? list->frame().height : 0;
    if (height == currentSizeOfView_) return;
    // The settings view grows with the list.
    if (panelView_)
        panelView_->setFrameSize(panelView_->frame().width, panelView_->frame().height + height - currentSizeOfView_);
    currentSizeOfView_ = height;
}

void KRRegionCommand::lineCountChanged(int64_t, int64_t) {
    // The page holding the rows' list lays its lines out around its new height.
    wholeLineChangedHeight();
}

double KRRegionCommand::rowsWidth() const { return KRRowListLine::rowWidth(viewListForEntries_.get()); }

std::optional<double> KRRegionCommand::wholeLineHeight(const std::string& name) const {
    if (name != kMaskRowsLine) return KRDrawingCommand::wholeLineHeight(name);
    auto* self = const_cast<KRRegionCommand*>(this);
    const std::shared_ptr<platform::View> list = self->buttonLineControl(KRPanelEntry(kMaskRowsLine));
    return list ? list->height() : 0.0;
}

std::shared_ptr<platform::View> KRRegionCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.name != kMaskRowsLine) return KRDrawingCommand::buttonLineControl(line);
    containingView();
    if (!hasLineList()) return nullptr;
    return KRRowListLine::fitted(*this, viewListForEntries_, lineList(), kMaskRowsLine, masks());
}

std::shared_ptr<platform::View> KRRegionCommand::settingsPanel() {
    containingView();
    return panelView();
}
