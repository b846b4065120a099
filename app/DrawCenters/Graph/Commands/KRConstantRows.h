#pragma once
// What the commands with a list of constant rows (the function and fit
// commands) share: the undo record of the list's own steps, which the
// command records and later performs on the list again, and the keys
// "Line-%d" (the zero-based position) by which the undo steps of a row find
// the row.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

namespace KRConstantRows {

// {"Selector": the action, "Argument": the argument's values and entry lists}.
platform::PropertyList undoRecord(const std::string& action, const VQListUndoArgument& argument);
// Performs a recorded action on the list; nothing for a record of another form.
void perform(VQDraggableViewsController& list, const platform::PropertyList& record);

std::string keyForPosition(size_t position);
// The position a "Line-%d" key names; none for another key. A position
// outside the count is reported with the message and gives none.
std::optional<size_t> positionForKey(const std::string& key, size_t count, const std::string& outOfRange);

}  // namespace KRConstantRows
