/*
 * Turns the text of a file name input into an open data file with its list of variables, and tells
 * dependents when either is replaced. The name input, a notification, the watch and the first call
 * of dataFile() or contents() all lead to loadInFile, while appended data takes the shorter way
 * through readAppended. Both raise generation_ whenever they replace contents_, so members can
 * tell that a cache is stale. A new time opens nothing when a file is already loaded: it goes
 * straight to the members and subgroups that depend on it.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The watch gets two ways back into the column: a full reload, and a read up to a byte position
// whose result code it receives.
KRDataColumnQXBinFile::KRDataColumnQXBinFile(KRDocumentLink* document)
    : KRDataColumnCollapserOpen(document),
      watch_({[this] { reloadDataFile(); }, [this](int64_t until) { return readAppended(until); }}) {
    // The pointer form of any_cast gives null for a payload that is not a std::string, so such a
    // notification is ignored instead of throwing.
    auto reload = [this](const platform::Notification& n) {
        if (const auto* path = std::any_cast<std::string>(&n.userInfo)) reloadQXBinFile(*path);
    };
    platform::NotificationCenter::defaultCenter().addObserver(this, kDataFileWritten, nullptr, reload);
}

KRDataColumnQXBinFile::~KRDataColumnQXBinFile() {
    // The observer and the watch callbacks hold a plain this, so both are detached before the
    // members they use are destroyed.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    watch_.disconnectStream();
}

// The comparison is made on the resolved path, so a relative name in the field matches a full path
// in the notification. It compares text only: both must spell the path the same way.
void KRDataColumnQXBinFile::reloadQXBinFile(const std::string& path) {
    // Applied as a change event of the document, outside undo.
    if (document() && !path.empty() && nameOfFileInField() == path) reloadDataFile();
}

void KRDataColumnQXBinFile::setDocument(KRDocumentLink* document) {
    if (!document) watch_.disconnectStream();
    KRDataColumnCollapserOpen::setDocument(document);
}

// Continues with the file object already open instead of opening the path again. Without an open
// file the answer is -1; any answer of updateFile other than 1 is handed on with contents_ and
// generation_ untouched.
int KRDataColumnQXBinFile::readAppended(int64_t untilLocation) {
    if (!dataFile_) return -1;
    const int answer = dataFile_->updateFile(nullptr, untilLocation);
    if (answer != 1) return answer;
    contents_ = KRQXBinFileContents::read(*dataFile_, nameOfFileInField());
    // Raised before the descendants are told, so that a member refreshing in response already sees
    // the new number and drops what it cached.
    ++generation_;
    updateInformationField();
    tellAllDescendantsAboutFileChange();
    return 1;
}

std::shared_ptr<KRDataColumnQXBinFile> KRDataColumnQXBinFile::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinFile>(document);
}

// Until this has run both inputs are null, which is why the accessors below test them.
// entryChangedAlreadySentFor later recognises a change by comparing the supplier with these two
// pointers.
void KRDataColumnQXBinFile::createForCommandLine() {
    KRDataColumnCollapserOpen::createForCommandLine();
    fileName_ = std::make_shared<KRTextInputController>("");
    timeValue_ = std::make_shared<KRNumberInputController>("0");
}

void KRDataColumnQXBinFile::finishConnections() {
    connectWithName(fileName_, "File Name");
    connectWithName(timeValue_, "Time Value");
    KRDataColumnCollapserOpen::finishConnections();
}

std::string KRDataColumnQXBinFile::dataFileName() const { return fileName_ ? fileName_->stringValue() : std::string(); }

void KRDataColumnQXBinFile::setDataFileName(const std::string& path) {
    if (fileName_) fileName_->setStringValueNoNotification(path);
}

void KRDataColumnQXBinFile::openDataFile(const std::string& path) {
    if (fileName_) fileName_->setStringValueRecordUndo(path, true);
}

// Names starting with '/' or '~' are returned untouched, as is any name while the document has no
// path. Otherwise the name is joined to the document's folder: "runs/a.qxbin" in a document at
// /work/plots/doc becomes /work/plots/runs/a.qxbin.
std::string KRDataColumnQXBinFile::nameOfFileInField() const {
    const std::string name = dataFileName();
    if (name.empty() || name[0] == '/' || name[0] == '~') return name;
    const KRDocumentLink* doc = const_cast<KRDataColumnQXBinFile*>(this)->document();
    const std::string documentPath = doc ? doc->documentFilePath() : std::string();
    if (documentPath.empty()) return name;
    return (std::filesystem::path(documentPath).parent_path() / name).string();
}

// The result speaks of the group's file, not of success: clearing the name of an open file gives
// true, a failed open gives false. Every successful open counts as a change, even of the same
// path, because the data behind it may be new.
bool KRDataColumnQXBinFile::loadInFile() {
    // Set before the work and also kept after a failure. Calls to dataFile() or contents() made
    // during the load therefore do not start another one, and a path that failed is not tried
    // again at each use.
    loaded_ = true;
    const std::string path = nameOfFileInField();
    bool changed = false;
    if (path.empty()) {
        changed = dataFile_ != nullptr;
        dataFile_.reset();
        // Forgetting the reported path here and after a successful open lets a later failure of
        // the same path be reported again.
        reportedPath_.clear();
    } else {
        // The formats are registered before the open, which relies on them to recognise the file.
        VQDataFileFormats::registerAll();
        // With an error code, exists() returns false on a file system error instead of throwing,
        // so an unreadable folder is treated like a missing file.
        std::error_code ec;
        std::shared_ptr<VQDataFile> file =
            std::filesystem::exists(path, ec) ? VQDataFile::openFileName(path) : nullptr;
        if (file && file->fileIsValid()) {
            dataFile_ = std::move(file);
            reportedPath_.clear();
            changed = true;
        } else if (reportedPath_ != path) {
            // The previous file stays in use; the user hears of it once.
            reportedPath_ = path;
            VQMessageCenter::addMessageLongVersion(
                "The data file \"" + std::filesystem::path(path).filename().string() + "\" could not be opened",
                "The group \"" + displayName() + "\" keeps showing what it read before. Path: " + path);
        }
    }
    if (changed) {
        // An emptied name leaves default contents, so nothing of the old file stays listed. After
        // a failed open this block is skipped, and contents_ still matches the dataFile_ kept in
        // use.
        contents_ = dataFile_ ? KRQXBinFileContents::read(*dataFile_, path) : KRQXBinFileContents();
        ++generation_;
    }
    // Handed over on every load, also when the path is empty or did not open, so the watch follows
    // the name in the field rather than the file last read.
    watch_.monitorFile(path);
    if (changed) updateInformationField();
    // A file that did not open is said on the summary line, whether or not anything changed.
    updateViewIfNeeded();
    return changed;
}

// The change event is opened only after a load that changed something, and it encloses the
// messages to the descendants, so their updates belong to that one event.
void KRDataColumnQXBinFile::reloadDataFile() {
    if (!loadInFile()) return;
    KRDocumentLink* doc = document();
    if (doc) doc->startingAChangeEvent();
    tellAllDescendantsAboutFileChange();
    if (doc) doc->endingAChangeEvent();
}

std::shared_ptr<VQDataFile> KRDataColumnQXBinFile::dataFile() {
    if (!loaded_) loadInFile();
    return dataFile_;
}

// The reference is to the member that the next load assigns over, so look variables up again after
// a reload instead of keeping pointers into it.
const KRQXBinFileContents& KRDataColumnQXBinFile::contents() {
    if (!loaded_) loadInFile();
    return contents_;
}

double KRDataColumnQXBinFile::currentTimeValue() const {
    std::optional<double> t = timeValue_ ? timeValue_->number() : std::nullopt;
    return t && !std::isnan(*t) && *t >= 0 ? *t : 0;
}

void KRDataColumnQXBinFile::setTimeValueRecordUndo(double time, bool recordUndo) {
    if (timeValue_) timeValue_->setNumberRecordUndo(time, recordUndo);
}

std::optional<std::string> KRDataColumnQXBinFile::nameForElementOverwriteTimeWithTime(const std::string& element,
                                                                                     bool overwriteTime, double time) {
    // A time given by the caller is passed on unchanged; only the group's own time goes through
    // the clean-up in currentTimeValue.
    return contents().nameForElement(element, overwriteTime ? time : currentTimeValue());
}

void KRDataColumnQXBinFile::tellMembers() {
    if (KRDataTableLink* t = table()) t->updateDataSources();
    if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
}

void KRDataColumnQXBinFile::tellAllDescendantsAboutFileChange() {
    // Nested groups of their own files are left to themselves.
    for (AmbrelColumn* member : childrenWithTypeDontGoInto({"QXBin Table"}, {"QXBin File"}))
        if (auto* subgroup = dynamic_cast<KRDataColumnQXBinTable*>(member)) subgroup->qxBinFileChanged();
    tellMembers();
}

bool KRDataColumnQXBinFile::answers(KROwnerQuestion question) const {
    if (question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider) return true;
    return KRDataColumnCollapserOpen::answers(question);
}

VQBoundingRange KRDataColumnQXBinFile::rangeOfSliderFor(KRNumberInputController&) {
    const auto [low, high] = contents().sliderRange();
    return VQBoundingRange{low, high, false, true};
}

double KRDataColumnQXBinFile::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange& range,
                                                                  double proposed) {
    return contents().valueForSlider(proposed, range.minR, range.maxR);
}

// A time change reaches the members only when some of what they show has
// time steps: in a table file the table "Var", else the variable of one of
// the group's own members or the table of one of its own subgroups
// (members of a subgroup follow that subgroup's table).
bool KRDataColumnQXBinFile::timeMattersToMembers() {
    const KRQXBinFileContents& c = contents();
    if (c.isATable()) return !c.timeForVariable("Var").empty();
    auto variableOf = [](AmbrelColumn* member) -> const std::string* {
        if (auto* n = dynamic_cast<KRDataColumnQXBinNumber*>(member)) return &n->variableName();
        if (auto* t = dynamic_cast<KRDataColumnQXBinText*>(member)) return &t->variableName();
        if (auto* m = dynamic_cast<KRDataColumnQXBinMesh2D*>(member)) return &m->variableName();
        if (auto* t = dynamic_cast<KRDataColumnQXBinTable*>(member)) return &t->selectedName();
        return nullptr;
    };
    static const std::set<std::string> kinds = {"QXBin Table", "QXBin Date", "QXBin Text", "QXBin Number",
                                                "QXBin Mesh 2D"};
    // One member whose variable has time values is enough. With two members whose variables have
    // the times {} and {0, 0.5}, the first is passed over and the second gives true.
    for (AmbrelColumn* member : childrenWithTypeDontGoInto(kinds, {"QXBin Table", "QXBin File"})) {
        const std::string* variable = variableOf(member);
        if (!variable) continue;
        if (const KRQXBinFileContents::Variable* v = c.variable(*variable); v && !v->timeValues.empty()) return true;
    }
    return false;
}

// Reacts to the two inputs by identity, and the null tests keep an absent supplier from matching
// an input not yet created. Other suppliers go directly to the base class.
void KRDataColumnQXBinFile::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier && supplier == fileName_.get()) {
        // A name that opens nothing new changes nothing further.
        if (!loadInFile()) return;
        tellAllDescendantsAboutFileChange();
    } else if (supplier && supplier == timeValue_.get()) {
        // The table's data sources are refreshed only when a shown variable has time steps, which
        // spares the work for static data. The subgroups are told in either case, since their own
        // table may depend on the time.
        if (timeMattersToMembers()) tellMembers();
        for (AmbrelColumn* member : childrenWithTypeDontGoInto({"QXBin Table"}, {"QXBin Table", "QXBin File"}))
            if (auto* subgroup = dynamic_cast<KRDataColumnQXBinTable*>(member)) subgroup->timeSelectionChanged();
        updateViewIfNeeded();
    }
    KRDataColumnCollapserOpen::entryChangedAlreadySentFor(supplier, visited);
}

void KRDataColumnQXBinFile::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    // Groups saved before the file name was a setting kept it as "Data File".
    const platform::PropertyList* old = list.get("Data File");
    // Tested after the base class has restored its settings, so a file name found there wins over
    // the old key. The name is set without a notification and therefore loads nothing by itself.
    if (dataFileName().empty() && old && old->isString()) setDataFileName(old->asString());
    // Leaves the opening to the next call of dataFile() or contents(), which then uses the
    // restored name.
    loaded_ = false;
}
