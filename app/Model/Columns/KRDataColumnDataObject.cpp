/*
 * Implements the number column that takes its values from a data object linked to an enclosing
 * group, and keeps them in a binary file inside the document package. An update asks the link for
 * the numbers under the chosen name and replaces the column's data when they differ. On saving, a
 * file that still holds the same data is hard linked into the new package, and otherwise numbers
 * and mask are written out. The serial number ties these paths together: it is noted when a file
 * is loaded or saved, and a later mismatch means the file no longer stands for the data. The rest
 * picks the settings lines that suit the return type and date format.
 */
#include "app/Model/Columns/KRDataColumnDataObject.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Settings/InputControllers/KRDocumentNamedFile.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/Files/FolderMember.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"

namespace fs = std::filesystem;

// ---- the name menu and the source --------------------------------------------------------------

namespace krdataobject {

std::shared_ptr<KRDynamicMenuInputController> makeNameMenu() { return std::make_shared<KRDynamicMenuInputController>(); }

void connectNameMenu(AmbrelColumn& column, const std::shared_ptr<KRDynamicMenuInputController>& menu) {
    if (menu) column.connectWithName(menu, "Column Name");
}

// Without a menu the name reads as empty, and the setters around this one do nothing.
std::string selectedName(const KRDynamicMenuInputController* menu) { return menu ? menu->selectedEntry() : std::string(); }

void selectName(KRDynamicMenuInputController* menu, const std::string& name) {
    if (menu) menu->setSelectedEntry(name);
}

void markName(KRDynamicMenuInputController* menu, bool valid) {
    if (menu) menu->setIsValid(valid);
}

// Lists the names the enclosing groups offer, nearest group first, with an empty entry between
// groups. A name offered twice appears at the nearer group only. If the inner group offers x and y
// and the outer one y and z, the result is x, y, an empty entry, z.
std::vector<std::string> namesForDynamicMenu(KRDataTableLink* table, const AmbrelColumn& column, bool numbers) {
    if (!table) return {};
    // The groups open where the column stands, as the table's update walks them.
    std::vector<AmbrelColumn*> open, sources;
    for (AmbrelColumn* c : table->allColumns()) {
        if (c == &column) break;
        if (c->collapserType() == 1) {
            open.push_back(c);
            if (c->isDataSource()) sources.push_back(c);
        } else if (c->collapserType() == 2 && !open.empty()) {
            // The sources are those open groups that supply data, in the same order, so a closing
            // group can only be the last of them. A group that is no source leaves that list
            // alone.
            if (!sources.empty() && sources.back() == open.back()) sources.pop_back();
            open.pop_back();
        }
    }
    std::vector<std::string> names;
    for (auto at = sources.rbegin(); at != sources.rend(); ++at) {
        auto* group = dynamic_cast<KRDataColumnCollapserOpen*>(*at);
        KRGroupDataSource* link = group ? group->dataLink() : nullptr;
        if (!link) continue;
        bool added = false;
        for (const std::string& name : link->columnNames(numbers))
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
                added = true;
            }
        // A group whose names were all listed before adds no separator, which avoids two in a row.
        if (added) names.emplace_back();
    }
    // Removes the separator behind the last group.
    if (!names.empty() && names.back().empty()) names.pop_back();
    return names;
}

// The group is given by serial number and looked up afresh, so no pointer to it has to stay valid
// in the meantime. The result is false when there is no table, the number does not lead to a group
// start, or the group has no link.
bool openSourceAndEditCell(KRDataTableLink* table, int64_t groupSerial, const std::string& name, int64_t row) {
    auto* group = table ? dynamic_cast<KRDataColumnCollapserOpen*>(table->columnWithSerialNumber(groupSerial)) : nullptr;
    KRGroupDataSource* link = group ? group->dataLink() : nullptr;
    return link && link->openDataObjectAndEditColumnRow(name, row);
}

}  // namespace krdataobject

// Searches from the back, so with sources listed from outer to inner the nearest group offering
// the name wins. Both pointers are null when none does.
std::pair<KRGroupDataSource*, AmbrelColumn*> linkOffering(const std::vector<AmbrelColumn*>& sources,
                                                          const std::string& name, bool numbers) {
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
        if (auto* group = dynamic_cast<KRDataColumnCollapserOpen*>(*it))
            if (KRGroupDataSource* link = group->dataLink(); link && link->offersColumn(name, numbers))
                return {link, group};
    return {nullptr, nullptr};
}

