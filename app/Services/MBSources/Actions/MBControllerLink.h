#pragma once
// What a wrapper asks of its controller: the undo stream and change event
// brackets around a change (passed to the document unless the controller is
// restoring a state), and the controller's one wrapper of a column or variable. Wrappers
// hold it weakly: a controller that went away brackets and wraps nothing.
#include <memory>

class AmbrelColumn;
class KRDrawingView;
class KRVariable;
class MBDataColumn;
class MBVariable;

class MBControllerLink {
public:
    virtual ~MBControllerLink() = default;
    virtual void startingAnUndoStream() = 0;
    virtual void endingAnUndoStream() = 0;
    virtual void startingAChangeEvent() = 0;
    virtual void endingAChangeEvent() = 0;
    virtual std::shared_ptr<MBDataColumn> columnFrom(AmbrelColumn* column) = 0;
    // The controller's one wrapper of a variable of its document; none for another document's.
    virtual std::shared_ptr<MBVariable> variableFrom(KRVariable* variable) = 0;
    // The host's view of the current graph; none when none is bound.
    virtual KRDrawingView* drawingView() = 0;
};
