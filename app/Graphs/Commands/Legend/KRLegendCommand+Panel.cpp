// The automatic legend's settings view "Legend Command" as a model (made on
// first use from a fresh twin whose controls the legend takes over), and
// its item in the graph's context menu.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/View.h"

// The row of an automatic legend shows this panel while open (a legend
// built by hand has its own).
std::shared_ptr<platform::View> KRLegendCommand::settingsPanel() {
    if (!choosesEntries()) return nullptr;
    containingView();
    return legendPanelView();
}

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
    movePanelSettingsFrom(*twin);
    legendPanel_ = std::move(twin->legendPanel_);
}

void KRLegendCommand::disconnectUI() {
    disconnectPanelSettings();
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