// ---- the number column ---------------------------------------------------------------------------

namespace {

// The inputs whose controls are moved and disconnected below. "Column Name" is not among them,
// though it is in kNumberLineKeys, which builds the view; a setting added to one list is not
// picked up by the other.
const std::vector<std::string> kSettingKeys{"Digits", "Return Type", "Date Format", "ICU Output", "Localization"};

std::string& converterSource() {
    static std::string path;
    return path;
}

// The inode number tells whether a path still leads to the same file. Hard links to one file share
// it, and renaming a folder above it leaves it unchanged.
std::optional<uint64_t> fileNumber(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return uint64_t(st.st_ino);
}

// Once per save: the reader of the column files beside them. A missing
// source is no fault (a build without the application's library); a file
// placed is listed, and the writer checks that every listed file exists.
void putConverter(const fs::path& folder, KRSaveInfo& info) {
    // The insertion is also the test. The marker stays set when the source is missing or the copy
    // fails, so later columns of the same save do not try again.
    if (!info.dataCreatedMarkers.insert("BinaryConverter").second) return;
    std::error_code ec;
    const std::string& source = converterSource();
    if (source.empty() || !fs::is_regular_file(source, ec)) return;
    // A failed copy is reported but does not set savingError, so the save of the columns goes on.
    fs::copy_file(source, folder / "converter.c", fs::copy_options::overwrite_existing, ec);
    if (ec) VQMessageCenter::addMessage("copying converter didn't work");
    else info.createdFiles.insert("Binary/converter.c");
}

}  // namespace

void KRDataColumnDataObjectBinary::setConverterSource(std::string path) { converterSource() = std::move(path); }

std::shared_ptr<KRDataColumnDataObjectBinary> KRDataColumnDataObjectBinary::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnDataObjectBinary>(document);
}

// Returns null, and makes no column, when the file entry is missing or not a plain name, the path
// does not resolve, or either array cannot be read.
std::shared_ptr<KRDataColumnDataObjectBinary> KRDataColumnDataObjectBinary::createFromFileData(
    const std::string& package, const platform::PropertyList& data, KRDocumentLink* document) {
    const platform::PropertyList* file = data.isDictionary() ? data.get("File") : nullptr;
    if (!file || !file->isString()) return nullptr;
    // Only a plain name inside the package's folder, a member of it, is followed.
    const std::optional<std::string> name = platform::FolderMember::plainComponent(file->asString());
    const std::optional<fs::path> path =
        name ? KRDocumentNamedFile::resolve("Binary/" + *name, fs::path(package)) : std::nullopt;
    if (!path) return nullptr;
    auto opened = VQDataFile::openFileName(path->string());
    Numbers v = opened ? opened->readDoubleArray("Numbers") : nullptr;
    Bytes m = opened ? opened->readCharacterArray("Mask") : nullptr;
    // Numbers and mask describe the same rows, so differing lengths are rejected.
    if (!v || !m || v->length() != m->length()) return nullptr;
    auto column = createEmptyFor(document);
    // The column needs arrays it can change later; a copy is made just for those that come back
    // immutable.
    column->overwriteDataMask(v->isMutable() ? v : v->mutableCopy(), m->isMutable() ? m : m->mutableCopy());
    column->takeOwnershipOfData();
    // Comes after the data is in place, because it notes the serial number that fileSameAsData()
    // compares later.
    column->rememberFile(path->string());
    return column;
}

// Keeps the file's name without its folder, its inode number and the serial number of the data it
// holds. Call it when the file and the column's arrays agree.
void KRDataColumnDataObjectBinary::rememberFile(const std::string& path) {
    savedFile_ = fs::path(path).filename().string();
    savedInode_ = fileNumber(path).value_or(0);
    savedAtSerial_ = serialNumber();
}

void KRDataColumnDataObjectBinary::setFromPropertyList(const platform::PropertyList& list) {
    // Settings leave the numbers as they are, and so the file that holds them.
    const bool same = savedAtSerial_ == serialNumber();
    KRDataObjectColumnBase::setFromPropertyList(list);
    if (same) savedAtSerial_ = serialNumber();
}

