#pragma once
// The drop box of a group's row: graphs and groups dragged onto it join the
// group (moved, or copied with the Option key). What is dragged is named by
// its list entry: a graph stands for its thumbnail, a marker for its row;
// none is a source from elsewhere, which is accepted but changes nothing.
// A group may not be moved into itself or into a group inside it; a copy is
// not checked, so a group may be copied into itself.
class DataDocumentDrawingProtocol;
class KRGraphGroupOpen;

class KRGraphGroupOpenBox {
public:
    explicit KRGraphGroupOpenBox(KRGraphGroupOpen& parent) : parent_(parent) {}

    // A graph or another source: YES. A close marker's row: NO. An open
    // marker's row: NO when it is the box's own group or one that contains it.
    bool allowDrag(const DataDocumentDrawingProtocol* source) const;
    // The drag enters, hovers and leaves: the box is highlighted while a
    // source it allows is over it.
    void draggingEntered(const DataDocumentDrawingProtocol* source);
    void draggingExited();
    bool drawSelection() const { return drawSelection_; }
    // The drop: answers whether the drag was taken.
    bool performDragOperation(DataDocumentDrawingProtocol* source, bool optionKey);

private:
    KRGraphGroupOpen& parent_;
    bool drawSelection_ = false;
};
