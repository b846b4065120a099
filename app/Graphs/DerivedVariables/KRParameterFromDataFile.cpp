/*
 * Looks up one named entry of a data file and offers it as a number or a text. The selected group
 * or subgroup, the variable name and the time settings are combined into an entry name, which
 * recomputeValues reads through the derived class's readEntry. The result is cached behind
 * valueUpToDate_, so a path that changes a setting must clear that flag before anyone asks for the
 * value or its validity. The derived classes differ in the names they offer, the kind of value
 * they read and how they show it.
 */
#include "app/Graphs/DerivedVariables/KRParameterFromDataFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Graphs/DerivedVariables/KRAttachedParameter.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression_Base.h"
#include "app/Settings/InputControllers/KRGroupSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"

namespace {
constexpr int32_t kFollowGroupTime = 1;
}  // namespace

std::shared_ptr<KRParameterFromDataFileNumber> KRParameterFromDataFileNumber::createValueFor(KRDocumentLink* document) {
    return attachedParameter<KRParameterFromDataFileNumber>(document);
}

std::shared_ptr<KRParameterFromDataFileText> KRParameterFromDataFileText::createValueFor(KRDocumentLink* document) {
    return attachedParameter<KRParameterFromDataFileText>(document);
}

// Makes a parameter for a variable the owner offers and selects it. Returns null when the owner is
// neither a file group nor a table, or when it offers no variable of that name.
std::shared_ptr<KRParameterFromDataFile> KRParameterFromDataFile::createForFileVariable(KRDocumentLink* document,
                                                                                     KRDataColumnCollapserOpen& owner,
                                                                                     const std::string& variable) {
    const auto offers = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), variable) != names.end();
    };
    auto* group = dynamic_cast<KRDataColumnQXBinFile*>(&owner);
    auto* subgroup = dynamic_cast<KRDataColumnQXBinTable*>(&owner);
    if (!group && !subgroup) return nullptr;
    std::shared_ptr<KRParameterFromDataFile> made;
    // Numbers are tried first, so a name offered both as number and as text becomes a number
    // parameter.
    if (offers(group ? group->contents().numberVariablesInFile() : subgroup->numberVariablesInTable()))
        made = KRParameterFromDataFileNumber::createValueFor(document);
    else if (offers(group ? group->contents().textVariablesInFile() : subgroup->textVariablesInTable()))
        made = KRParameterFromDataFileText::createValueFor(document);
    if (!made) return nullptr;
    // The group goes first because the names the menu can offer come from it.
    made->setSelectedGroup(&owner);
    made->setSelectedVariable(variable);
    made->setVariableName(variable);
    return made;
}

void KRParameterFromDataFile::finishConnections() {
    // Made and connected once; a repeated call goes straight to the base class.
    if (!dataFile_) {
        dataFile_ = std::make_shared<KRGroupSelectorController>();
        property_ = std::make_shared<KRDynamicMenuInputController>();
        overwriteTime_ = std::make_shared<KRNumberInputController>("1");
        timeOption_ = std::make_shared<KRMenuInputController>(kFollowGroupTime);
        connectWithName(dataFile_, "Data File");
        connectWithName(property_, "Variable Name");
        connectWithName(overwriteTime_, "Overwrite Time");
        connectWithName(timeOption_, "Time Option");
    }
    KRParameterController::finishConnections();
}

// These three questions are the ones answered by namesForDynamicMenu, rangeOfSliderFor and
// valueForSliderForRangeProposedValue below; the others are left to the base class.
bool KRParameterFromDataFile::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::NamesForDynamicMenu:
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForSlider:
            return true;
        default:
            return KRParameterController::answers(question);
    }
}

void KRParameterFromDataFile::setSelectedGroup(KRColumnLink* group) {
    dataFile_->setSelectedGroup(group);
    // The variable selected so far may not exist in the new group, so the menu is told to check
    // it.
    property_->shouldCheckSelection();
    valueUpToDate_ = false;
}

void KRParameterFromDataFile::setSelectedVariable(const std::string& name) {
    property_->setSelectedEntry(name);
    valueUpToDate_ = false;
}

// A selected table answers with the file group it belongs to, so callers can treat both selections
// alike; null means that neither kind is selected.
KRDataColumnQXBinFile* KRParameterFromDataFile::selectedGroup() const {
    if (KRDataColumnQXBinTable* subgroup = selectedSubgroup()) return subgroup->fileGroup();
    return dynamic_cast<KRDataColumnQXBinFile*>(dataFile_->selectedGroup());
}

