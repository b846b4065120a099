/*
 * Looks up one named record among the parameter records of a column group's data source and keeps
 * its number or text as the variable's value. The group and entry selectors decide which record. A
 * change notice, a direct selection, a settings read and the linking after a document read all run
 * the same search, but only the change notice informs the document. The shared class finds the
 * record, and each variant's setValueFromInfo stores it and reports whether the value changed. The
 * selectors exist only after finishConnections, so it has to run before anything that reads them.
 */
#include "app/Graphs/DerivedVariables/KRParameterFromDataGroup.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <algorithm>
#include <limits>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Graphs/DerivedVariables/KRAttachedParameter.h"
#include "app/Settings/InputControllers/KRGroupSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"

using platform::PropertyList;

std::shared_ptr<KRParameterNumberFromDataGroup> KRParameterNumberFromDataGroup::createValueFor(KRDocumentLink* document) {
    return attachedParameter<KRParameterNumberFromDataGroup>(document);
}

std::shared_ptr<KRParameterStringFromDataGroup> KRParameterStringFromDataGroup::createValueFor(KRDocumentLink* document) {
    return attachedParameter<KRParameterStringFromDataGroup>(document);
}

void KRParameterFromDataGroup::finishConnections() {
    // A repeated call keeps the existing selectors and their choices.
    if (!whichGroup_) {
        whichGroup_ = std::make_shared<KRGroupSelectorController>();
        whichProperty_ = std::make_shared<KRDynamicMenuInputController>();
        connectWithName(whichGroup_, "Group");
        connectWithName(whichProperty_, "Property");
    }
    KRParameterController::finishConnections();
}

bool KRParameterFromDataGroup::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::NamesForDynamicMenu ||
           KRParameterController::answers(question);
}

// Both selectors are set before the single lookup, so the new entry is never searched for in the
// old group.
void KRParameterFromDataGroup::selectGroupProperty(KRColumnLink* group, const std::string& property) {
    whichGroup_->setSelectedGroup(group);
    whichProperty_->setSelectedEntry(property);
    lookUpQuietly();
}

// Null when nothing is selected or when the selected link is not an open collapser; callers treat
// both as having no source.
KRDataColumnCollapserOpen* KRParameterFromDataGroup::selectedGroup() const {
    return dynamic_cast<KRDataColumnCollapserOpen*>(whichGroup_->selectedGroup());
}

KRGroupDataSource* KRParameterFromDataGroup::dataSource() const {
    KRDataColumnCollapserOpen* group = selectedGroup();
    return group ? group->dataLink() : nullptr;
}

std::optional<std::string> KRParameterFromDataGroup::nameOfRecord(const PropertyList& record) const {
    const PropertyList* type = record.get("Type");
    const PropertyList* name = record.get("Name");
    // The fallback -1 matches neither kind code (0 or 1), so a type that can't be read as an
    // integer is rejected.
    if (!type || !type->isNumber() || type->asInteger(-1) != kindCode() || !name || !name->isString()) return std::nullopt;
    return name->asString();
}

std::optional<PropertyList> KRParameterFromDataGroup::recordNamed(const std::vector<PropertyList>& records,
                                                                   const std::string& name) const {
    // A record of the other kind yields no name and so equals no string. With duplicate names the
    // first record wins.
    for (const PropertyList& record : records)
        if (nameOfRecord(record) == name) return record;
    return std::nullopt;
}

// Builds a stand-alone record with only a "String", so setValueFromInfo can treat it like a stored
// one. A missing description becomes empty text, and the entry still counts as found.
std::optional<PropertyList> KRParameterFromDataGroup::descriptionRecord(KRGroupDataSource& source, const std::string& name) {
    if (name != kTableDescription) return std::nullopt;
    PropertyList record = PropertyList::dictionary();
    record.set("String", PropertyList::string(source.elementDescription().value_or("")));
    return record;
}

std::optional<std::vector<std::string>> KRParameterFromDataGroup::namesForDynamicMenu(KRDynamicMenuInputController&) {
    std::vector<std::string> names;
    KRGroupDataSource* source = dataSource();
    const std::optional<std::vector<PropertyList>> records = source ? source->parameterRecords() : std::nullopt;
    // Without records the menu is empty, but the question still counts as answered.
    if (!records) return names;
    for (const PropertyList& record : *records)
        if (std::optional<std::string> name = nameOfRecord(record)) names.push_back(*name);
    // Only the text variant offers this entry, and not twice if a record already has that name.
    // The lookups likewise try real records before the description.
    if (kindCode() == 1 && std::find(names.begin(), names.end(), kTableDescription) == names.end())
        names.emplace_back(kTableDescription);
    return names;
}

