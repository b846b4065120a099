#pragma once
// What a presentation asks of the graph it shows: its size, its drawing,
// its presses and context menu (through the graph view's delegate
// interface) and its document's undo. A graph implements it; presentations
// hold it without owning it and are told when it goes.
#include <memory>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "shared/Classes/PointRecords.h"

namespace platform {
class Menu;
class UndoManager;
class View;
struct Event;
}  // namespace platform

class KRPresentedGraph {
public:
    virtual ~KRPresentedGraph() = default;
    virtual KRSize drawingViewSize() const = 0;
    // Presses, drags, clicks and the drawing itself.
    virtual KRDrawingViewDelegate& drawingDelegate() = 0;
    // The drawing fitted into the view and centred (what a presentation view
    // draws); by default the drawing delegate's at the graph's size.
    virtual VQDrawingGroup::Ptr presentationGraphicFor(const platform::View& view);
    // The context menu at a point of the graph; none for no menu.
    virtual std::shared_ptr<platform::Menu> menuAtPoint(_Point2D point, const platform::Event& event) { return nullptr; }
    // The undo manager of the graph's document; may be none.
    virtual platform::UndoManager* undoManager() { return nullptr; }
    // The graph's thumbnail in the graph list shows the screens it is on.
    virtual void updateThumbnail() {}
};
