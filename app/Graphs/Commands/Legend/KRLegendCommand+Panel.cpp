// The automatic legend's settings view "Legend Command" as a model (made on
// first use from a fresh twin whose controls the legend takes over), and
// its item in the graph's context menu.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/View.h"

namespace {
// The row of an automatic legend shows this panel while open (a legend
// built by hand has its own).
[[maybe_unused]] const bool kKRLegendCommandPanelInRow = KRKindSettingsPanels::add(
    [](DataDrawingCommand& command) -> std::shared_ptr<platform::View> {
        auto* legend = dynamic_cast<KRLegendCommand*>(&command);
        if (!legend || !legend->choosesEntries()) return nullptr;
        legend->containingView();
        return legend->legendPanelView();
    });
}  // namespace

void KRLegendCommand::containingView() {
    if (legendPanel_) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRLegendCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->legendPanel_ = std::make_shared<platform::View>();
    moveUIFrom(twin.get());
}

void KRLegendCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    KRMoveInputViews(*this, *twin);
    legendPanel_ = std::move(twin->legendPanel_);
}

void KRLegendCommand::disconnectUI() {
    KRDisconnectInputViews(*this);
    legendPanel_.reset();
    // The row of the command list lets go of its controls too.
    DataDrawingCommand::disconnectUI();
}

void KRLegendCommand::clearView() {
    if (legendPanel_ || viewExists()) disconnectUI();
}

bool KRLegendCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    if (!lastInfo()) return false;
    platform::PropertyList record;
    if (!respondToMouseDownAt(point, record)) return false;
    KRMenuInputController* font = fontStyle_->fontStyle();
    if (!font) return false;
    font->addToContextMenuWithTitle(menu, "Legend Font");
    return true;
}
