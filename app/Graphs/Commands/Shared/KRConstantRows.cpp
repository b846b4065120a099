/*
 * Turns steps on a list of constant rows into property lists and back, so that a command can keep
 * a step as an undo record and replay it on the list later. The same code builds and parses the
 * keys that name a row by position, and stores the rows together with their memory. A separate
 * function brings a command's parameter suppliers into line with a set of names. Reading is
 * tolerant: an entry of the wrong form gives an empty or missing result instead of an error.
 */
#include "app/Graphs/Commands/Shared/KRConstantRows.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRNodeSet.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr std::string_view kLinePrefix = "Line-";

platform::PropertyList encodeListArgument(const VQListUndoArgument& argument) {
    platform::PropertyList encoded = platform::PropertyList::dictionary();
    // Values are left out when there are none, and decoding then keeps the argument's default; the
    // descriptions are written even when empty.
    if (!argument.values.isNone()) encoded.set("Values", argument.values);
    platform::PropertyList descriptions = platform::PropertyList::array();
    for (const VQEntryDescription& d : argument.descriptions) descriptions.push(d.plist);
    encoded.set("Descriptions", std::move(descriptions));
    return encoded;
}

// Accepts null or a value that is not a dictionary and gives an empty argument for it, so callers
// can pass the result of a lookup directly.
VQListUndoArgument decodeListArgument(const platform::PropertyList* encoded) {
    VQListUndoArgument argument;
    if (!encoded || !encoded->isDictionary()) return argument;
    if (const platform::PropertyList* values = encoded->get("Values")) argument.values = *values;
    if (const platform::PropertyList* list = encoded->get("Descriptions"); list && list->isArray())
        for (const platform::PropertyList& d : list->asArray()) argument.descriptions.emplace_back(d);
    return argument;
}

}  // namespace

namespace KRConstantRows {

platform::PropertyList undoRecord(const std::string& action, const VQListUndoArgument& argument) {
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Selector", platform::PropertyList::string(action));
    record.set("Argument", encodeListArgument(argument));
    return record;
}

void perform(VQDraggableViewsController& list, const platform::PropertyList& record) {
    const platform::PropertyList* selector = record.isDictionary() ? record.get("Selector") : nullptr;
    if (!selector || !selector->isString()) return;
    // Only the selector is required: a record without "Argument" still performs its action, with
    // an empty argument.
    list.performListAction(selector->asString(), decodeListArgument(record.get("Argument")));
}

std::string keyForPosition(size_t position) { return std::string(kLinePrefix) + std::to_string(position); }

// With a count of 3, "Line-2" gives 2, while "Line-3" and "Line-x" both report the message and
// give none. A key without the prefix gives none silently, since it may belong to something other
// than a row.
std::optional<size_t> positionForKey(const std::string& key, size_t count, const std::string& outOfRange) {
    if (key.compare(0, kLinePrefix.size(), kLinePrefix) != 0) return std::nullopt;
    const std::string digits = key.substr(kLinePrefix.size());
    // At most nine digits are let through, so the largest number is 999999999 and the conversion
    // below cannot overflow or throw. Signs and spaces fail the digit test; leading zeros pass, so
    // "Line-007" reads as 7.
    const bool numeric = !digits.empty() && digits.size() < 10 &&
                         digits.find_first_not_of("0123456789") == std::string::npos;
    const long long index = numeric ? std::stoll(digits) : -1;
    if (index < 0 || static_cast<size_t>(index) >= count) {
        VQMessageCenter::addMessage(outOfRange);
        return std::nullopt;
    }
    return static_cast<size_t>(index);
}

void writeRows(platform::PropertyList& list, VQDraggableViewsController* rows,
               const std::optional<platform::PropertyList>& memory, const platform::PropertyList& saveInformation) {
    // Without a list controller the array stays empty, but "Constants" is still written.
    platform::PropertyList stored = platform::PropertyList::array();
    if (rows)
        for (const VQEntryDescription& d : rows->propertyList(saveInformation)) stored.push(d.plist);
    list.set("Constants", std::move(stored));
    if (memory && memory->size() > 0) list.set("Constant Memory", *memory);
}

std::optional<std::string> rowName(const VQEntryDescription& description) {
    const platform::PropertyList* name = description.plist.isDictionary() ? description.plist.get("Name") : nullptr;
    if (!name || !name->isString()) return std::nullopt;
    return name->asString();
}

std::optional<platform::PropertyList> readMemory(const platform::PropertyList& list) {
    const platform::PropertyList* memory = list.get("Constant Memory");
    if (!memory) return std::nullopt;
    return memory->isDictionary() ? *memory : platform::PropertyList::dictionary();
}

}  // namespace KRConstantRows

// Compares the wanted parameters with the linked ones and changes only the difference: with a and
// b linked and b and c wanted, a is unlinked, b stays and c is linked. Without a document nothing
// is wanted, so every linked parameter goes. Suppliers of other types, such as the rows, are not
// touched.
void KRConstantRows::linkParameters(KRDependencyBase& command, KRDocumentLink* document,
                                    const std::vector<std::string>& names) {
    std::vector<KRParameterController*> wanted;
    if (document)
        for (const std::string& name : names)
            if (KRParameterController* p = KRParameterController::from(document->parameterWithNameRelativeTo(name, nullptr));
                p && p->isNumber())
                wanted.push_back(p);
    // The linked parameters are gathered into a list of their own first, so that unlinking does
    // not alter the supplier set while it is being walked by index.
    std::vector<KRParameterController*> linked;
    if (const KRNodeSet* suppliers = command.suppliers())
        for (size_t i = 0; i < suppliers->size(); ++i)
            if (auto* p = dynamic_cast<KRParameterController*>((*suppliers)[i])) linked.push_back(p);
    for (KRParameterController* p : linked) {
        auto it = std::find(wanted.begin(), wanted.end(), p);
        const bool keep = it != wanted.end() && p->isValid() && p->isNumber();
        // Taken off the wanted list even when it is not kept; otherwise the last loop would link
        // again a parameter that has just been unlinked as no longer valid.
        if (it != wanted.end()) wanted.erase(it);
        if (!keep) command.disconnectAsSupplier(p);
    }
    for (KRParameterController* p : wanted) command.connectAsSupplier(p);
}
