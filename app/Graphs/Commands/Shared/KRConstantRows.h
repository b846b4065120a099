#pragma once
// What the commands with a list of constant rows (the function and fit
// commands) share: the undo record of the list's own steps, which the
// command records and later performs on the list again, and the keys
// "Line-%d" (the zero-based position) by which the undo steps of a row find
// the row.
#include <cstddef>
#include <optional>
#include <string>

#include <memory>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

class KRDependencyBase;
class KRDocumentLink;

namespace KRConstantRows {

// {"Selector": the action, "Argument": the argument's values and entry lists}.
platform::PropertyList undoRecord(const std::string& action, const VQListUndoArgument& argument);
// Performs a recorded action on the list; nothing for a record of another form.
void perform(VQDraggableViewsController& list, const platform::PropertyList& record);

std::string keyForPosition(size_t position);
// The position a "Line-%d" key names; none for another key. A position
// outside the count is reported with the message and gives none.
std::optional<size_t> positionForKey(const std::string& key, size_t count, const std::string& outOfRange);

// The key of a row of the list; none for another object.
template <class Row>
std::optional<std::string> keyFor(const VQDraggableViewsController* list, const KRDependencyBase& object) {
    const int64_t at = VQIndexOfEntry(list, dynamic_cast<const Row*>(&object));
    if (at < 0) return std::nullopt;
    return keyForPosition(static_cast<size_t>(at));
}
// The row a key names (see positionForKey).
template <class Row>
Row* rowForKey(const std::vector<std::shared_ptr<Row>>& rows, const std::string& key, const std::string& outOfRange) {
    const std::optional<size_t> at = positionForKey(key, rows.size(), outOfRange);
    return at ? rows[*at].get() : nullptr;
}

// The stored form of the rows: "Constants" (the list's entries in order) and
// "Constant Memory" (the remembered rows, only when there are any).
void writeRows(platform::PropertyList& list, VQDraggableViewsController* rows,
               const std::optional<platform::PropertyList>& memory, const platform::PropertyList& saveInformation);
// The remembered rows of a stored list: none without "Constant Memory", an
// empty dictionary for one that is not a dictionary.
std::optional<platform::PropertyList> readMemory(const platform::PropertyList& list);

// The name of a row in the list's description of it (its stored "Name");
// none when the description is not a dictionary with a text there.
std::optional<std::string> rowName(const VQEntryDescription& description);

// The row the list asks for by its description: made by `make` for its
// name, read from the description and linked as a supplier of the command;
// none for a description without a name.
template <class Command, class Make>
auto rowFromDescription(Command& command, const VQEntryDescription& description, Make make)
    -> decltype(make(std::string())) {
    const std::optional<std::string> name = rowName(description);
    if (!name) return nullptr;
    auto row = make(*name);
    row->setFromPropertyList(description.plist);
    command.connectAsSupplier(row.get());
    return row;
}

// The rows follow the command's document: none drops their links; with a
// document each row is a supplier of the command again.
template <class Command, class Row>
void followDocument(Command& command, const std::vector<std::shared_ptr<Row>>& rows, KRDocumentLink* document) {
    for (const std::shared_ptr<Row>& row : rows) {
        row->setDocument(document);
        if (document) command.connectAsSupplier(row.get());
    }
}

// The rows of this kind that the list made get their own links.
template <class Row>
void connectCreatedRows(const std::vector<VQEntryPtr>& entries) {
    for (const VQEntryPtr& entry : entries)
        if (auto row = std::dynamic_pointer_cast<Row>(entry)) row->establishDependencyConnections();
}

// Makes the command's parameter suppliers exactly the numeric parameters of
// the document that bear one of the names: a linked parameter stays while it
// is still valid and a number, the others are unlinked, the missing linked.
void linkParameters(KRDependencyBase& command, KRDocumentLink* document, const std::vector<std::string>& names);

}  // namespace KRConstantRows
