// "Save as Ambrel File..." of the graph's context menu: a copy of the
// embedded document saved where the user chooses, then opened in the
// application when one takes it.
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/View.h"
#include "platform/Workspace/Workspace.h"

void MBController::writeScript() {
    if (!data_) return;
    KRDrawingView* view = drawingView();
    std::shared_ptr<platform::Window> window = view ? view->window() : nullptr;
    if (!window) {
        errorMessage("writeScript: no window to use for the save panel");
        return;
    }
    if (window->isClosed()) {
        errorMessage("writeScript: window is not visible");
        return;
    }
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes({"ambrl"});
    // The controller may go before the user answers: the panel then writes nothing.
    std::weak_ptr<MBController> weak = weak_from_this();
    panel->beginSheetForWindow(window, [weak](platform::SavePanel& ended, int code) {
        if (auto self = weak.lock()) self->writePanelDidEnd(ended, code);
    });
}

void MBController::writePanelDidEnd(platform::SavePanel& panel, int returnCode) {
    if (returnCode != platform::SavePanel::kOK || !data_ || panel.filename().empty()) return;
    std::string why;
    if (!data_->writeToPathOfType(panel.filename(), "Ambrel Document", AmbrelDocument::SaveOperation::SaveTo, &why)) {
        errorMessage("writeScript: could not write \"" + panel.filename() + "\"" + (why.empty() ? "" : ": " + why));
        return;
    }
    platform::Workspace::openFileWithApplication(panel.filename(), "Ambrel");
}
