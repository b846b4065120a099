/*
 * Resolves a file name, has a subclass open or convert that file, and turns its table into a list
 * of members that columns look up by name. Data comes in through loadInFile, which calls
 * loadInFileFromDisk; the file handed to setConvertedDataFileOwner is then read by
 * updateInformationFromFile. Columns ask nameForElement for an entry name and dataFileForElement
 * for the file holding it. The stacked copies are a cache derived from the loaded file, so they
 * are dropped whenever that file changes. Changes of file or stacking raise fileGeneration_, while
 * a change of time only tells the members.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <unistd.h>

#include "app/Model/Columns/GroupFromFile/KRFileGroupStacking.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinFileContents.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {
const std::string kTable = "Var";
}  // namespace

// times_ starts as an empty vector and is replaced only by another vector, so it is never null and
// the methods below dereference it unchecked.
KRDataColumnGroupFromFile::KRDataColumnGroupFromFile(KRDocumentLink* document)
    : KRDataColumnCollapserOpen(document), times_(std::make_shared<std::vector<double>>()) {}

namespace {
// A temporary file the group converted is closed before it goes: a data
// file being written that is dropped unclosed counts as a failed save and
// says so, which is no news for a file that is deleted anyway.
void release(std::shared_ptr<VQDataFile>& file, bool temporary) {
    if (file && temporary) file->closeFile();
    file.reset();
}
}  // namespace

// The files close before their owners delete them.
KRDataColumnGroupFromFile::~KRDataColumnGroupFromFile() {
    release(dataFile_, dataFileOwner_ != nullptr);
    dataFileOwner_.reset();
    dropStackedFile();
}

void KRDataColumnGroupFromFile::createForCommandLine() {
    KRDataColumnCollapserOpen::createForCommandLine();
    fileName_ = std::make_shared<KRTextInputController>("");
}

// Optional: a group that never calls this has null inputs, which the methods below read as time 0
// and no stacking.
void KRDataColumnGroupFromFile::createTimeInputs() {
    timeValue_ = std::make_shared<KRNumberInputController>("0");
    combineTimes_ = std::make_shared<KRMenuInputController>(1);
}

void KRDataColumnGroupFromFile::finishConnections() {
    connectWithName(fileName_, "File Name");
    if (timeValue_) connectWithName(timeValue_, "Time Value");
    if (combineTimes_) connectWithName(combineTimes_, "Combine Times");
    KRDataColumnCollapserOpen::finishConnections();
}

std::string KRDataColumnGroupFromFile::fileName() const { return fileName_ ? fileName_->stringValue() : std::string(); }

void KRDataColumnGroupFromFile::setFileNameRecordUndo(const std::string& path, bool recordUndo) {
    if (fileName_) fileName_->setStringValueRecordUndo(path, recordUndo);
}

void KRDataColumnGroupFromFile::setTimeValueRecordUndo(double time, bool recordUndo) {
    if (timeValue_) timeValue_->setNumberRecordUndo(time, recordUndo);
}

void KRDataColumnGroupFromFile::setCombineTimesRecordUndo(int32_t tag, bool recordUndo) {
    if (combineTimes_) combineTimes_->setTagRecordUndo(tag, recordUndo);
}

void KRDataColumnGroupFromFile::loadInFile() {
    // Relative names are read from the document's folder.
    std::string path = fileName();
    const KRDocumentLink* doc = document();
    // With a document in /work/plots, "data/a.json" becomes "/work/plots/data/a.json". While the
    // document has no path yet, a relative name stays as it is and resolves against the process's
    // working directory.
    if (!path.empty() && path[0] != '/' && doc && !doc->documentFilePath().empty())
        path = (std::filesystem::path(doc->documentFilePath()).parent_path() / path).string();
    // Kept even when the load fails, since reloadDataFile and the problem messages work from it.
    resolvedFileName_ = path;
    std::error_code ec;
    // A folder counts: the folder group reads one.
    const bool exists = !path.empty() && std::filesystem::exists(path, ec);
    if (exists && ::access(path.c_str(), R_OK) == 0) {
        // The old message goes before the load, because setConvertedDataFileOwner may set a new
        // one during it.
        setFileProblem("");
        loadInFileFromDisk();
        return;
    }
    // The file's own name: the line is narrow, the full path is in the field above.
    const std::string name = std::filesystem::path(path).filename().string();
    // The empty name is tested first: it also counts as not existing, but no file chosen is not a
    // problem to report.
    if (path.empty()) setFileProblem("");
    else if (!exists) setFileProblem("The file " + name + " is not there.");
    else setFileProblem("The file " + name + " cannot be read.");
    clearFile();
    tellMyChildrenAboutChangedStructured();
}

void KRDataColumnGroupFromFile::reloadDataFile() {
    if (loadInFileFromDisk()) tellAllDescendantsAboutFileChange();
}

void KRDataColumnGroupFromFile::dropStackedFile() {
    // The stacked copies are the group's own scratch file, still being
    // written: it goes from the disk as it is, never synced nor put in place.
    if (stackedFile_) stackedFile_->deleteFileFromDisk();
    stackedFile_.reset();
    stackedOwner_.reset();
    stacked_.clear();
}

// Leaves variables_ and times_ as they were, so a lookup must test dataFile_ as well as the member
// list. Without a loaded file it returns at once and the views are not refreshed.
void KRDataColumnGroupFromFile::clearFile() {
    if (!dataFile_) return;
    release(dataFile_, dataFileOwner_ != nullptr);
    dataFileOwner_.reset();
    dropStackedFile();
    updateFileViews();
}

void KRDataColumnGroupFromFile::setConvertedDataFileOwner(std::shared_ptr<VQDataFile> file,
                                                          std::shared_ptr<VQContainerFileName> owner) {
    // Clearing first closes a converted file while its owner still holds it; plain assignment
    // below would drop it unclosed.
    if (dataFile_) clearFile();
    // A file there that does not open as data says so in the group's summary.
    if (!file && !resolvedFileName_.empty())
        setFileProblem("The file " + std::filesystem::path(resolvedFileName_).filename().string() +
                       " cannot be read as data.");
    dataFile_ = std::move(file);
    // The owner is kept only along with a file. A non-null owner is also what marks dataFile_ as
    // temporary for release.
    dataFileOwner_ = dataFile_ ? std::move(owner) : nullptr;
    // Must run before the test below, which looks at the member list it rebuilds.
    updateInformationFromFile();
    // A file that opens without a table of variables has nothing to list: said too.
    if (dataFile_ && variables_.empty() && fileProblem_.empty() && !resolvedFileName_.empty())
        setFileProblem("The file " + std::filesystem::path(resolvedFileName_).filename().string() +
                       " holds no table of variables.");
    tellMyChildrenAboutChangedStructured();
}

// Builds the new lists in locals and swaps them in at the end. Without a file, they stay empty and
// the group lists nothing.
void KRDataColumnGroupFromFile::updateInformationFromFile() {
    // Stacked copies hold the steps and row counts read before.
    dropStackedFile();
    std::vector<Variable> variables;
    std::map<std::string, size_t> byName;
    auto times = std::make_shared<std::vector<double>>();
    if (dataFile_) {
        auto structure = VQVariableStructure::readVariableStructureFor(kTable, *dataFile_);
        *times = KRQXBinFileContents::readTimeInformation(*dataFile_, kTable);
        // A table without time information counts as one step at time 0, so its row count is read
        // and time lookups find it.
        if (times->empty() && dataFile_->contains(kTable)) times->push_back(0);
        auto rows = std::make_shared<const std::vector<int64_t>>(readTableRows(*dataFile_, kTable, int64_t(times->size())));
        const auto names = structure && structure->isATable() ? structure->tableNames() : std::nullopt;
        const auto types = structure && structure->isATable() ? structure->tableTypes() : std::nullopt;
        for (size_t i = 0; names && types && i < names->size() && i < types->size(); ++i) {
            const auto& memberType = (*types)[i];
            std::string typeName = memberType ? memberType->type() : std::string();
            if (typeName == "String") typeName = "Text";
            // A member of another type is left out, but still counts for the positions after it.
            if (typeName != "Number" && typeName != "Date" && typeName != "Text") continue;
            Variable v;
            // A member stored as "String" gets a fresh "Text" structure, so that type and typeName
            // agree.
            v.type = memberType->type() == typeName ? memberType : VQVariableStructure::createWithType(typeName);
            v.typeName = typeName;
            v.name = (*names)[i];
            // Uses the position in the file's table, not in variables_: with types Number, an
            // unsupported one and Text, the last has "_2V" though it is stored at index 1.
            v.append = "_" + std::to_string(i) + "V";
            v.times = times;
            v.rows = rows;
            // When two members share a name both are listed, but a lookup by name finds the later
            // one.
            byName[v.name] = variables.size();
            variables.push_back(std::move(v));
        }
    }
    variables_ = std::move(variables);
    byName_ = std::move(byName);
    times_ = std::move(times);
    updateFileViews();
}

std::vector<int64_t> KRDataColumnGroupFromFile::readTableRows(VQDataStorage& file, const std::string& name,
                                                              int64_t steps) {
    // A missing, negative or NaN count gives 0. The upper limit lies below the int64_t maximum of
    // about 9.22e18, beyond which the cast would be undefined.
    auto count = [&](const std::string& entry) -> int64_t {
        auto n = file.readNumber(entry);
        const double d = n ? n->doubleValue() : 0;
        // A count that fits no integer is no count (a damaged file).
        return d > 0 && d < 9.0e18 ? int64_t(d) : 0;
    };
    if (steps <= 0) return {};
    // For "Var", a single step reads "Var_R" if present and otherwise "Var_0_R"; three steps read
    // "Var_0_R" to "Var_2_R".
    if (steps == 1 && file.contains(name + "_R")) return {count(name + "_R")};
    std::vector<int64_t> rows;
    rows.reserve(size_t(steps));
    for (int64_t t = 0; t < steps; ++t) rows.push_back(count(name + "_" + std::to_string(t) + "_R"));
    return rows;
}

// The pointer leads into variables_ and is valid only until updateInformationFromFile replaces the
// list.
const KRDataColumnGroupFromFile::Variable* KRDataColumnGroupFromFile::variableInformation(const std::string& name) const {
    auto at = byName_.find(name);
    return at == byName_.end() ? nullptr : &variables_[at->second];
}

bool KRDataColumnGroupFromFile::combinesTimeValues() const {
    return combineTimes_ && combineTimes_->whichTagSelected() == 2;
}

// Not const because, when stacking, it may first write the member's copy into the temporary file.
std::optional<std::string> KRDataColumnGroupFromFile::nameForElement(const std::string& name) {
    const Variable* v = variableInformation(name);
    if (name.empty() || !dataFile_ || !v) return std::nullopt;
    if (combinesTimeValues()) {
        makeSureStackedVariableExists(*v);
        return v->prefix + v->append;
    }
    return nameForElementAtTime(name, currentTimeValue());
}

double KRDataColumnGroupFromFile::currentTimeValue() const {
    // A time field holding no number gives NaN, for which nameForElementAtTime finds no entry.
    return timeValue_ ? timeValue_->number().value_or(NAN) : 0;
}

std::optional<std::string> KRDataColumnGroupFromFile::nameForElementAtTime(const std::string& name, double t) const {
    const Variable* v = variableInformation(name);
    if (name.empty() || !dataFile_ || !v || std::isnan(t)) return std::nullopt;
    const int64_t i = KRQXBinFileContents::indexAtOrBelow(*times_, t);
    if (i < 0) return std::nullopt;
    const std::string series = v->prefix + "_" + std::to_string(i) + v->append;
    // Only step 0 may be stored without a step number: for the member at position 3, "Var_0_3V" is
    // tried first, then "Var_3V". If neither is there, the numbered name is returned.
    if (i > 0 || dataFile_->contains(series)) return series;
    const std::string single = v->prefix + v->append;
    return dataFile_->contains(single) ? single : series;
}

// When stacking, call nameForElement first: stackedFile_ is null until the first copy is made.
std::shared_ptr<VQDataFile> KRDataColumnGroupFromFile::dataFileForElement(const std::string& name) const {
    const Variable* v = variableInformation(name);
    return combinesTimeValues() && v && v->rows ? stackedFile_ : dataFile_;
}

std::optional<std::pair<double, double>> KRDataColumnGroupFromFile::rangeOfSlider() const {
    if (times_->empty()) return std::nullopt;
    return std::make_pair(times_->front(), times_->back());
}

double KRDataColumnGroupFromFile::valueForSlider(double proposed, double low, double high) const {
    if (proposed == high && low < high) return std::numeric_limits<double>::infinity();
    const std::vector<double>& times = *times_;
    if (times.empty()) return proposed;
    // With times 0, 10 and 20, a proposed 14 lies 4 above 10 and 6 below 20 and gives 10; 15 is a
    // tie and also gives 10; 16 gives 20.
    const int64_t i = KRQXBinFileContents::indexAtOrBelow(times, proposed);
    if (i < 0) return times.front();
    const size_t k = size_t(i);
    // At or past the last time there is no upper neighbour to compare with.
    if (k + 1 == times.size()) return times[k];
    return proposed - times[k] <= times[k + 1] - proposed ? times[k] : times[k + 1];
}

void KRDataColumnGroupFromFile::makeSureStackedVariableExists(const Variable& variable) {
    if (!dataFile_ || stacked_.count(variable.name)) return;
    if (!stackedFile_) {
        const std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
        stackedOwner_ = VQContainerFileName::createWithTemporaryFile(path);
        stackedFile_ = VQDataFile::openNewFileWithName(path);
    }
    if (stackedFile_) {
        std::vector<std::string> sources;
        // For the member at position 2 over three steps, "Var_0_2V", "Var_1_2V" and "Var_2_2V" are
        // joined into "Var_2V".
        for (size_t t = 0; t < times_->size(); ++t)
            sources.push_back(variable.prefix + "_" + std::to_string(t) + variable.append);
        const std::vector<int64_t> none;
        KRFileGroupStacking::combine(variable.typeName, sources, variable.rows ? *variable.rows : none, *dataFile_,
                                     *stackedFile_, variable.prefix + variable.append);
    }
    // Marked even when no stacked file could be opened, so the attempt is not repeated on every
    // lookup until dropStackedFile empties the set.
    stacked_.insert(variable.name);
}

void KRDataColumnGroupFromFile::tellMyChildrenAboutChangedStructured() {
    // Raised before the members are told, so that columns updating in response already see the new
    // count and discard what they cached.
    ++fileGeneration_;
    tellMembers();
}

// The entries the members read change with the time, but what they read of
// each step stays good: they keep it and find it again when the time comes back.
void KRDataColumnGroupFromFile::tellMyChildrenAboutTimeChange() {
    tellMembers();
    updateSummaryDescription = true;
}

void KRDataColumnGroupFromFile::tellMembers() {
    // The members bring themselves up to date through the table's data sources.
    if (KRDataTableLink* t = table()) t->updateDataSources();
    if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
}

void KRDataColumnGroupFromFile::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier && supplier == fileName_.get()) {
        // Subclasses hear of the new name before the load, while resolvedFileName_ still holds the
        // previous path.
        fileNameChanged();
        loadInFile();
    } else if (supplier && supplier == timeValue_.get()) tellMyChildrenAboutTimeChange();
    else if (supplier && supplier == combineTimes_.get()) tellMyChildrenAboutChangedStructured();
    // Runs last for every supplier, so the base class reacts once the group's own file and entries
    // are up to date.
    KRDataColumnCollapserOpen::entryChangedAlreadySentFor(supplier, visited);
}

platform::PropertyList KRDataColumnGroupFromFile::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList list = KRDataColumnCollapserOpen::propertyListDescription(info);
    list.set("File Type", platform::PropertyList::string(subType()));
    return list;
}

void KRDataColumnGroupFromFile::establishDependencyConnections() {
    KRDataColumnCollapserOpen::establishDependencyConnections();
    loadInFile();
}
