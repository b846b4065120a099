/*
 * Turns a chosen column into one include byte per row and narrows the result by an enclosing mask.
 * computeMaskWithLength recurses through the parents and reuses its last result while serialNumber
 * and the length stay the same. Edits raise a private change count; serialNumber compares it, the
 * column's numbers and the parent's number with those it last saw. The stored form carries unknown
 * keys beside the column, and undo replaces that form as a whole.
 */
#include "app/InputControllers/KRMaskInputController.h"

#include <cmath>
#include <utility>

#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

KRMaskInputController::KRMaskInputController() : column_(std::make_shared<KRColumnSelectorController>()) {
    connectWithName(column_, "Column");
}

KRMaskInputController::~KRMaskInputController() = default;

bool KRMaskInputController::maskIsDefined() {
    if (column_->selectedColumn()) return true;
    KRMaskInputController* parent = parentMask();
    return parent && parent->maskIsDefined();
}

void KRMaskInputController::setParentMask(KRMaskInputController* parent) {
    KRMaskInputController* old = parentMask();
    if (old == parent) return;
    const bool wasDefined = old && old->maskIsDefined();
    if (old) disconnectAsSupplier(old);
    parent_.reset();
    if (parent) {
        // The parent is held weakly, so it must itself be owned by a shared_ptr; otherwise the
        // lock gives nothing and no parent is set.
        parent_ = std::dynamic_pointer_cast<KRMaskInputController>(parent->weak_from_this().lock());
        if (parentMask()) connectAsSupplier(parent);
    }
    const bool isDefined = parentMask() && parent->maskIsDefined();
    ++changes_;
    KRDocumentLink* doc = document();
    // Swapping one undefined parent for another changes no row and stays silent; two defined ones
    // may differ, so that swap is broadcast. The count above rises either way.
    if ((wasDefined || isDefined) && !(doc && doc->beingRead())) thisControllerChanged();
}

void KRMaskInputController::setDocument(KRDocumentLink* document) {
    if (!document) setParentMask(nullptr);
    KRInputController::setDocument(document);
}

int64_t KRMaskInputController::maximumRowCount() {
    KRColumnLink* c = column_->selectedColumn();
    return c ? c->howManyEntries() : -1;
}

std::shared_ptr<VQCharacterArrayContainer> KRMaskInputController::computeMaskWithLength(int64_t n) {
    // maximumRowCount gives -1 without a column of its own, even when a parent makes the mask
    // defined; that length yields none here.
    if (n < 0 || !maskIsDefined()) return nullptr;
    // The serial number covers the parent's, so a kept result is also one
    // the parent still agrees with.
    const int64_t serial = serialNumber();
    if (cachedMask_ && cachedSerial_ == serial && cachedMask_->length() == n)
        if (auto kept = std::dynamic_pointer_cast<VQCharacterArrayContainer>(cachedMask_->object())) return kept;
    auto out = VQCharacterArrayContainer::createArrayOfLength(n);
    char* bytes = out->mutableCharPointer();
    // Without a column of its own the mask admits every row its parent does.
    KRColumnLink* c = column_->selectedColumn();
    const int64_t m = c ? c->howManyEntries() : 0;
    for (int64_t i = 0; i < n; ++i) {
        const std::optional<double> v = c && i < m ? c->valueAtRow(i) : std::nullopt;
        // Rows past the column's end, missing values, NaN and infinities are left out: a column of
        // 2, 0, NaN asked for 4 rows gives 1, 0, 0, 0.
        bytes[i] = !c || (v && std::isfinite(*v) && *v != 0) ? 1 : 0;
    }
    KRMaskInputController* parent = parentMask();
    if (parent && parent->maskIsDefined()) {
        auto narrowing = parent->computeMaskWithLength(n);
        if (!narrowing || narrowing->length() < n) {
            // Not kept: the mismatch is reported again on the next request.
            VQMessageCenter::seriousErrorMessage("Incompatible sizes for parent mask");
            return out;
        }
        const char* p = narrowing->constCharPointer();
        // The parent can only take rows away: own bytes 1, 1, 0 with parent bytes 1, 0, 1 give 1,
        // 0, 0.
        for (int64_t i = 0; i < n; ++i)
            if (p[i] == 0) bytes[i] = 0;
    }
    cachedMask_ = KRCacheOnDiskIfNeeded::createWithObject(out);
    cachedSerial_ = serial;
    return out;
}