// Gives the path of the package file that still holds the present data, or nothing, in which case
// the caller writes a new one. The folder comes from the document's current path, so the record
// stays usable after the package has been renamed.
std::optional<std::string> KRDataColumnDataObjectBinary::fileSameAsData() {
    if (savedFile_.empty() || savedAtSerial_ != serialNumber()) return std::nullopt;
    KRDocumentLink* doc = document();
    const std::string package = doc ? doc->documentFilePath() : std::string();
    if (package.empty()) return std::nullopt;
    const std::string path = (fs::path(package) / "Binary" / savedFile_).string();
    const std::optional<uint64_t> number = fileNumber(path);
    // Another file may have taken the same name since, so the name alone is not enough.
    if (!number || *number != savedInode_) return std::nullopt;
    return path;
}

KRPackageData KRDataColumnDataObjectBinary::propertyToSaveWithInfo(KRSaveInfo& info) {
    const fs::path folder = fs::path(info.wrapper) / "Binary";
    // The first column of a save makes the folder and lists it; the marker keeps later columns
    // from listing it again.
    if (!info.dataCreatedMarkers.count("BinaryDataCreated")) {
        std::error_code ec;
        fs::create_directory(folder, ec);
        info.createdDictionaries.push_back("Binary");
        info.dataCreatedMarkers.insert("BinaryDataCreated");
    }
    putConverter(folder, info);
    // Takes the first number not used in this save: with columns 1 and 2 listed, this one becomes
    // 3. A column can thus get another file name than in its last save.
    int64_t n = 1;
    while (info.createdFiles.count("Binary/Column " + std::to_string(n) + ".qxbin")) ++n;
    const std::string name = "Column " + std::to_string(n) + ".qxbin";
    const fs::path target = folder / name;
    KRPackageData result{platform::PropertyList::dictionary({{"File", platform::PropertyList::string(name)}}), nullptr};

    if (std::optional<std::string> same = fileSameAsData()) {
        std::error_code ec;
        // Linking spares writing the numbers again. When it fails, for instance between two file
        // systems, the code falls through to a full write.
        fs::create_hard_link(*same, target, ec);
        if (!ec) {
            // The name may have changed with the numbering, so the next save has to look for the
            // new one.
            rememberFile(target.string());
            info.createdFiles.insert("Binary/" + name);
            return result;
        }
    }
    // The arrays are cropped to the rows the column has, and stay so.
    Numbers v = numberVersion();
    Bytes m = whichAreIncluded();
    const int64_t rows = howManyEntries();
    // The arrays can be longer than the row count. The crop replaces the column's own arrays,
    // which is why both are fetched again afterwards.
    if (v->length() > rows || m->length() > rows) {
        overwriteDataMask(krcol::resized(v, rows, 0.0), krcol::resized(m, rows, 0));
        v = numberVersion();
        m = whichAreIncluded();
    }
    auto file = VQDataFileBinary::initNewFileWithName(target.string());
    // The chain stops at the first failed write. "Numbers" and "Mask" are the names
    // createFromFileData() reads.
    bool ok = file && file->writeString("List of Numbers", "Seq_Numbers") && file->writeDoubleArray(*v, "Numbers") &&
              file->writeString("List of Numbers", "Seq_Mask") && file->writeCharacterArray(*m, "Mask");
    // Closed on failure too, and before the file is recorded below.
    if (file) file->closeFile();
    // A failed file is neither remembered nor listed; the caller gets an empty property list, with
    // the reason in info.
    if (!ok) {
        info.savingError = "Failed to write to disk";
        return {platform::PropertyList(), nullptr};
    }
    // Noted after the crop, so the serial number belongs to the arrays that were written.
    rememberFile(target.string());
    info.createdFiles.insert("Binary/" + name);
    return result;
}

void KRDataColumnDataObjectBinary::createForCommandLine() {
    KRDataObjectColumnBase::createForCommandLine();
    // Has to follow the base call, which provides the selector. The default is set without
    // notification, so it does not trigger a new layout.
    dateFormatSelector()->setTagNoNotification(1);
}

std::string KRDataColumnDataObjectBinary::description() {
    std::string d = "Data object column (binary) with " + std::to_string(howManyEntries()) + " entries";
    if (std::optional<std::string> n = name(); n && !n->empty()) d += " " + *n;
    return d;
}

bool KRDataColumnDataObjectBinary::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    return updateFrom(sources, [this](KRGroupDataSource& link) { return takeNumbers(link); });
}

