/*
 * Implements the start marker of a command group: its settings, its visibility state and the
 * search for its members. One menu tag holds the whole state: 1 shown, 2 hidden, 3 excluded, 4
 * left out of the range only, 10 hidden and 11 excluded while the logical expression is true. The
 * queries derive their answers from that tag, and the setters change it with undo.
 */
#include "app/DrawCenters/Shared/Commands/KRCollapserCommand.h"

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/KRStoredValueInputController.h"
#include "app/InputControllers/KRDrawingCommandSelector.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRCollapserCommandOpen::createForCommandLine() {
    name_ = std::make_shared<KRTextInputController>("");
    visibilityType_ = std::make_shared<KRMenuInputController>(1);
    logicalOperator_ = std::make_shared<KRNumberInputController>("t<0");
    mask_ = std::make_shared<KRStoredValueInputController>();
    cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
}

void KRCollapserCommandOpen::finishConnections() {
    connectWithName(name_, "Name");
    connectWithName(visibilityType_, "Visibility");
    connectWithName(logicalOperator_, "Logical");
    connectWithName(mask_, "Mask");
    KRDrawingCommand::finishConnections();
}

// A list without "Visibility" may carry the separate flags "Exclude" and "Hide"; they are turned
// into a tag on a copy before the base class reads it. Exclude wins: with both true the tag is 3,
// with "Hide" alone 2, with neither 1.
void KRCollapserCommandOpen::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (stored.contains("Visibility")) return KRDrawingCommand::fillFromPropertyListDataFile(stored, file);
    auto isTrue = [&stored](const char* key) {
        const platform::PropertyList* v = stored.get(key);
        return v && (v->isNumber() || v->isBoolean()) && v->asBool();
    };
    platform::PropertyList list = stored;
    list.set("Visibility", platform::PropertyList::integer(isTrue("Exclude") ? 3 : isTrue("Hide") ? 2 : 1));
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
}

void KRCollapserCommandOpen::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The visited set ends the notification when the dependency graph leads back to this command.
    if (!visited.insert(this)) return;
    const int32_t v = visibility();
    // The expression matters only for the conditional tags 10 and 11, so its changes are not
    // passed on under the others.
    if (supplier == logicalOperator_.get() && v != 10 && v != 11) return;
    entryChanged(this);
}

std::string KRCollapserCommandOpen::nameOfCollapser() const { return name_ ? name_->stringValue() : std::string(); }

int32_t KRCollapserCommandOpen::visibility() const {
    return visibilityType_ ? visibilityType_->whichTagSelected() : 1;
}

// An expression that gives no number counts as false, so a conditional group then stays visible
// and included.
bool KRCollapserCommandOpen::logicalIsTrue() const {
    if (!logicalOperator_) return false;
    auto value = logicalOperator_->number();
    return value && *value != 0;
}

bool KRCollapserCommandOpen::hide() const {
    const int32_t v = visibility();
    return v == 2 || (v == 10 && logicalIsTrue());
}

bool KRCollapserCommandOpen::exclude() const {
    const int32_t v = visibility();
    return v == 3 || (v == 11 && logicalIsTrue());
}

bool KRCollapserCommandOpen::excludeFromRange() const {
    const int32_t v = visibility();
    return v == 3 || v == 4 || (v == 11 && logicalIsTrue());
}

// Clearing resets the tag to 1 only if the group is hidden now. An excluded group (3) keeps its
// tag, and so does tag 10 while its expression is false.
void KRCollapserCommandOpen::setHidden(bool flag) {
    if (flag)
        visibilityType_->setTagRecordUndo(2, true);
    else if (hide())
        visibilityType_->setTagRecordUndo(1, true);
}

void KRCollapserCommandOpen::setExclude(bool flag) {
    if (flag)
        visibilityType_->setTagRecordUndo(3, true);
    else if (exclude())
        visibilityType_->setTagRecordUndo(1, true);
}

// Collects commands up to the matching end marker, including those of nested groups but not the
// markers. For start, a, start, b, end, c, end, d the depth runs 1, 2, 1, 0 and the result is a,
// b, c. Without an end marker it runs to the end of the list. The pointers are borrowed from the
// graph.
std::vector<DataDrawingCommand*> KRCollapserCommandOpen::commandsInThisGroup() const {
    std::vector<DataDrawingCommand*> result;
    DataDocumentDrawing* graph = insideDrawing();
    auto at = graph ? graph->numberOfCommand(this) : std::nullopt;
    if (!at) {
        VQMessageCenter::addMessage(std::nullopt);
        return result;
    }
    const auto& list = graph->commandList();
    int depth = 1;
    for (size_t i = static_cast<size_t>(*at) + 1; i < list.size() && depth > 0; ++i) {
        const int kind = list[i]->collapserType();
        if (kind == 1) ++depth;
        if (kind == 2) --depth;
        if (kind == 0) result.push_back(list[i].get());
    }
    return result;
}