int64_t KRMaskInputController::serialNumber() {
    if (!maskIsDefined()) return -1;
    KRColumnLink* c = column_->selectedColumn();
    KRMaskInputController* parent = parentMask();
    const int64_t columnSerial = c ? c->serialNumber() : -1, identity = c ? c->columnSerialNumber() : -1;
    const int64_t parentSerial = parent ? parent->serialNumber() : -1;
    // Numbers are drawn only on request, so several edits between two calls cost one new number.
    // The seen values must be updated together with serial_, or later calls would keep drawing
    // numbers and the kept mask would not be reused.
    if (serial_ < 0 || columnSerial != seenColumnSerial_ || identity != seenIdentity_ || changes_ != seenChanges_ ||
        parentSerial != seenParentSerial_) {
        serial_ = KRDocumentLink::uniqueSerialNumber();
        seenColumnSerial_ = columnSerial;
        seenIdentity_ = identity;
        seenChanges_ = changes_;
        seenParentSerial_ = parentSerial;
    }
    return serial_;
}

std::string KRMaskInputController::maskColumnName() {
    KRColumnLink* c = column_->selectedColumn();
    return c ? c->name() : std::string();
}

// Column A under a parent with column B gives "(1) : A (par) : (1) : B"; without A it is "(par) :
// (1) : B".
std::string KRMaskInputController::structureString() {
    KRColumnLink* c = column_->selectedColumn();
    std::string text = c ? "(1) : " + c->name() : std::string();
    KRMaskInputController* parent = parentMask();
    if (parent && parent->maskIsDefined()) text += (text.empty() ? "" : " ") + std::string("(par) : ") + parent->structureString();
    return text;
}

void KRMaskInputController::convertOlderEntry(platform::PropertyList& list) {
    const platform::PropertyList* mask = list.get("Mask");
    // Only a number marks the older form; a dictionary is left alone, so a second call changes
    // nothing. "Mask" 3 with "Mask Range" r becomes a dictionary with "Column" 3 and "Range" r.
    if (!mask || !mask->isNumber()) return;
    platform::PropertyList converted = platform::PropertyList::dictionary();
    converted.set("Column", *mask);
    for (auto [from, to] : {std::pair{"Mask Value", "Value"}, std::pair{"Mask Range", "Range"},
                            std::pair{"Mask Type", "Type"}, std::pair{"Mask Match", "Match"}})
        if (const platform::PropertyList* v = list.get(from)) converted.set(to, *v);
    list.set("Mask", std::move(converted));
}

platform::PropertyList KRMaskInputController::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = kept_.isDictionary() ? kept_ : platform::PropertyList::dictionary();
    list.set("Column", column_->propertyList(context));
    return list;
}

void KRMaskInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    kept_ = value;
    // The column has its own controller, so propertyList writes the current choice and no stale
    // copy may stay here.
    kept_.remove("Column");
    if (const platform::PropertyList* column = value.get("Column")) column_->setFromPropertyList(*column);
    ++changes_;
}

void KRMaskInputController::entryChanged(KRDependencyBase* supplier) {
    // Counted before the base class handles the change, so an owner asking for serialNumber during
    // that call already gets a new number.
    ++changes_;
    KRInputController::entryChanged(supplier);
}

void KRMaskInputController::setPropertyRecordUndo(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    // Recorded before anything is replaced, so it holds the old mask. Undo finds this method by
    // the same name in the table below, and running it records the replaced mask in turn.
    recordUndoWithMethodArgument("setPropertyRecordUndo:", propertyList(options));
    setFromPropertyList(value);
    establishDependencyConnections();
    thisControllerChanged();
}

namespace {
const KROperationTable<KRMaskInputController>& operations() {
    static const KROperationTable<KRMaskInputController> table{
        {"setPropertyRecordUndo:",
         [](KRMaskInputController& self, const platform::PropertyList& a) { self.setPropertyRecordUndo(a); }},
    };
    return table;
}
}  // namespace

bool KRMaskInputController::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRMaskInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return operations().perform(*this, operation, argument) || KRInputController::performOperation(operation, argument);
}