// Returns whether the data was replaced. When the link has no numbers for the name, the column is
// emptied.
bool KRDataColumnDataObjectBinary::takeNumbers(KRGroupDataSource& link) {
    std::optional<std::vector<double>> values = link.numbersForColumn(dataObjectName());
    const std::vector<double> none;
    const std::vector<double>& v = values ? *values : none;
    // NaN is unequal to itself, so two NaNs are matched explicitly; otherwise a column with gaps
    // would count as changed at each update. The lengths are compared first, which keeps
    // std::equal from reading past the old array.
    if (AmbrelColumn::Numbers old = numberVersion();
        old && old->length() == int64_t(v.size()) &&
        std::equal(v.begin(), v.end(), old->constDoublePointer(),
                   [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }))
        return false;
    auto numbers = krcol::numbersFrom(v);
    // Rows start as included, and those with NaN are then masked out: 1, NaN, 3 gets the mask 1,
    // 0, 1. The NaN itself stays in the numbers.
    auto mask = krcol::makeMask(int64_t(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i)
        if (std::isnan(v[i])) mask->setValueAtIndex(0, i);
    overwriteDataMask(numbers, mask);
    return true;
}

// ---- the settings view ---------------------------------------------------------------------------

// ---- the number column's settings ---------------------------------------------------------------

namespace {
// The lines the view is built with; layOutSettings() then shows a part of them.
const std::vector<std::string> kNumberLineKeys{"Column Name", "Digits", "Return Type", "Date Format", "ICU Output", "Localization"};
}  // namespace

void KRDataColumnDataObjectBinary::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRDataObjectColumnBase::entryChangedAlreadySentFor(supplier, visited);
    // These two selectors decide which lines are shown, so a change of either lays the view out
    // again.
    if (supplier == typeSelector() || supplier == dateFormatSelector()) layOutSettings();
}

// Return type 2 swaps Digits for the date settings. With date format 40 both ICU Output and
// Localization are added, with format 1 neither, and with other formats just Localization.
std::vector<std::string> KRDataColumnDataObjectBinary::settingsShownFor(int32_t returnType, int32_t dateFormat) {
    if (returnType != 2) return {"Column Name", "Digits", "Return Type"};
    std::vector<std::string> shown{"Column Name", "Return Type", "Date Format"};
    if (dateFormat == 40) shown.emplace_back("ICU Output");
    if (dateFormat != 1) shown.emplace_back("Localization");
    return shown;
}

void KRDataColumnDataObjectBinary::layOutSettings() {
    // Changes also arrive while no settings view is loaded, and then there is nothing to lay out.
    if (!settings_.view()) return;
    std::vector<std::string> shown =
        settingsShownFor(typeSelector()->whichTagSelected(), dateFormatSelector()->whichTagSelected());
    if (textOnTop()) shown.insert(shown.begin(), krdataobject::kStateLine);
    krdataobject::showLines(*this, settings_, shown);
}

std::shared_ptr<AmbrelColumn> KRDataColumnDataObjectBinary::templateForSettingsView() { return createEmptyFor(nullptr); }

void KRDataColumnDataObjectBinary::loadSettingsView() {
    KRDataObjectColumnBase::loadSettingsView();
    // Starts from an empty set, so loading again does not add the lines a second time.
    settings_ = {};
    std::shared_ptr<platform::TextField> top = settings_.addTextLine(krdataobject::kStateLine);
    settings_.addSettings(*this, kNumberLineKeys);
    setTopTextField(top);
    // Needs the lines added above, and runs before the view is handed over, so that it is already
    // reduced to the fitting lines.
    layOutSettings();
    setViewInsideToggleView(settings_.view());
}

void KRDataColumnDataObjectBinary::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnDataObjectBinary*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Moving from itself would end with the column's own settings cleared two steps further down.
    if (from == this) return;
    krdataobject::moveSettingsUI(*this, *from, kSettingKeys);
    settings_ = std::move(from->settings_);
    // A moved-from object need not be empty, so it is reset explicitly; the other column must not
    // go on laying out a view it gave away.
    from->settings_ = {};
    moveTopTextFrom(*from);
    KRDataObjectColumnBase::moveUIFrom(other);
    // The lines came over as the other column showed them, while this column's return type or date
    // format may differ.
    layOutSettings();
}

void KRDataColumnDataObjectBinary::disconnectUI() {
    // The inputs let go of their controls before the lines holding those controls are dropped.
    krdataobject::disconnectSettingsUI(*this, kSettingKeys);
    settings_ = {};
    KRDataObjectColumnBase::disconnectUI();
}
