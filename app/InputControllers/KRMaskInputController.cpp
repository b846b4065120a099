#include "app/InputControllers/KRMaskInputController.h"

#include <cmath>
#include <utility>

#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/InputControllers/KRColumnSelectorController.h"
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
    auto out = VQCharacterArrayContainer::createArrayOfLength(n);
    char* bytes = out->mutableCharPointer();
    const int64_t m = c->howManyEntries();
    for (int64_t i = 0; i < n; ++i) {
        const std::optional<double> v = i < m ? c->valueAtRow(i) : std::nullopt;
        bytes[i] = v && std::isfinite(*v) && *v != 0 ? 1 : 0;
    }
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

void KRMaskInputController::convertOlderEntry(platform::PropertyList& list) {
    const platform::PropertyList* mask = list.get("Mask");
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
    kept_.remove("Column");
    if (const platform::PropertyList* column = value.get("Column")) column_->setFromPropertyList(*column);
    ++changes_;
}

void KRMaskInputController::entryChanged(KRDependencyBase* supplier) {
    ++changes_;
    KRInputController::entryChanged(supplier);
}
