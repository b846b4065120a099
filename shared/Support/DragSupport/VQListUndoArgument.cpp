/*
 * Turns an undo argument into a property list and back, under the keys Values and Descriptions,
 * with the descriptions kept in order.
 */
#include "shared/Support/DragSupport/VQDraggableEntry.h"

platform::PropertyList VQListUndoArgumentPropertyList(const VQListUndoArgument& argument) {
    platform::PropertyList encoded = platform::PropertyList::dictionary();
    // Without values the key is left out, and decoding then leaves them as a new argument has
    // them.
    if (!argument.values.isNone()) encoded.set("Values", argument.values);
    platform::PropertyList descriptions = platform::PropertyList::array();
    for (const VQEntryDescription& d : argument.descriptions) descriptions.push(d.plist);
    encoded.set("Descriptions", std::move(descriptions));
    return encoded;
}

VQListUndoArgument VQListUndoArgumentFromPropertyList(const platform::PropertyList* encoded) {
    VQListUndoArgument argument;
    // Null or anything but a dictionary decodes to a new, unfilled argument.
    if (!encoded || !encoded->isDictionary()) return argument;
    if (const platform::PropertyList* values = encoded->get("Values")) argument.values = *values;
    if (const platform::PropertyList* list = encoded->get("Descriptions"); list && list->isArray())
        for (const platform::PropertyList& d : list->asArray()) argument.descriptions.emplace_back(d);
    return argument;
}
