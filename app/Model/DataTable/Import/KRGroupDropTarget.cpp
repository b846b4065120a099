/*
 * Answers a drag over a group: hovering acts on the group alone, and only the drop reaches the
 * table, through an importer made for that call.
 */
#include "app/Model/DataTable/Import/KRGroupDropTarget.h"

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "platform/UI/Dragging.h"

unsigned KRGroupDropTarget::dragEntered() const { return platform::DragOperation::kGeneric; }

void KRGroupDropTarget::dragHovering() { group_.openToggle(); }

void KRGroupDropTarget::dragReleased(const std::vector<std::string>& files) {
    KRTableImporter(table_).importFilesIntoGroup(files, group_);
}
