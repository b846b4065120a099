#pragma once
// What the table's files share: the column behind a list entry, a column
// made back from a list entry's description, and an undo group that closes
// itself.
#include <memory>

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

namespace datatable {

inline AmbrelColumn* asColumn(VQDraggableEntry* entry) { return dynamic_cast<AmbrelColumn*>(entry); }

// A column that expressions and lookups by name can read: numbers or texts.
inline bool hasValues(AmbrelColumn& column) { return column.isNumberColumn() || column.isStringColumn(); }

// A column from the description the list keeps of an entry (the entry's
// snapshot as its object); none when the description holds none.
std::shared_ptr<AmbrelColumn> columnFromSnapshot(const VQEntryDescription& description, KRDocumentLink* document);

// Groups the steps registered while it lives into one (nested groups fold).
class UndoGroup {
public:
    explicit UndoGroup(platform::UndoManager* undo) : undo_(undo) {
        if (undo_) undo_->beginUndoGrouping();
    }
    ~UndoGroup() {
        if (undo_) undo_->endUndoGrouping();
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    platform::UndoManager* undo_;
};

}  // namespace datatable
