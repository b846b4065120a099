/*
 * Supplies a variable's value from one entry of a data file. Four input controllers hold the
 * choice: the group, the variable name, a separate time, and whether that time or the group's
 * counts. nameOfVariableInFile turns them into an entry name, recomputeValues hands that name to
 * the variant's readEntry, and the number or text found is cached until a changed setting or
 * supplier clears valueUpToDate_. Validity, description and value go through recomputeValues
 * first, so the file is read on demand.
 */
#include "app/Variables/Derived/KRParameterFromDataFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Variables/Derived/KRAttachedParameter.h"
#include "app/InputControllers/KRGroupSelectorController.h"
#include "app/InputControllers/KRDynamicMenuInputController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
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

std::shared_ptr<KRParameterFromDataFile> KRParameterFromDataFile::createForFileVariable(KRDocumentLink* document,
                                                                                     KRDataColumnQXBinFile& group,
                                                                                     const std::string& variable) {
    const auto offers = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), variable) != names.end();
    };
    // Numbers are tried first, so a name offered in both lists becomes a number variable. A name
    // in neither list gives null.
    std::shared_ptr<KRParameterFromDataFile> made;
    if (offers(group.contents().numberVariablesInFile()))
        made = KRParameterFromDataFileNumber::createValueFor(document);
    else if (offers(group.contents().textVariablesInFile()))
        made = KRParameterFromDataFileText::createValueFor(document);
    if (!made) return nullptr;
    // The group goes in before the name, because the menu of names is answered from the selected
    // group.
    made->setSelectedGroup(&group);
    made->setSelectedVariable(variable);
    made->setVariableName(variable);
    return made;
}

// The controllers are made on the first call only. The setters and lookups below use them without
// a null check, so this has to run before any of them.
void KRParameterFromDataFile::finishConnections() {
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
    property_->shouldCheckSelection();
    valueUpToDate_ = false;
}

void KRParameterFromDataFile::setSelectedVariable(const std::string& name) {
    property_->setSelectedEntry(name);
    valueUpToDate_ = false;
}

// A group start of another class, with no data file behind it, gives null here just as an empty
// selection does, and callers treat the two alike.
KRDataColumnQXBinFile* KRParameterFromDataFile::selectedGroup() const {
    return dynamic_cast<KRDataColumnQXBinFile*>(dataFile_->selectedGroup());
}

std::optional<std::vector<std::string>> KRParameterFromDataFile::namesForDynamicMenu(KRDynamicMenuInputController&) {
    KRDataColumnQXBinFile* group = selectedGroup();
    return group ? variableNames(*group) : std::vector<std::string>();
}

std::optional<std::string> KRParameterFromDataFile::nameOfVariableInFile() const {
    KRDataColumnQXBinFile* group = selectedGroup();
    if (!group) return std::nullopt;
    const std::string& name = property_->selectedEntry();
    if (timeOption_->whichTagSelected() == kFollowGroupTime)
        return group->nameForElementOverwriteTimeWithTime(name, false, 0);
    // A missing, NaN or negative time counts as 0, so -3 reads the entry for time 0 while 2.5
    // stays as it is. Infinity passes both tests and goes on unchanged; the slider stores it for
    // the last step.
    double time = overwriteTime_->number().value_or(std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(time) || time < 0) time = 0;
    return group->nameForElementOverwriteTimeWithTime(name, true, time);
}

void KRParameterFromDataFile::recomputeValues() const {
    if (valueUpToDate_) return;
    // The flag is set before the lookup, so a failed one is remembered too and the file is not
    // asked again until something clears the flag. The old value is dropped first, so a failure
    // leaves no value rather than a stale one.
    valueUpToDate_ = true;
    dropValue();
    KRDataColumnQXBinFile* group = selectedGroup();
    const std::optional<std::string> entry = nameOfVariableInFile();
    if (group && entry && group->dataFile()) readEntry(*group, *entry);
}

bool KRParameterFromDataFile::localValidity() const {
    recomputeValues();
    return hasValue();
}

// Reports the first obstacle in the order a user would clear them: name, group, variable, value.
// The file is consulted only once the earlier settings are filled in.
std::optional<std::string> KRParameterFromDataFile::whyIsThisInvalid() const {
    if (!nameIsValid()) return KRParameterController::whyIsThisInvalid();
    if (!selectedGroup()) return std::string("Need to select a group linked to a data file");
    if (property_->selectedEntry().empty()) return std::string("No variable selected");
    recomputeValues();
    if (!hasValue())
        return "The data file has no value for \"" + property_->selectedEntry() + "\" at this time";
    return KRParameterController::whyIsThisInvalid();
}

