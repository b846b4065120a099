/*
 * Keeps the sources of a computed column as serial numbers under keys and turns them into
 * dependency links. Loading and setSource fill the map, linkSources resolves the numbers to
 * columns and connects them, and sourcesChanged runs after each such change. Loading itself makes
 * no links; updateColumnExpression does that later.
 */
#include "app/DataTable/Columns/KRComputedColumnBase.h"

#include "app/DataTable/Columns/KRComputedColumns.h"

KRRecreateDataColumn::Ptr KRComputedColumnBase::toRecreateColumnForDrag(bool) {
    auto s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), propertyListDescription(nullptr), std::nullopt, nullptr, nullptr, std::nullopt);
    s->setWidth(width());
    return s;
}

PropertyList KRComputedColumnBase::propertyListDescription(const KRSaveInfo* info) {
    PropertyList p = AmbrelColumn::propertyListDescription(info);
    for (const auto& [key, serial] : sources_)
        if (serial) p.set(key + " SN", PropertyList::integer(*serial));
    return p;
}

void KRComputedColumnBase::setFromPropertyList(const PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    sources_.clear();
    for (const std::string& key : list.keys()) {
        // A key "X SN" names source "X"; a bare " SN" is too short to name one.
        if (key.size() < 4 || key.compare(key.size() - 3, 3, " SN") != 0) continue;
        const PropertyList* serial = list.get(key);
        if (serial && serial->isInteger()) sources_[key.substr(0, key.size() - 3)] = serial->asInteger();
    }
    sourcesChanged();
}

AmbrelColumn* KRComputedColumnBase::source(const std::string& key) {
    auto it = sources_.find(key);
    return it == sources_.end() ? nullptr : KRComputedColumns::columnWithSerialNumber(*this, it->second);
}

void KRComputedColumnBase::setSource(const std::string& key, AmbrelColumn* column) {
    if (column == this) return;
    // Clearing a source keeps its key with no number, and saving then leaves that key out.
    sources_[key] = column ? std::optional<int64_t>(column->columnSerialNumber()) : std::nullopt;
    linkSources();
    sourcesChanged();
    if (KRDataTableLink* t = table()) t->syncDataTable();
    thisControllerChanged();
}

void KRComputedColumnBase::linkSources() {
    std::vector<KRDependencyBase*> wanted;
    for (const auto& [key, serial] : sources_) {
        AmbrelColumn* c = KRComputedColumns::columnWithSerialNumber(*this, serial);
        // A number that finds no column, or a column that canAddSupplier refuses, is passed over
        // here but stays in sources_, so a later call can still link it.
        if (c && canAddSupplier(c)) wanted.push_back(c);
    }
    for (KRDependencyBase* node : extraSuppliers())
        if (node && canAddSupplier(node)) wanted.push_back(node);
    // The wanted list has to be set first, as the two calls after it work from it.
    setSuppliersThatItWantsToConnectTo(wanted);
    connectMissingSuppliers();
    disconnectUnwantedSuppliers();
}

bool KRComputedColumnBase::updateColumnExpression() {
    linkSources();
    sourcesChanged();
    return true;
}

void KRComputedColumnBase::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A column already in the visited set has no second sourcesChanged for the same round of
    // changes.
    if (!visited.contains(this)) sourcesChanged();
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}
