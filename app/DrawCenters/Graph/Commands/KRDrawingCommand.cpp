/*
 * Ties the axis selector and the optional magnify and crop settings into the base command's
 * connecting, storing and change handling. The flag whichAxisVisible_, set from the axis counts,
 * governs the selector: while it is false, both axis indices read as 0, moves are ignored and the
 * separate axis keys are neither written nor converted.
 */
#include "app/DrawCenters/Graph/Commands/KRDrawingCommand.h"

#include "app/DrawCenters/Graph/Commands/KRAxisSelectorController.h"
#include "app/DrawCenters/Shared/KRStoredValueInputController.h"
#include "app/InputControllers/KRMenuInputController.h"

KRDrawingCommand::KRDrawingCommand() = default;
KRDrawingCommand::~KRDrawingCommand() = default;

void KRDrawingCommand::finishConnections() {
    // A selector made earlier is kept, so connecting again does not lose its selection.
    if (!axisSelector_) axisSelector_ = std::make_shared<KRAxisSelectorController>();
    connectWithName(axisSelector_, "Axis");
    DataDrawingCommand::finishConnections();
    if (magnificationChoice_) connectWithName(magnificationChoice_, "Magnify Option");
    if (cropWithCommand_) connectWithName(cropWithCommand_, "Crop With");
}

PropertyList KRDrawingCommand::propertyList(const PropertyList& saveInformation) {
    PropertyList list = DataDrawingCommand::propertyList(saveInformation);
    if (whichAxisVisible_ && axisSelector_) {
        list.set("Which X Axis", PropertyList::integer(axisSelector_->storedX()));
        list.set("Which Y Axis", PropertyList::integer(axisSelector_->storedY()));
    }
    return list;
}

void KRDrawingCommand::fillFromPropertyListDataFile(const PropertyList& stored, VQDataStorage* file) {
    const PropertyList* x = stored.get("Which X Axis");
    const PropertyList* y = stored.get("Which Y Axis");
    // The conversion needs both numbers and a visible axis choice, so the axis counts must be set
    // before the list is read. An existing "Axis" entry wins over the two separate keys.
    if (!stored.contains("Axis") && x && y && x->isNumber() && y->isNumber() && whichAxisVisible_) {
        PropertyList list = stored;
        PropertyList axis = PropertyList::dictionary();
        axis.set("Which X", PropertyList::integer(x->asInteger()));
        axis.set("Which Y", PropertyList::integer(y->asInteger()));
        list.set("Axis", std::move(axis));
        DataDrawingCommand::fillFromPropertyListDataFile(list, file);
        return;
    }
    DataDrawingCommand::fillFromPropertyListDataFile(stored, file);
}

void KRDrawingCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already visited neither passes the broadcast on nor reports a change, which also
    // ends circular dependencies.
    if (visited.contains(this)) return;
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
    entryChanged(this);
}

void KRDrawingCommand::setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {
    if (!allowAxisSelector() || !axisSelector_) return;
    // One additional axis in either direction is enough: counts 0 and 1 show the choice.
    whichAxisVisible_ = xCount > 0 || yCount > 0;
    axisSelector_->setAxisWithXCountYCount(xCount, yCount);
    updateIfNeeded();
}

void KRDrawingCommand::moveToXAxisYAxisRecordUndo(int64_t x, int64_t y, bool recordUndo) {
    if (!whichAxisVisible_ || !axisSelector_) return;
    axisSelector_->setSelectedXSelectedYRecordUndoSendChanges(x, y, recordUndo, true);
}

int64_t KRDrawingCommand::whichXAxis() const {
    return whichAxisVisible_ && axisSelector_ ? axisSelector_->selectedX() : 0;
}

int64_t KRDrawingCommand::whichYAxis() const {
    return whichAxisVisible_ && axisSelector_ ? axisSelector_->selectedY() : 0;
}

int32_t KRDrawingCommand::magnifyOption() const {
    // Commands without the menu count as normal, 1.
    return magnificationChoice_ ? magnificationChoice_->whichTagSelected() : 1;
}

bool KRDrawingCommand::shouldDrawInStandardView() const {
    return magnifyOption() != 3 && DataDrawingCommand::shouldDrawInStandardView();
}
