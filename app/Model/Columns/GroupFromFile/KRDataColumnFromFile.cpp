/*
 * Turns a column's three settings into a cache source made of file, entry, generation and
 * document, and leaves it to the cache whether cells have to be read again. The inputs must be
 * created before they are connected. Two weak links to a group are kept apart: group_ is set by
 * each refresh from the data sources and feeds the variable menu and the error text, while
 * assigned_ is set from outside through belongsToFile, which reports whether it changed.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFile.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/DataStorage/VQDataFile.h"

KRDataColumnFromFile::KRDataColumnFromFile() = default;
KRDataColumnFromFile::~KRDataColumnFromFile() = default;

void KRDataColumnFromFile::createFileColumnInputs() {
    columnName_ = std::make_shared<KRDynamicMenuInputController>();
    overwriteTime_ = std::make_shared<KRNumberInputController>("group");
    timeOption_ = std::make_shared<KRMenuInputController>(1);
}

void KRDataColumnFromFile::connectFileColumnInputs(AmbrelColumn& owner) {
    owner.connectWithName(columnName_, "Column Name");
    overwriteTime_->allowParameters({"group"});
    owner.connectWithName(overwriteTime_, "Overwrite time");
    owner.connectWithName(timeOption_, "Time Option");
}

// Searches from the back, so with an outer and then an inner group in the list the inner one is
// returned.
KRDataColumnGroupFromFile* KRDataColumnFromFile::groupAmong(const std::vector<AmbrelColumn*>& sources) {
    for (auto at = sources.rbegin(); at != sources.rend(); ++at)
        if (auto* group = dynamic_cast<KRDataColumnGroupFromFile*>(*at)) return group;
    return nullptr;
}

// An expired link reads as null, so passing null after the old group has died counts as no change.
bool KRDataColumnFromFile::belongsToFile(KRDataColumnGroupFromFile* group) {
    if (assigned_.lock().get() == group) return false;
    assigned_ = group ? std::static_pointer_cast<KRDataColumnGroupFromFile>(group->shared_from_this())
                      : std::shared_ptr<KRDataColumnGroupFromFile>();
    return true;
}

std::string KRDataColumnFromFile::selectedName() const { return columnName_ ? columnName_->selectedEntry() : ""; }

void KRDataColumnFromFile::setColumnNamePartOfCreation(const std::string& name) {
    if (columnName_) columnName_->setSelectedEntry(name);
}

std::optional<std::vector<std::string>> KRDataColumnFromFile::variableNames() const {
    auto group = group_.lock();
    if (!group) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& v : group->variablesInFile())
        if (v.typeName == myType()) names.push_back(v.name);
    return names;
}

std::optional<std::string> KRDataColumnFromFile::selectionError() const {
    const auto names = variableNames();
    const std::string selected = selectedName();
    // Before the column has met a group names has no value, so the error is reported then too.
    if (names && std::find(names->begin(), names->end(), selected) != names->end()) return std::nullopt;
    return std::string("Could not find the selected variable");
}

std::optional<KRImportedCells> KRDataColumnFromFile::refreshFileContent(const std::vector<AmbrelColumn*>& sources,
                                                                         const KRLinkedElementCache::Reader& read,
                                                                         const std::function<KRImportedCells()>& empty) {
    KRDataColumnGroupFromFile* group = groupAmong(sources);
    group_ = group ? std::static_pointer_cast<KRDataColumnGroupFromFile>(group->shared_from_this())
                   : std::shared_ptr<KRDataColumnGroupFromFile>();
    KRLinkedElementCache::Source source;
    const std::string name = selectedName();
    // The choice also enters the generation's lowest bit: file generation 5 gives 10 with the
    // group's time and 11 with a time of its own.
    const bool ownTime = timeOption_ && timeOption_->whichTagSelected() != 1;
    if (group && !name.empty()) {
        if (ownTime) {
            // "Overwrite time" with "group" standing for the group's time.
            const std::map<std::string, double> values{{"group", group->currentTimeValue()}};
            // A setting that yields no number goes on as NaN; with the text "group" and a group
            // time of 2, t is 2.
            const double t = overwriteTime_->numberOverwriteParameters(&values).value_or(NAN);
            source.file = group->dataFile();
            source.entry = group->nameForElementAtTime(name, t);
        } else {
            source.entry = group->nameForElement(name);
            source.file = group->dataFileForElement(name);
        }
        // Both ways may name the same entry in different files.
        source.generation = group->fileGeneration() * 2 + (ownTime ? 1 : 0);
        source.document = group->document();
    } else {
        // Without a group or a selected name no file or entry is filled in, and -2 marks that
        // state for the cache.
        source.generation = -2;
    }
    return cache_.refreshFrom(source, read, empty);
}
