/*
 * Keeps the floating graph panel in step with the full-screen layout, and connects the font panel
 * to the selected drawing commands. Each panel change ends in followGraphPanel, except the close
 * box, which hides the panel directly.
 */
#include "app/Programs/Desktop/KRDesktopScreen.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/UI/FontPanel.h"
#include "platform/UI/View.h"

namespace {

// The panel comes and goes with the layout's wish to show the graph.
void followGraphPanel(DataDocument& shown) {
    platform::Window* panel = shown.fullScreenGraphPanel();
    if (!panel) return;
    // Acts only on a difference between wish and state, so repeated calls do not raise a panel
    // that is already visible.
    const bool wanted = shown.inFullScreenMode() && shown.graphPanelVisible();
    if (wanted && !panel->isVisible()) panel->orderFront();
    else if (!wanted && panel->isVisible()) panel->orderOut();
}

std::vector<DataDrawingCommand*> fontTakers(AmbrelDocument& document) {
    std::vector<DataDrawingCommand*> takers;
    if (DataDocumentDrawing* graph = document.currentGraph())
        for (DataDrawingCommand* command : graph->selectedCommandsInListOrder())
            if (command->takesFontChanges()) takers.push_back(command);
    return takers;
}

}  // namespace

void KRDesktopScreen::toggleFullScreen(DataDocument& shown) {
    shown.togglePrepForFullscreen();
    shown.window()->toggleFullScreen();
    followGraphPanel(shown);
}

void KRDesktopScreen::followFullScreenLayout(DataDocument& shown) {
    if (!shown.inFullScreenMode()) return;
    platform::Window* panel = shown.fullScreenGraphPanel();
    // Taken before the layout moves the panel. If the frame changed, the panel is hidden below,
    // and followGraphPanel then finds it wanted but not visible and shows it again.
    const platform::GraphicsRect before = panel ? panel->frame() : platform::GraphicsRect{};
    shown.switchViewsToFullScreen();
    // A panel shown at the old place is shown again at the new one.
    if (panel && panel->isVisible() && !(panel->frame() == before)) panel->orderOut();
    followGraphPanel(shown);
}

bool KRDesktopScreen::graphPanelCloseRequested(DataDocument& shown, platform::Window& window) {
    if (shown.fullScreenGraphPanel() != &window) return false;
    // The document is told first, so that a later followGraphPanel has its wish to go by; the
    // panel is only hidden and can come back.
    shown.graphPanelClosed();
    window.orderOut();
    return true;
}

bool KRDesktopScreen::canShowFontPanel(AmbrelDocument& document) { return !fontTakers(document).empty(); }

void KRDesktopScreen::showFontPanel(AmbrelDocument& document) {
    std::vector<DataDrawingCommand*> takers = fontTakers(document);
    if (takers.empty()) return;
    platform::FontPanel& panel = platform::FontPanel::shared();
    KRFontInputController* font = takers.front()->fontController();
    // Without a font controller or a font of its own, the first command shows the user font at
    // size 12.
    panel.setPanelFont(font && font->userFont() ? font->userFont() : platform::GraphicsFont::userFont(12));
    // The graph is looked up again at each choice, as it may have changed or gone; only the family
    // name is passed to it.
    panel.setTarget(&document, [&document](const platform::GraphicsFont::Ptr& chosen) {
        if (DataDocumentDrawing* graph = document.currentGraph()) graph->changeFont(chosen->familyName());
    });
    panel.orderFront();
    // Leaves the panel no callback that refers to this document.
    panel.releaseTarget(&document);
}
