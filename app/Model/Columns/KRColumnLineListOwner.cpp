/*
 * Edits the list on behalf of the group it refers to, which serves as node, input owner, undo
 * recorder and source of the document. Adding opens an undo stream, inserts, names the action and
 * closes the stream, while removal is handed to removeListLine. Undo keys hold positions, so a key
 * finds the right line only while the list has the order it had when the key was made.
 */
#include "app/Model/Columns/KRColumnLineListOwner.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRDependencyBase& KRColumnLineListOwner::listNode() { return group_; }
const KRDependencyBase& KRColumnLineListOwner::listNode() const { return group_; }
KRInputOwner& KRColumnLineListOwner::listInputOwner() { return group_; }

void KRColumnLineListOwner::announceChange() {
    if (group_.hasClients()) group_.thisControllerChanged();
}

void KRColumnLineListOwner::nameUndoAction(const std::string& name) {
    if (platform::UndoManager* undo = group_.undoManager()) undo->setActionName(name);
}

void KRColumnLineListOwner::lineWillBeRemoved(KRListLine& line) { line.lineNode().commitEditing(); }

void KRColumnLineListOwner::addLineWithUndo(const KRListLine* after, const std::string& actionName) {
    KRDocumentLink* doc = group_.document();
    if (!doc || doc->isReadOnly()) return;
    // Editing in the table ends before the stream opens, so this happens outside the new line's
    // undo step.
    if (KRDataTableLink* table = doc->table()) table->endEditing();
    group_.startingAnUndoStream();
    insertLineAfter(after);
    nameUndoAction(actionName);
    group_.endingAnUndoStream();
}

KRLineListOwner::LinePtr KRColumnLineListOwner::insertLineAfter(const KRListLine* after) {
    // With `after` at index 2 the new line goes to 3; a null or negative index appends.
    const int64_t at = after ? indexOfListLine(after) : -1;
    LinePtr line = insertNewLine(at >= 0 ? at + 1 : numberOfLines());
    lineList().deselectAll();
    return line;
}

bool KRColumnLineListOwner::removeLineWithUndo(const LinePtr& line, const std::string& actionName) {
    KRDocumentLink* doc = group_.document();
    if (doc && doc->isReadOnly()) return false;
    return removeListLine(line, actionName, false);
}

std::optional<std::string> KRColumnLineListOwner::keyForLine(const KRDependencyBase& object) const {
    for (int64_t i = 0; i < numberOfLines(); ++i)
        if (&lineOfTypeAt<KRListLine>(i)->lineNode() == &object) return "Line " + std::to_string(i);
    return std::nullopt;
}

KRDependencyBase* KRColumnLineListOwner::lineForKey(const std::string& key, bool& handled) const {
    // Set from the prefix alone, so a caller can tell a foreign key from a line key whose position
    // is bad.
    handled = key.rfind("Line ", 0) == 0;
    if (!handled) return nullptr;
    int64_t at = -1;
    try {
        at = std::stoll(key.substr(5));
    } catch (const std::exception&) {
        // Text without a number, or one beyond 64 bits, becomes a position outside the list
        // instead of an exception.
        at = -1;
    }
    if (auto line = lineOfTypeAt<KRListLine>(at)) return &line->lineNode();
    VQMessageCenter::seriousErrorMessage("Out of bounds");
    return nullptr;
}
