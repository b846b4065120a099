/*
 * Holds what a computed column knows of its sources and keeps its supplier links in step with it.
 * Reading a list fills sources_ with numbers and savedPlaces_ with places still to be found;
 * resolveSavedPlaces turns the latter into numbers, so code that looks a source up calls it first.
 * linkSources then passes the columns found to the dependency graph, and sourcesChanged lets the
 * subclass drop what it derived. Writing goes the other way, from sources_ back to entries.
 */
#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The key must be longer than the suffix, so a bare " SN" with no source name before it does not
// match.
bool endsWith(const std::string& key, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return key.size() > n && key.compare(key.size() - n, n, suffix) == 0;
}
}  // namespace

// Without saving information the description carries identity numbers but no places.
KRRecreateDataColumn::Ptr KRComputedColumnBase::toRecreateColumnForDrag(bool) {
    auto s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), propertyListDescription(nullptr), std::nullopt, nullptr, nullptr, std::nullopt);
    s->setWidth(width());
    return s;
}

platform::PropertyList KRComputedColumnBase::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = AmbrelColumn::propertyListDescription(info);
    resolveSavedPlaces();
    KRDataTableLink* t = table();
    for (const auto& [key, stored] : sources_) {
        const std::optional<int64_t> serial = currentSerial(stored);
        // A cleared source and one whose place is still pending both have no number here; the
        // pending one is covered by the loop over savedPlaces_ below.
        if (!serial) continue;
        p.set(key + " SN", platform::PropertyList::integer(*serial));
        // Copies keep identity numbers (a copied group maps them); only a
        // saved document, whose column list is read back whole, keeps places.
        if (!info || KRPropertyListGroup::globalDefined() || !t) continue;
        // The test is whether there is a place, not its value, so a source at place 0 is written
        // too.
        if (auto place = t->locationOfColumn(KRComputedColumns::columnWithSerialNumber(*this, serial)))
            p.set(key + " Place", platform::PropertyList::integer(*place));
    }
    // A place read but not found yet is written back as read.
    if (info)
        for (const auto& [key, place] : savedPlaces_)
            if (!p.contains(key + " Place")) p.set(key + " Place", platform::PropertyList::integer(place));
    // The stored list is the base and the column's own entries are laid over it, so entries this
    // kind does not know survive while those it does know are current.
    if (!keepStored_ || !stored_.isDictionary()) return p;
    platform::PropertyList out = stored_;
    for (const std::string& key : p.keys()) out.set(key, *p.get(key));
    // Entries written only in some states follow the column, not the list it was read from.
    for (const char* key : {"Locked", "Comment Note", "Serial Number of Column"})
        if (!p.contains(key)) out.remove(key);
    // Without this a cleared source would come back: if the list read held "X SN" and X was since
    // set to none, p lacks the key but the copy of stored_ still has it.
    for (const std::string& key : stored_.keys())
        if ((endsWith(key, " SN") || endsWith(key, " Place")) && !p.contains(key)) out.remove(key);
    return out;
}

bool KRComputedColumnBase::addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) {
    const platform::PropertyList description = propertyListDescription(&info);
    // Entries already in content win; the description only fills the gaps.
    for (const std::string& key : description.keys())
        if (!content.contains(key)) content.set(key, *description.get(key));
    return true;
}

void KRComputedColumnBase::setFromPropertyList(const platform::PropertyList& list) {
    if (keepStored_) stored_ = list.isDictionary() ? list : platform::PropertyList();
    AmbrelColumn::setFromPropertyList(list);
    sources_.clear();
    savedPlaces_.clear();
    const bool copied = KRPropertyListGroup::globalDefined();
    // Columns of the group read after this one enter the map later, so the
    // numbers are mapped when they are looked up, not here.
    copiedGroup_ = copied ? KRPropertyListGroup::global() : nullptr;
    // The order of the keys does not matter. With "X SN" 12 and "X Place" 3, try_emplace never
    // replaces an entry and the place always overwrites one, so X ends without a number and with
    // place 3 pending. In a copied group the place is skipped and 12 stays.
    for (const std::string& key : list.keys()) {
        const platform::PropertyList* value = list.get(key);
        if (!value || !value->isInteger()) continue;
        if (endsWith(key, " SN")) {
            sources_.try_emplace(key.substr(0, key.size() - 3), value->asInteger());
        } else if (endsWith(key, " Place") && !copied && value->asInteger() >= 0) {
            // The place wins over an identity number of another process.
            const std::string name = key.substr(0, key.size() - 6);
            savedPlaces_[name] = value->asInteger();
            sources_[name] = std::nullopt;
        }
    }
    // Does nothing while the column is outside its table; the places then wait for the next
    // look-up, link or description.
    resolveSavedPlaces();
    sourcesChanged();
}