void KRParameterFromDataGroup::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    const std::string entry = whichProperty_->selectedEntry();
    KRGroupDataSource* source = dataSource();
    const std::optional<std::vector<PropertyList>> records = source ? source->parameterRecords() : std::nullopt;
    if (!records) {
        whichProperty_->setIsValid(false);
        return;
    }
    // "changed" means the value differs, "flipped" that the variable gained or lost its value.
    // Going from no value to 3.5 sets both, while 3.5 to 4 sets only "changed".
    bool changed = false, flipped = false;
    const auto apply = [&](const PropertyList& record) {
        const bool was = localValidity();
        changed = setValueFromInfo(record);
        flipped = was != localValidity();
    };
    if (std::optional<PropertyList> record = recordNamed(*records, entry)) {
        whichProperty_->setIsValid(true);
        apply(*record);
    } else if (std::optional<PropertyList> description = descriptionRecord(*source, entry)) {
        apply(*description);
    } else {
        // The entry has vanished. Only the first notice after a valid state counts as a change;
        // later ones find the selector already invalid and stop below. The last value is kept.
        const bool wasValid = whichProperty_->isValid();
        whichProperty_->setIsValid(false);
        changed = flipped = wasValid;
    }
    // An unchanged value ends the handling here, so neither the document nor the base class hears
    // of it.
    if (!changed) return;
    updateValidity();
    if (KRDocumentLink* doc = document()) {
        // A flip is announced as a change of the whole list, a mere new value only for this
        // variable and only while it is valid.
        if (flipped)
            doc->parameterListChanged();
        else if (isValid())
            doc->parameterValueChanged(this);
    }
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterFromDataGroup::lookUpQuietly() {
    KRGroupDataSource* source = dataSource();
    const std::optional<std::vector<PropertyList>> records = source ? source->parameterRecords() : std::nullopt;
    std::optional<PropertyList> record = records ? recordNamed(*records, whichProperty_->selectedEntry()) : std::nullopt;
    // Having records implies a non-null source, so the dereference needs no test of its own.
    if (!record && records) record = descriptionRecord(*source, whichProperty_->selectedEntry());
    whichProperty_->setIsValid(record.has_value());
    if (record) setValueFromInfo(*record);
    updateValidity();
}

// The base class goes first, so the lookup runs on established connections.
void KRParameterFromDataGroup::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    lookUpQuietly();
}

std::optional<std::string> KRParameterFromDataGroup::whyIsThisInvalid() const {
    // The group is checked first, since an entry means nothing without one.
    if (!whichGroup_->selectedGroup()) return std::string("No group selected");
    if (whichProperty_->selectedEntry().empty()) return std::string("No variable selected");
    return KRParameterController::whyIsThisInvalid();
}

std::string KRParameterFromDataGroup::description() const { return "Parameter value \"" + name() + "\", From group"; }

PropertyList KRParameterFromDataGroup::propertyList(const PropertyList& context) {
    PropertyList dict = KRParameterController::propertyList(context);
    // Set after the base class has filled the dictionary, so the numeric kind code replaces any
    // "Type" written there.
    dict.set("Type", PropertyList::integer(kindCode()));
    if (const PropertyList* open = dict.get("Open")) dict.set("Open", PropertyList::integer(open->asBool() ? 1 : 0));
    return dict;
}

void KRParameterFromDataGroup::fillFromPropertyList(const PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    KRDocumentLink* doc = document();
    // While a document is being read the lookup is left to establishDependencyConnections.
    if (!doc || !doc->beingRead()) lookUpQuietly();
}

// ---- the two variants ------------------------------------------------------------------

double KRParameterNumberFromDataGroup::valueOfVariable() const {
    return valueToReturn_.value_or(std::numeric_limits<double>::quiet_NaN());
}

bool KRParameterNumberFromDataGroup::setValueFromInfo(const PropertyList& record) {
    const PropertyList* value = record.get("Value");
    const std::optional<double> now = value && value->isNumber() ? std::optional<double>(value->asReal()) : std::nullopt;
    // The number alone decides: an equal one leaves the shown text as it is. NaN never equals
    // itself, so it always counts as a change.
    if (now && valueToReturn_ && *now == *valueToReturn_) return false;
    valueToReturn_ = now;
    const PropertyList* text = record.get("String");
    display(text && text->isString() ? text->asString() : std::string());
    return true;
}

bool KRParameterStringFromDataGroup::setValueFromInfo(const PropertyList& record) {
    const PropertyList* text = record.get("String");
    // A missing "String" reads as empty text. The first record applied still counts as a change,
    // because an unset value differs from an empty one.
    const std::string now = text && text->isString() ? text->asString() : std::string();
    if (stringToReturn_ && *stringToReturn_ == now) return false;
    stringToReturn_ = now;
    display(now);
    return true;
}

// ---- the panel ----

void KRParameterFromDataGroup::display(const std::string& text) {
    // Remembered even without a field, so a field made later can start with it.
    displayed_ = text;
    if (displayNumber_ && displayNumber_->stringValue() != text) displayNumber_->setStringValue(text);
}

void KRParameterFromDataGroup::containingView() {
    // Asked before the base class call, which may create the view.
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !displayNumber_) {
        displayNumber_ = std::make_shared<platform::TextField>();
        displayNumber_->setEditable(false);
        display(displayed_);
    }
}

std::vector<KRVariable::RowLine> KRParameterFromDataGroup::rowLines() {
    std::vector<RowLine> lines = KRVariableSettingLines::settings(*this, {"Group", "Property"});
    lines.push_back(KRVariableSettingLines::readOut("Value", displayNumber_));
    return lines;
}

void KRParameterFromDataGroup::disconnectUI() {
    // Only the field goes; the remembered text stays for the next one.
    displayNumber_.reset();
    KRParameterController::disconnectUI();
}
