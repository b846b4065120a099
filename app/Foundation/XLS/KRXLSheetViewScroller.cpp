/*
 * Hands presses anywhere in the scroll view to the first sheet view inside its first clip view,
 * and reports an error when either is not found.
 */
#include "app/Foundation/XLS/KRXLSheetViewScroller.h"

#include "app/Foundation/XLS/KRXLSheetView.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRXLSheetViewScroller::mouseDown(const platform::Event& event) {
    platform::ClipView* clip = nullptr;
    for (const auto& view : subviews())
        if ((clip = dynamic_cast<platform::ClipView*>(view.get()))) break;
    if (!clip) {
        VQMessageCenter::seriousErrorMessage("Expected a clip view");
        return;
    }
    for (const auto& view : clip->subviews()) {
        if (auto* sheet = dynamic_cast<KRXLSheetView*>(view.get())) {
            // The event goes on unchanged, since the sheet view converts the window location to
            // its own coordinates.
            sheet->mouseDown(event);
            return;
        }
    }
    VQMessageCenter::seriousErrorMessage("Expected a sheet");
}

void KRXLSheetViewScroller::rightMouseDown(const platform::Event& event) {
    if (event.type == platform::EventType::LeftMouseDown) return mouseDown(event);
    platform::ScrollView::rightMouseDown(event);
}
