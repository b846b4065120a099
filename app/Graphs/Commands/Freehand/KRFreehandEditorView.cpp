/*
 * Paints a white square with the editor's graphic on it and turns presses and keys into calls on
 * the command. A drag is followed by an event loop inside the press handler, which returns only
 * when the gesture has ended. The press, the moves and the release share one property list. With
 * no command set, the square stays white, and presses and keys go to the base view.
 */
#include "app/Graphs/Commands/Freehand/KRFreehandEditorView.h"

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using platform::Event;
using platform::EventType;
// The wait is bounded so that the drag loop checks the command pointer again even when no event
// arrives.
constexpr auto kEventWait = std::chrono::milliseconds(20);
}  // namespace

// The body reads the member because the parameter is empty after the move; the editor must not be
// null.
KRFreehandEditorView::KRFreehandEditorView(std::shared_ptr<MBGraphicView> editor) : editor_(std::move(editor)) {
    const KRSize size = editor_->frameSize();
    setFrameSize(size.width, size.height);
    editor_->setDrawsBorder(true);
}

void KRFreehandEditorView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    context.saveGState();
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds());
    context.restoreGState();
    if (command_) editor_->drawRect(context, VQRect{dirty.x, dirty.y, dirty.width, dirty.height});
}

void KRFreehandEditorView::mouseDown(const Event& event) {
    if (!command_) return platform::View::mouseDown(event);
    if (const std::shared_ptr<platform::Window> shown = window()) shown->makeFirstResponder(this);
    const auto at = [this](const Event& e) {
        const platform::GraphicsPoint p = convertPointFromView(e.locationInWindow, nullptr);
        return _Point2D{p.x, p.y};
    };
    // Opened before the press is handed on, because the press alone can already change the curve.
    KRUndoStreamScope stream(command_->document());
    platform::PropertyList data = platform::PropertyList::dictionary();
    data.set("Scale", platform::PropertyList::real(1));
    if (!command_->mouseDownAtExtraData(at(event), data)) return;
    setNeedsDisplay();
    try {
        bool first = true;
        for (;;) {
            const std::optional<Event> next = platform::EventTracking::nextEvent(kEventWait);
            // The settings may have been closed meanwhile (a key equivalent).
            if (!command_) return;
            if (!next) continue;
            // The release's own position is not used: the last drag event decides where the
            // gesture ends.
            if (next->type == EventType::LeftMouseUp) break;
            if (next->type != EventType::LeftMouseDragged) continue;
            command_->mouseMovedExtraData(at(*next), first, data);
            first = false;
            setNeedsDisplay();
        }
    } catch (const std::exception& e) {
        // An exception ends the following of the pointer, yet the release below still reaches the
        // command.
        VQMessageCenter::addMessageForException("Problem in dragging", e);
    }
    command_->mouseUpWithData(data);
    setNeedsDisplay();
}

void KRFreehandEditorView::keyDown(const Event& event) {
    using Key = platform::KeyCode;
    const uint16_t code = event.keyCode;
    // The command takes every key it is given, so other keys must be turned away here to reach the
    // base view.
    if (!command_ || (code != Key::kDelete && code != Key::kForwardDelete && code != Key::kLeftArrow &&
                      code != Key::kRightArrow))
        return platform::View::keyDown(event);
    KRUndoStreamScope stream(command_->document());
    command_->keyDown(code);
    setNeedsDisplay();
}

void KRFreehandEditorView::resignFocus() {
    if (command_) command_->setSelectedPoint(-1);
}