VQBoundingRange KRParameterFromDataFile::rangeOfSliderFor(KRNumberInputController&) {
    KRDataColumnQXBinFile* group = selectedGroup();
    if (!group) return VQBoundingRangeCreateEmpty();
    const std::vector<double>& times = group->contents().timeForVariable(property_->selectedEntry());
    if (times.empty()) return VQBoundingRangeCreateEmpty();
    // The slider starts at 0 even if the first step is later: steps at 2, 5 and 9 give a range
    // from 0 to 9.
    return VQBoundingRange{0, times.back(), false, true};
}

double KRParameterFromDataFile::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange& range,
                                                                    double proposed) {
    // The right end of the slider stands for the last step, however far the file grows.
    if (proposed == range.maxR && range.maxR > range.minR) return std::numeric_limits<double>::infinity();
    KRDataColumnQXBinFile* group = selectedGroup();
    if (!group) return 0;
    const std::vector<double>& times = group->contents().timeForVariable(property_->selectedEntry());
    if (times.empty()) return 0;
    // Snaps to the nearest recorded step, a tie going to the earlier one. With steps 0, 10 and 20,
    // a proposed 14 or 15 gives 10 and 16 gives 20. Ahead of the first step there is no lower
    // neighbour, so the first step is taken.
    const int64_t below = KRQXBinFileContents::indexAtOrBelow(times, proposed);
    const size_t next = size_t(below + 1);
    if (next < times.size()) {
        if (below < 0) return times[next];
        const double low = times[size_t(below)], high = times[next];
        return proposed - low <= high - proposed ? low : high;
    }
    // From the last step on there is no higher neighbour, and the last step is the answer.
    return below >= 0 ? times[size_t(below)] : proposed;
}

// A new group may offer other variables, so the menu rechecks its selection before dependents hear
// of the change. An ignored overwrite time takes effect once the time option is switched, since
// that change comes through here as well and clears the cache.
void KRParameterFromDataFile::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == dataFile_.get()) property_->shouldCheckSelection();
    // While the group's time counts, the overwrite time is a setting kept for later.
    if (supplier == overwriteTime_.get() && timeOption_->whichTagSelected() == kFollowGroupTime) return;
    valueUpToDate_ = false;
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterFromDataFile::fillFromPropertyList(const platform::PropertyList& dictionary) {
    KRParameterController::fillFromPropertyList(dictionary);
    // The flag must be cleared before validity is updated; otherwise localValidity would answer
    // from the value cached under the previous settings.
    valueUpToDate_ = false;
    updateValidity();
}

void KRParameterFromDataFile::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    // A lookup made before the connections existed may have found no group, and that failure is
    // cached like a value, so it has to be repeated now.
    valueUpToDate_ = false;
    updateValidity();
}

// ---- the two variants ------------------------------------------------------------------

std::vector<std::string> KRParameterFromDataFileNumber::variableNames(KRDataColumnQXBinFile& group) const {
    return group.contents().numberVariablesInFile();
}

// The data file is used without a check because recomputeValues calls this only when the group has
// one. An entry that is not readable as a number leaves the cache empty.
void KRParameterFromDataFileNumber::readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const {
    if (std::optional<VQNumber> number = group.dataFile()->readNumber(entry)) cachedValue_ = number->doubleValue();
}

double KRParameterFromDataFileNumber::valueOfVariable() const {
    recomputeValues();
    return cachedValue_.value_or(std::numeric_limits<double>::quiet_NaN());
}

// The text is limited to 9 significant digits, so 3.14159265358979 reads 3.14159265, while
// valueOfVariable returns the full double.
std::optional<std::string> KRParameterFromDataFileNumber::valueDescription() const {
    recomputeValues();
    if (!cachedValue_) return std::nullopt;
    return VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true)->convertNumber(*cachedValue_);
}

std::vector<std::string> KRParameterFromDataFileText::variableNames(KRDataColumnQXBinFile& group) const {
    return group.contents().textVariablesInFile();
}

void KRParameterFromDataFileText::readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const {
    cachedValue_ = group.dataFile()->readRawString(entry);
}

// A missing value and an empty stored text both come back as an empty string here;
// valueDescription tells them apart by returning none for the missing one.
std::string KRParameterFromDataFileText::valueOfString() const {
    recomputeValues();
    return cachedValue_.value_or("");
}

std::optional<std::string> KRParameterFromDataFileText::valueDescription() const {
    recomputeValues();
    return cachedValue_;
}
