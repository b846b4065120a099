#pragma once
// A line of a line list inside a setting (see KRLineListOwner): an entry of
// the owner's draggable list that is also a node of the dependency graph,
// linked to its owner, with a minus button that the owner turns off while
// it is the only line.
#include <memory>

#include "shared/Support/DragSupport/VQDraggableEntry.h"

class KRDependencyBase;
class KRLineListOwner;

// What the owner needs of its lines.
class KRListLine : public VQDraggableEntry {
public:
    // The line as a node of the dependency graph (every line is one).
    virtual KRDependencyBase& lineNode() = 0;
    // Links the line to its owner (none unlinks it); a line passes the link
    // on to its inputs.
    virtual void setListOwner(KRLineListOwner* owner) { listOwner_ = owner; }
    KRLineListOwner* listOwner() const { return listOwner_; }
    virtual void establishDependencyConnections() = 0;

    // The minus button (its model).
    void disableMinusButton() { setMinusEnabled(false); }
    void enableMinusButton() { setMinusEnabled(true); }
    bool minusButtonEnabled() const { return minusEnabled_; }

protected:
    // A line whose row shows the button follows the state here.
    virtual void minusButtonChanged() {}

private:
    void setMinusEnabled(bool enabled) {
        if (minusEnabled_ == enabled) return;
        minusEnabled_ = enabled;
        minusButtonChanged();
    }

    KRLineListOwner* listOwner_ = nullptr;
    bool minusEnabled_ = true;
};

// The entry operations a line of a command's list answers: its row view,
// its stored form, its links and its drag (type and name).
inline bool KRListLineAnswersEntryOperation(VQEntryOperation operation) {
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::PropertyList:
        case VQEntryOperation::FillFromPropertyList:
        case VQEntryOperation::RemoveAllConnections:
        case VQEntryOperation::DraggingTypes:
        case VQEntryOperation::NameToDrag: return true;
        default: return false;
    }
}

// A new line of a command's list, used inside it, with the command's
// document and the command as its client; with `linkBeforeFinishing` (the
// lines the command language makes) the command becomes its client before
// the line's inputs are connected, else after.
template <class Line, class Owner>
std::shared_ptr<Line> makeListLineFor(Owner* owner, bool linkBeforeFinishing) {
    auto line = std::make_shared<Line>();
    line->setUsedInside(owner);
    line->setParent(owner);
    if (owner) line->setDocument(owner->document());
    if (!linkBeforeFinishing) line->finishConnections();
    if (owner) owner->connectAsSupplier(line.get());
    if (linkBeforeFinishing) line->finishConnections();
    return line;
}
