// The anchored image's crop and alignment editor shown in a sheet over the
// document's window: the editor's drawing in the sheet's crop view, its
// presses and drags handed to the editor, and one undo step on OK.
#include <algorithm>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/Event.h"
#include "platform/Undo/UndoManager.h"

using PL = platform::PropertyList;

namespace {
// The crop view's size: the image with a margin, within these limits.
constexpr double kLeastWidth = 360, kLeastHeight = 240, kMostWidth = 900, kMostHeight = 620, kMargin = 24;
constexpr const char* kRanges[] = {"Crop X", "Crop Y"};
constexpr const char* kAnchors[] = {"X Anchor", "Y Anchor"};

}  // namespace

void KRAnchoredImageCommand::cropImage() {
    KRDocumentLink* doc = document();
    if ((doc && doc->isReadOnly()) || cropSheetIsOpen() || graphicType() != kImage || !hasImageContent()) return;
    const _Point2D g = graphicSizeAfterRotation();
    if (g.x <= 0 || g.y <= 0) return;
    const double s = editorMagnification();
    const double w = std::clamp(g.x * s + kMargin, kLeastWidth, kMostWidth);
    const double h = std::clamp(g.y * s + kMargin, kLeastHeight, kMostHeight);
    if (cropEditor_) editorSizeBeforeSheet_ = cropEditor_->scrollSize;
    attachCropEditor(w, h);
    cropSheetView_ = std::make_unique<KRDrawingView>(KRSize{w, h});
    cropAtStart_.clear();
    for (const char* key : kRanges) cropAtStart_.emplace_back(key, range(key).currentString());
    for (const char* key : kAnchors) cropAtStart_.emplace_back(key, number(key).stringValue());
    cropSheet_ = std::make_unique<KRImageCropSheet>(*this, "Crop and Alignment", w, h);
    std::shared_ptr<platform::Window> parent = doc ? doc->window() : nullptr;
    if (!parent && imageWell_) parent = imageWell_->window();
    cropSheet_->begin(parent);
}

KRDrawingView* KRAnchoredImageCommand::cropSheetDrawing() {
    if (!cropSheetView_) return nullptr;
    const KRSize frame = cropSheetView_->frameSize();
    if (!cropEditor_ || cropEditor_->scrollSize.x != frame.width || cropEditor_->scrollSize.y != frame.height)
        attachCropEditor(frame.width, frame.height);
    else if (cropEditor_->outOfDate || editorRebuildPending_)
        updateDrawingView();
    cropSheetView_->setGraphic(cropEditor_->drawing);
    return cropSheetView_.get();
}

bool KRAnchoredImageCommand::cropSheetMouseDown(_Point2D point, const platform::Event& event, PL& extra) {
    if (!editorMouseDownAt(point, extra)) return false;
    if (event.has(platform::ModifierFlags::kShift)) extra.set("Shift Key", PL::string(""));
    return true;
}

void KRAnchoredImageCommand::cropSheetMouseDragged(_Point2D point, bool, PL& extra) {
    // No undo step while the sheet is open: OK records one for everything.
    editorDragStep(point, false, extra);
    updateDrawingView();
}

void KRAnchoredImageCommand::cropSheetMouseUp(PL& extra) {
    const PL* dragging = extra.get("Dragging");
    const bool click = dragging && dragging->isString() && dragging->asString() == "Outside" && !extra.contains("Was Dragged");
    KRDrawingCommand::mouseUpWithData(extra);
    // A click outside the crop removes it, here too without an undo step of its own.
    if (click)
        for (const char* key : kRanges)
            if (cropIsSet(key)) range(key).setRangeStringRecordUndo("-∞,∞", false);
    updateDrawingView();
}

void KRAnchoredImageCommand::cropSheetAccepted() {
    if (!cropSheetIsOpen()) return;
    std::vector<std::pair<std::string, std::string>> changed;
    for (const auto& [key, start] : cropAtStart_) {
        const bool isRange = key == kRanges[0] || key == kRanges[1];
        const std::string now = isRange ? range(key).currentString() : number(key).stringValue();
        if (now != start) changed.emplace_back(key, now);
    }
    endCropSheet();
    if (changed.empty()) return;
    // The start values put back unseen, then the new ones set with undo, in one step.
    startingAnUndoStream();
    for (const auto& [key, now] : changed) {
        const std::string& start =
            std::find_if(cropAtStart_.begin(), cropAtStart_.end(), [&](const auto& e) { return e.first == key; })->second;
        const bool isRange = key == kRanges[0] || key == kRanges[1];
        if (isRange) {
            range(key).setRangeStringRecordUndo(start, false);
            range(key).setRangeStringRecordUndo(now, true);
        } else {
            number(key).setNumberStringRecordUndo(start, false);
            number(key).setNumberStringRecordUndo(now, true);
        }
    }
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Crop Image");
    endingAnUndoStream();
}

void KRAnchoredImageCommand::cropSheetCancelled() {
    if (!cropSheetIsOpen()) return;
    for (const auto& [key, start] : cropAtStart_) {
        const bool isRange = key == kRanges[0] || key == kRanges[1];
        if (isRange && range(key).currentString() != start) range(key).setRangeStringRecordUndo(start, false);
        if (!isRange && number(key).stringValue() != start) number(key).setNumberStringRecordUndo(start, false);
    }
    endCropSheet();
}

void KRAnchoredImageCommand::endCropSheet() {
    if (cropSheet_) cropSheet_->end();
    cropSheetView_.reset();
    // The settings view's editor takes its own size again.
    if (editorSizeBeforeSheet_ && panelExists()) attachCropEditor(editorSizeBeforeSheet_->x, editorSizeBeforeSheet_->y);
    else if (!panelExists()) cropEditor_.reset();
    editorSizeBeforeSheet_.reset();
}