KRDataColumnQXBinTable* KRParameterFromDataFile::selectedSubgroup() const {
    return dynamic_cast<KRDataColumnQXBinTable*>(dataFile_->selectedGroup());
}

// Without a usable group the answer is an empty list and not an absent one.
std::optional<std::vector<std::string>> KRParameterFromDataFile::namesForDynamicMenu(KRDynamicMenuInputController&) {
    auto* owner = dynamic_cast<KRDataColumnCollapserOpen*>(dataFile_->selectedGroup());
    return owner && selectedGroup() ? variableNames(*owner) : std::vector<std::string>();
}

// Builds the name under which the value is stored in the file. A table decides by itself, a file
// group either uses its own time or is given the overwrite time.
std::optional<std::string> KRParameterFromDataFile::nameOfVariableInFile() const {
    KRDataColumnQXBinFile* group = selectedGroup();
    if (!group) return std::nullopt;
    const std::string& name = property_->selectedEntry();
    // A subgroup names its entries at its own time.
    if (KRDataColumnQXBinTable* subgroup = selectedSubgroup()) return subgroup->nameForElement(name, *group);
    if (timeOption_->whichTagSelected() == kFollowGroupTime)
        return group->nameForElementOverwriteTimeWithTime(name, false, 0);
    // A missing, NaN or negative time becomes 0. Infinity passes through unchanged, as it is what
    // the slider answers for its right end.
    double time = overwriteTime_->number().value_or(std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(time) || time < 0) time = 0;
    return group->nameForElementOverwriteTimeWithTime(name, true, time);
}

// Reads at most once per change, from whichever const method asks first.
void KRParameterFromDataFile::recomputeValues() const {
    if (valueUpToDate_) return;
    // Set before the read, so a failed read is remembered too and the file is not asked again
    // until a setting clears the flag.
    valueUpToDate_ = true;
    // The old value goes first; otherwise a missing group or entry would leave it standing as if
    // it were current.
    dropValue();
    KRDataColumnQXBinFile* group = selectedGroup();
    const std::optional<std::string> entry = nameOfVariableInFile();
    if (group && entry && group->dataFile()) readEntry(*group, *entry);
}

bool KRParameterFromDataFile::localValidity() const {
    // Validity depends on what the file holds, so asking for it can cause a read.
    recomputeValues();
    return hasValue();
}

// Goes from the name to the group, the variable and then the value, so the message names the
// earliest step that fails. Only the last one needs a read.
std::optional<std::string> KRParameterFromDataFile::whyIsThisInvalid() const {
    if (!nameIsValid()) return KRParameterController::whyIsThisInvalid();
    if (!selectedGroup()) return std::string("Need to select a group linked to a data file");
    if (property_->selectedEntry().empty()) return std::string("No variable selected");
    recomputeValues();
    if (!hasValue())
        return "The data file has no value for \"" + property_->selectedEntry() + "\" at this time";
    return KRParameterController::whyIsThisInvalid();
}

// A table has one set of times for all its variables, while a file group is asked for those of the
// selected variable.
std::vector<double> KRParameterFromDataFile::timeValues() const {
    if (KRDataColumnQXBinTable* subgroup = selectedSubgroup()) return subgroup->timeForVariable();
    KRDataColumnQXBinFile* group = selectedGroup();
    return group ? group->contents().timeForVariable(property_->selectedEntry()) : std::vector<double>{};
}

VQBoundingRange KRParameterFromDataFile::rangeOfSliderFor(KRNumberInputController&) {
    const std::vector<double> times = timeValues();
    if (times.empty()) return VQBoundingRangeCreateEmpty();
    // The upper end is the last time in the list, so this relies on the times being in ascending
    // order.
    return VQBoundingRange{0, times.back(), false, true};
}

// Snaps a slider position to a stored time. With times 0, 10 and 20, a proposal of 14 gives 10
// because 4 is less than 6, 15 is a tie and also gives 10, and 16 gives 20. The maximum of the
// range, here 20, gives infinity.
double KRParameterFromDataFile::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange& range,
                                                                    double proposed) {
    // The right end of the slider stands for the last step, however far the file grows.
    if (proposed == range.maxR && range.maxR > range.minR) return std::numeric_limits<double>::infinity();
    // Without a group or without times there is nothing to snap to, and the answer is 0.
    if (!selectedGroup()) return 0;
    const std::vector<double> times = timeValues();
    if (times.empty()) return 0;
    const int64_t below = KRQXBinFileContents::indexAtOrBelow(times, proposed);
    // An index of -1, for a proposal before the first time, makes this 0, so the first time is
    // returned.
    const size_t next = size_t(below + 1);
    if (next < times.size()) {
        if (below < 0) return times[next];
        const double low = times[size_t(below)], high = times[next];
        return proposed - low <= high - proposed ? low : high;
    }
    // With no later time to compare, the last one is taken.
    return below >= 0 ? times[size_t(below)] : proposed;
}

