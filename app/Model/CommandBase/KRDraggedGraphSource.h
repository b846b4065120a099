#pragma once
// What a view that drags a graph (a thumbnail of the graph strip) tells the
// views it is dropped on: the graph it stands for. Receivers ask the drag's
// source, never the pasteboard's text, so a drag of another program cannot
// name a graph.
class DataDocumentDrawing;

class KRDraggedGraphSource {
public:
    virtual ~KRDraggedGraphSource() = default;
    virtual DataDocumentDrawing* draggedGraph() const = 0;
};
