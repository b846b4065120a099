// The preview image a windowed document stores with every save.
#include "app/Document/AmbrelDocument.h"
#include "app/Document/AmbrelDocumentCreateQuickLook.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"

// Draws the current graph into quickLook_, from which the two save methods later fetch the preview
// as data or as a file. None of them does anything for a command-line document or one with a
// delegate_.
void AmbrelDocument::handOverPreviewDrawing() {
    if (commandLine() || delegate_) return;
    DataDocumentDrawing* graph = currentGraph();
    auto* drawer = dynamic_cast<KRDrawingViewDelegate*>(graph);
    if (!drawer) return;
    auto [width, height] = graph->drawingViewSize();
    VQRect frame{0, 0, 0, 0};
    // An absent or empty drawing is not handed over, so quickLook_ is not told of a failed one.
    if (auto drawing = drawer->createGraphic({width, height}, 1, false, nullptr, nullptr, &frame); drawing && *drawing)
        quickLook_->newGraphic(*drawing);
}

std::optional<std::vector<uint8_t>> AmbrelDocument::previewDataForSave() {
    if (commandLine() || delegate_) return std::nullopt;
    return quickLook_->getQLData(saveIsAutosave_);
}

std::optional<std::string> AmbrelDocument::previewFileForSave() {
    if (commandLine() || delegate_) return std::nullopt;
    return quickLook_->getQLFile(saveIsAutosave_);
}