// When the overwrite time is edited while the group's time counts, this returns early: the cache
// is kept and the base class is not told.
void KRParameterFromDataFile::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == dataFile_.get()) property_->shouldCheckSelection();
    // While the group's time counts, the overwrite time is a setting kept for later.
    if (supplier == overwriteTime_.get() && timeOption_->whichTagSelected() == kFollowGroupTime) return;
    // Cleared before the base class is called, so a look-up made during that call reads the new
    // entry.
    valueUpToDate_ = false;
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterFromDataFile::fillFromPropertyList(const platform::PropertyList& dictionary) {
    KRParameterController::fillFromPropertyList(dictionary);
    // Cleared before updateValidity, so that a validity check made there does not rest on the
    // value from before the loading.
    valueUpToDate_ = false;
    updateValidity();
}

void KRParameterFromDataFile::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    // What was read before the connections were made may be outdated, so the next question reads
    // afresh.
    valueUpToDate_ = false;
    updateValidity();
}

// ---- the panel ----------------------------------------------------------------------------

void KRParameterFromDataFile::containingView() {
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    // The field is made only along with a new view, and is read-only because its text comes from
    // the file.
    if (fresh && !valueField_) {
        valueField_ = std::make_shared<platform::TextField>();
        valueField_->setEditable(false);
        forceViewReset();
    }
}

void KRParameterFromDataFile::disconnectUI() {
    valueField_.reset();
    KRParameterController::disconnectUI();
}

void KRParameterFromDataFile::forceViewReset() {
    if (valueField_) {
        // showValueIn shows the cache as it stands, so the cache has to be brought up to date
        // first.
        recomputeValues();
        showValueIn(*valueField_);
    }
    // Runs with or without a field, so validity is kept current while no panel is open.
    updateValidity();
}

// ---- the two variants ------------------------------------------------------------------

std::vector<std::string> KRParameterFromDataFileNumber::variableNames(KRDataColumnCollapserOpen& owner) const {
    if (auto* subgroup = dynamic_cast<KRDataColumnQXBinTable*>(&owner)) return subgroup->numberVariablesInTable();
    auto* group = dynamic_cast<KRDataColumnQXBinFile*>(&owner);
    return group ? group->contents().numberVariablesInFile() : std::vector<std::string>{};
}

void KRParameterFromDataFileNumber::readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const {
    // An entry that cannot be read as a number leaves the cache empty, as recomputeValues made it.
    if (std::optional<VQNumber> number = group.dataFile()->readNumber(entry)) cachedValue_ = number->doubleValue();
}

double KRParameterFromDataFileNumber::valueOfVariable() const {
    recomputeValues();
    // NaN stands for no value here, whereas valueDescription answers with nothing at all.
    return cachedValue_.value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<std::string> KRParameterFromDataFileNumber::valueDescription() const {
    recomputeValues();
    if (!cachedValue_) return std::nullopt;
    return VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true)->convertNumber(*cachedValue_);
}

void KRParameterFromDataFileNumber::showValueIn(platform::TextField& field) const {
    KRParameterNumberFromExpression_Base::convertNumberPutInto(cachedValue_, &field);
}

std::vector<std::string> KRParameterFromDataFileText::variableNames(KRDataColumnCollapserOpen& owner) const {
    if (auto* subgroup = dynamic_cast<KRDataColumnQXBinTable*>(&owner)) return subgroup->textVariablesInTable();
    auto* group = dynamic_cast<KRDataColumnQXBinFile*>(&owner);
    return group ? group->contents().textVariablesInFile() : std::vector<std::string>{};
}

void KRParameterFromDataFileText::readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const {
    // The optional result is stored as it comes, so an absent entry also overwrites the cache.
    cachedValue_ = group.dataFile()->readRawString(entry);
}

std::string KRParameterFromDataFileText::valueOfString() const {
    recomputeValues();
    // A missing entry and an empty one both give an empty text; valueDescription tells them apart.
    return cachedValue_.value_or("");
}

std::optional<std::string> KRParameterFromDataFileText::valueDescription() const {
    recomputeValues();
    return cachedValue_;
}

void KRParameterFromDataFileText::showValueIn(platform::TextField& field) const {
    const std::string text = cachedValue_.value_or("");
    // The field is written only when its text differs, which spares it needless updates.
    if (field.stringValue() != text) field.setStringValue(text);
}
