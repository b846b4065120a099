#include "app/InputControllers/KRMaskInputController.h"

#include <cmath>

#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

KRMaskInputController::KRMaskInputController() : column_(std::make_shared<KRColumnSelectorController>()) {
    connectWithName(column_, "Column");
}

KRMaskInputController::~KRMaskInputController() = default;

bool KRMaskInputController::maskIsDefined() { return column_->selectedColumn() != nullptr; }

int64_t KRMaskInputController::maximumRowCount() {
    KRColumnLink* c = column_->selectedColumn();
    return c ? c->howManyEntries() : -1;
}

std::shared_ptr<VQCharacterArrayContainer> KRMaskInputController::computeMaskWithLength(int64_t n) {
    KRColumnLink* c = column_->selectedColumn();
    if (!c || n < 0) return nullptr;
    const int64_t serial = serialNumber();
    if (cachedMask_ && cachedSerial_ == serial && cachedMask_->length() == n)
        if (auto kept = std::dynamic_pointer_cast<VQCharacterArrayContainer>(cachedMask_->object())) return kept;
    auto out = VQCharacterArrayContainer::createArrayOfLength(n);
    char* bytes = out->mutableCharPointer();
    const int64_t m = c->howManyEntries();
    for (int64_t i = 0; i < n; ++i) {
        const std::optional<double> v = i < m ? c->valueAtRow(i) : std::nullopt;
        bytes[i] = v && std::isfinite(*v) && *v != 0 ? 1 : 0;
    }
    cachedMask_ = KRCacheOnDiskIfNeeded::createWithObject(out);
    cachedSerial_ = serial;
    return out;
}

int64_t KRMaskInputController::serialNumber() {
    KRColumnLink* c = column_->selectedColumn();
    if (!c) return -1;
    const int64_t columnSerial = c->serialNumber(), identity = c->columnSerialNumber();
    if (serial_ < 0 || columnSerial != seenColumnSerial_ || identity != seenIdentity_ || changes_ != seenChanges_) {
        serial_ = KRDocumentLink::uniqueSerialNumber();
        seenColumnSerial_ = columnSerial;
        seenIdentity_ = identity;
        seenChanges_ = changes_;
    }
    return serial_;
}

std::string KRMaskInputController::maskColumnName() {
    KRColumnLink* c = column_->selectedColumn();
    return c ? c->name() : std::string();
}

std::string KRMaskInputController::structureString() {
    KRColumnLink* c = column_->selectedColumn();
    return c ? "(1) : " + c->name() : std::string();
}

platform::PropertyList KRMaskInputController::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = kept_.isDictionary() ? kept_ : platform::PropertyList::dictionary();
    list.set("Column", column_->propertyList(context));
    return list;
}

void KRMaskInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    kept_ = value;
    kept_.remove("Column");
    if (const platform::PropertyList* column = value.get("Column")) column_->setFromPropertyList(*column);
    ++changes_;
}

void KRMaskInputController::entryChanged(KRDependencyBase* supplier) {
    ++changes_;
    KRInputController::entryChanged(supplier);
}
