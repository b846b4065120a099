// Clicks on an anchored image that shows another graph: with the click
// action on and "Redirect Click" set, a press is handed to the shown graph
// at its own point, and the pointer is followed there until the release,
// so the graph can be clicked and dragged as if it were shown by itself.
#include <chrono>
#include <cmath>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Shared/KRClickOptionRows.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Foundation/Views/KRDragTarget.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGeometry.h"

using PL = platform::PropertyList;

namespace {

// A press becomes a drag once the pointer has moved this far (|dx| + |dy|,
// window points), as in the graph view itself.
constexpr double kClickSlack = 2;
constexpr auto kClickEventWait = std::chrono::milliseconds(20);

_Point2D recordPoint(const PL& data, const char* key) {
    const PL* text = data.get(key);
    if (!text || !text->isString()) return {0, 0};
    return VQDrawingPointFromText(text->asString()).value_or(_Point2D{0, 0});
}

double recordScale(const PL& data) {
    const PL* v = data.get("Scale");
    const double s = v && v->isNumber() ? v->asReal() : 1;
    return std::isfinite(s) && s > 0 ? s : 1;
}

}  // namespace

bool KRAnchoredImageCommand::clickOptionIsActive() const { return button("Redirect Click").selected(); }

void KRAnchoredImageCommand::loadViewForClickOptions() {
    if (clickOptionsView_) disconnectViewForClickOptions();
    // The "Anchored Image - Clicks" view: one box, tag 100.
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(220, 44);
    auto redirect = KRClickOptionBox("Send clicks to the graph", 100, {10, 12, 200, 20});
    view->addSubview(redirect);
    button("Redirect Click").connectButton(redirect);
    clickOptionsView_ = std::move(view);
}

void KRAnchoredImageCommand::disconnectViewForClickOptions() {
    if (!clickOptionsView_) return;
    button("Redirect Click").disconnectUI();
    clickOptionsView_.reset();
}

void KRAnchoredImageCommand::sendClickToGraph(_Point2D point, PL& data) {
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(selectedGraph());
    const InfoPtr& info = lastInfo();
    if (!graph || !info) return;
    const VQRect placed = positionOfGraphicFor(*info);
    double s = theImageScale();
    if (!std::isfinite(s) || s <= 0) s = 1;
    const _Point2D inGraph{(point.x - placed.x) / s, (point.y - placed.y) / s};

    // The press as the window saw it: drawing point → view → window.
    const double scale = recordScale(data);
    const _Point2D shift = recordPoint(data, "Shift View By"), origin = recordPoint(data, "View Origin");
    const platform::GraphicsPoint pressed{point.x * scale + shift.x + origin.x, point.y * scale + shift.y + origin.y};
    const platform::Event down = platform::Event::mouse(platform::EventType::LeftMouseDown, pressed);
    KRDragTarget* follower = graph->mouseDownAtEvent(inGraph, down, data);
    if (!follower || data.contains("Handled click")) return;

    follower->startingADrag();
    KRDragDocument* bracketed = follower->dragDocument();
    if (!bracketed) bracketed = document();
    platform::Event up = platform::Event::mouse(platform::EventType::LeftMouseUp, pressed);
    bool first = true;
    for (;;) {
        const std::optional<platform::Event> next = platform::EventTracking::nextEvent(kClickEventWait);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) {
            up = *next;
            break;
        }
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        const platform::GraphicsPoint w = next->locationInWindow;
        if (first && std::fabs(w.x - pressed.x) + std::fabs(w.y - pressed.y) <= kClickSlack) continue;
        // Window → view → this graph's drawing → the shown graph's drawing.
        const _Point2D drawing{(w.x - origin.x - shift.x) / scale, (w.y - origin.y - shift.y) / scale};
        const _Point2D step{(drawing.x - placed.x) / s, (drawing.y - placed.y) / s};
        {
            KRDragStepBracket bracket(bracketed, first);
            follower->mouseMovedFirstEvent(step, first, data);
        }
        graph->mouseMoved(*next);
        first = false;
    }
    follower->mouseUpWithData(data);
    if (first && dynamic_cast<KRDragTarget*>(graph) == follower) graph->mouseClickedAt(inGraph, up, data);
    data.set("Handled click", PL::string("YES"));
}
