// The graph as the delegate of its view's input: a press goes to the command
// under it or starts a crop, and the drag steps reach whichever took it.
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"

void DataDocumentDrawingGraph::setDrawView(KRDrawingView* view) {
    if (drawView_ && drawView_ != view) drawView_->removeGoneHandler(this);
    drawView_ = view;
    if (!drawView_) return;
    // A view that goes before the graph leaves no pointer behind.
    drawView_->setGoneHandler(this, [this] { drawView_ = nullptr; });
    drawView_->addTrackingAreaToView();
}

KRDragDocument* DataDocumentDrawingGraph::dragDocument() { return document(); }

bool DataDocumentDrawingGraph::handleDoubleClickAt(_Point2D point, double scale, const platform::Event&) {
    return handleDoubleClickAtScale(point, scale);
}

KRDragTarget* DataDocumentDrawingGraph::mouseDownAtEvent(_Point2D point, const platform::Event& event,
                                                         platform::PropertyList& dragRecord) {
    const platform::PropertyList* scale = dragRecord.isDictionary() ? dragRecord.get("Scale") : nullptr;
    if (embeddingTakesPressAt(point, event, scale ? scale->asReal() : 1.0)) return nullptr;
    const PressTaker taker = mouseDownAt(point, dragRecord);
    commandDrag_.command = taker.command;
    if (taker.command) return &commandDrag_;
    return taker.graph ? this : nullptr;
}

std::optional<std::shared_ptr<platform::Menu>> DataDocumentDrawingGraph::menuForEvent(const platform::Event& event,
                                                                                      KRDrawingView& view) {
    return menuForViewPoint(view.convertPointFromWindow({event.locationInWindow.x, event.locationInWindow.y}));
}

platform::Cursor DataDocumentDrawingGraph::cursorWhileDragging(const KRDragTarget& target) const {
    if (&target == this) return platform::Cursor::Crosshair;
    const DataDrawingCommand* command = &target == &commandDrag_ ? commandDrag_.command : nullptr;
    for (bool x : {true, false}) {
        const int64_t n = x ? numberOfXAxisControllers() : numberOfYAxisControllers();
        for (int64_t k = 0; command && k <= n; ++k)
            if ((x ? xAxisController(k) : yAxisController(k)) == command)
                return x ? platform::Cursor::ResizeLeftRight : platform::Cursor::ResizeUpDown;
    }
    return platform::Cursor::ClosedHand;
}

void DataDocumentDrawingGraph::croppingWindowClosedOver(const VQRect& screenFrame) {
    if (drawView_) drawView_->disableCropWindowBelow(screenFrame);
}

// The command learns of its drag before the first step: a range keeps the
// axes it had, a label its start, while the pointer moves.
void DataDocumentDrawingGraph::CommandDrag::startingADrag() {
    if (command) command->startingADrag();
}

KRDragDocument* DataDocumentDrawingGraph::CommandDrag::dragDocument() {
    return command ? command->document() : nullptr;
}

void DataDocumentDrawingGraph::CommandDrag::mouseMovedFirstEvent(_Point2D point, bool firstEvent,
                                                                 platform::PropertyList& dragRecord) {
    if (command) command->mouseMovedFirstEvent(point, firstEvent, dragRecord);
}

void DataDocumentDrawingGraph::CommandDrag::mouseUpWithData(platform::PropertyList& dragRecord) {
    if (command) command->mouseUpWithData(dragRecord);
    command = nullptr;
}