// Runs to the end once at most for each list read: after that a source is followed by its number,
// so moving columns about in the table no longer changes what is read.
void KRComputedColumnBase::resolveSavedPlaces() {
    if (savedPlaces_.empty()) return;
    KRDataTableLink* t = table();
    if (!t || !t->locationOfColumn(this)) return;  // not in its table yet
    for (const auto& [key, place] : savedPlaces_) {
        auto* column = dynamic_cast<AmbrelColumn*>(t->columnNumber(place));
        // A place with no usable column leaves the source without a number. The places are cleared
        // after the loop, so the message is not repeated at each later look-up.
        if (!column || column == this) {
            VQMessageCenter::addMessage("The column \"" + name().value_or("") + "\" reads a column that is not in the table");
            continue;
        }
        sources_[key] = column->columnSerialNumber();
    }
    savedPlaces_.clear();
}

std::optional<int64_t> KRComputedColumnBase::currentSerial(std::optional<int64_t> serial) {
    followCopiedGroup();
    return copiedGroup_ ? copiedGroup_->mapValueIfPossible(serial) : serial;
}

// The group counts as done once no group is current or another one is. The shared pointer keeps
// its map alive until then, and resetting it ensures that the stored numbers are replaced only
// once.
void KRComputedColumnBase::followCopiedGroup() {
    if (!copiedGroup_) return;
    if (KRPropertyListGroup::globalDefined() && KRPropertyListGroup::global() == copiedGroup_) return;
    for (auto& [key, serial] : sources_) serial = copiedGroup_->mapValueIfPossible(serial);
    copiedGroup_.reset();
}

// Only the passages between a document and none matter here: leaving records the selectors'
// choices, entering reads them back, and a change from one document straight to another does
// neither.
void KRComputedColumnBase::setDocument(KRDocumentLink* document) {
    KRDocumentLink* old = KRDependencyBase::document();
    // Must come before the base call, which makes the selectors let go of their commands;
    // afterwards there would be no choice left to record.
    if (!document && old)
        for (const std::string& name : objectNames())
            if (auto* selector = dynamic_cast<KRDrawingCommandSelector*>(objectWithName(name));
                selector && selector->selectedCommand())
                commandChoices_[name] = selector->propertyList(platform::PropertyList());
    AmbrelColumn::setDocument(document);
    if (!document || old) return;
    // Resolved when the column is established in its table.
    for (const auto& [name, choice] : commandChoices_)
        if (auto* selector = dynamic_cast<KRDrawingCommandSelector*>(objectWithName(name)))
            selector->setFromPropertyList(choice);
    commandChoices_.clear();
}

// Gives null for an unknown key, a cleared source and a number that finds no column, so callers
// have to check the result.
AmbrelColumn* KRComputedColumnBase::source(const std::string& key) {
    resolveSavedPlaces();
    auto it = sources_.find(key);
    return it == sources_.end() ? nullptr
                                : KRComputedColumns::columnWithSerialNumber(*this, currentSerial(it->second));
}

// Choosing the column itself is ignored without any notice. Clearing keeps the key with no number,
// which the description then leaves out.
void KRComputedColumnBase::setSource(const std::string& key, AmbrelColumn* column) {
    if (column == this) return;
    // Numbers from a finished group are replaced before the new one is stored; otherwise the new
    // number, already that of an existing column, would later go through the group's map as well.
    followCopiedGroup();
    sources_[key] = column ? std::optional<int64_t>(column->columnSerialNumber()) : std::nullopt;
    linkSources();
    sourcesChanged();
    if (KRDataTableLink* t = table()) t->syncDataTable();
    thisControllerChanged();
}

// Builds the whole list of wanted suppliers each time, so switching a source from A to B connects
// B and also drops A, unless another key or extraSuppliers still asks for A. A column that
// canAddSupplier refuses gets no link, though source() still returns it.
void KRComputedColumnBase::linkSources() {
    resolveSavedPlaces();
    std::vector<KRDependencyBase*> wanted;
    for (const auto& [key, serial] : sources_) {
        AmbrelColumn* c = KRComputedColumns::columnWithSerialNumber(*this, currentSerial(serial));
        if (c && canAddSupplier(c)) wanted.push_back(c);
    }
    for (KRDependencyBase* node : extraSuppliers())
        if (node && canAddSupplier(node)) wanted.push_back(node);
    setSuppliersThatItWantsToConnectTo(wanted);
    connectMissingSuppliers();
    disconnectUnwantedSuppliers();
}

bool KRComputedColumnBase::updateColumnExpression() {
    linkSources();
    sourcesChanged();
    return true;
}

// Derived data is dropped before the base class handles the news, so whatever reads this column
// from there gets no stale values. A column already in the visited set is not reset again.
void KRComputedColumnBase::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (!visited.contains(this)) sourcesChanged();
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}
