#pragma once
// What the graph view's drag loop asks of the object a press chose (a
// drawing command, or the graph itself), and of the document whose undo and
// change streams bracket the drag's steps.
#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"

namespace platform {
struct Event;
}

// The undo and change brackets of a document.
class KRDragDocument {
public:
    virtual ~KRDragDocument() = default;
    virtual void startingAnUndoStream() = 0;
    virtual void endingAnUndoStream() = 0;
    virtual void startingAChangeEvent() = 0;
    virtual void endingAChangeEvent() = 0;
};

// One bracket of the document around a drag step, closed however the step
// ends: the first step is an undo stream of its own, every later one a change
// event. Without a document nothing is bracketed.
class KRDragStepBracket {
public:
    KRDragStepBracket(KRDragDocument* document, bool first) : document_(document), first_(first) {
        if (!document_) return;
        if (first_)
            document_->startingAnUndoStream();
        else
            document_->startingAChangeEvent();
    }
    ~KRDragStepBracket() {
        if (!document_) return;
        if (first_)
            document_->endingAnUndoStream();
        else
            document_->endingAChangeEvent();
    }
    KRDragStepBracket(const KRDragStepBracket&) = delete;
    KRDragStepBracket& operator=(const KRDragStepBracket&) = delete;

private:
    KRDragDocument* document_;
    bool first_;
};

class KRDragTarget {
public:
    virtual ~KRDragTarget() = default;
    // Once, before the first step.
    virtual void startingADrag() {}
    // None: the steps run without undo or change brackets.
    virtual KRDragDocument* dragDocument() { return nullptr; }
    // One step, at a point in drawing coordinates; the first step of a drag
    // is an undo stream of its own, every later one a change event.
    virtual void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) = 0;
    // The drag or click ended.
    virtual void mouseUpWithData(platform::PropertyList& dragRecord) = 0;
};
