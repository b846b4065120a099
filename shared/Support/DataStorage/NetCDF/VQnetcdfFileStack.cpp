/*
 * Builds one merged catalogue from a folder of netCDF files, then forwards reads to the file that
 * a location names. build() runs once: it lists and sorts the names, opens the files one after
 * another, collects their time records, narrows the common variables and fills the lookup tables;
 * after that only the open-file state changes. A file number indexes netCDFFiles_, fileNames_,
 * lastAccessTimes_ and howManyCurrentUsers_ alike. The read methods go through through(), which
 * converts the location and keeps the file checked out while it reads. lockForAccess_ guards the
 * open-file counters and access times, not the reads themselves.
 */
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFileStack.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQStringAdditions.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"

namespace fs = std::filesystem;

namespace {

struct TimeRecord {
    double timeValue;
    int32_t fileNumber;
    int32_t entryNumberInsideFile;
};

bool keptName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    std::string ext = fs::path(name).extension().string();
    for (const char* skipped : {".rtf", ".txt", ".rtfd", ".doc"})
        if (ext == skipped) return false;
    return true;
}

std::string countText(int64_t n) { return n == 1 ? "1 time value" : std::to_string(n) + " time values"; }

}  // namespace

VQnetcdfFileStack::Ptr VQnetcdfFileStack::openWithWrapper(const std::string& folder, bool useTimeValues,
                                                          bool relativeToFirstTime) {
    auto stack = std::make_shared<VQnetcdfFileStack>();
    stack->wrapperName_ = folder;
    if (!stack->build(useTimeValues, relativeToFirstTime)) return nullptr;
    return stack;
}

bool VQnetcdfFileStack::build(bool useTimeValues, bool relativeToFirstTime) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(wrapperName_, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec || names.empty()) return false;
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !keptName(n); }),
                names.end());
    // This order decides the file numbers, and with index-based times also the order of the time
    // axis.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return finderCompare(a, b) == VQComparisonResult::ascending;
    });
    lastAccessTimes_.assign(names.size(), std::nullopt);
    howManyCurrentUsers_.assign(names.size(), 0);
    // A slot stays NaN unless the record with index 0 of its file ends up on the merged axis.
    std::vector<double> starting(names.size(), std::numeric_limits<double>::quiet_NaN());

    std::vector<TimeRecord> records;
    std::vector<double> allTimes;
    std::map<std::string, Entry::Ptr> common;
    for (const auto& name : names) {
        const std::string path = (fs::path(wrapperName_) / name).string();
        auto file = VQnetcdfFile::createWithFile(path, useTimeValues, relativeToFirstTime);
        // A file that does not open or has no times is left out. The file number is therefore
        // taken from netCDFFiles_ and not from the position in names, which keeps the numbers free
        // of gaps.
        if (!file || !file->nativeTimes()) continue;
        const int32_t fileNumber = int32_t(netCDFFiles_.size());
        const auto& native = *file->nativeTimes();
        // With index-based times the files are laid end to end: after files with 3 and 2 records
        // the third one gets offset 5. With real time values nothing is shifted.
        const double offset = useTimeValues ? 0.0 : double(allTimes.size());
        if (useTimeValues) {
            for (int64_t k = 0; k < native.length(); ++k) allTimes.push_back(native.valueAtIndex(uint64_t(k)));
            // Sorting brings equal values together, so adjacent_find also sees a value that
            // repeats inside one file. allTimes serves just this check and the offset; the mapping
            // is built from records.
            std::sort(allTimes.begin(), allTimes.end());
            if (std::adjacent_find(allTimes.begin(), allTimes.end()) != allTimes.end()) {
                VQMessageCenter::addMessageLongVersion(
                    "Could not open netcdf Stack.",
                    "Could not open " + wrapperName_ + ".\nA time value in the file \"" + name +
                        "\" is equal to a previous time value.\nSwitch to index based time values.");
                return false;
            }
        } else {
            for (int64_t k = 0; k < native.length(); ++k) allTimes.push_back(offset + double(k));
        }
        for (int64_t k = 0; k < native.length(); ++k)
            records.push_back({native.valueAtIndex(uint64_t(k)) + offset, fileNumber, int32_t(k)});
        fileSize_ += file->fileSize();
        netCDFFiles_.push_back(file);
        fileNames_.push_back(name);
        // A set access time marks the file as open. The clock is a counter, so a larger value
        // means a more recent use.
        lastAccessTimes_[size_t(fileNumber)] = ++accessClock_;
        // The first file supplies the candidates and later ones can only remove some: with {a, b,
        // c} in file 0 and {a, c, d} in file 1, a and c stay if their types agree. Which variables
        // depend on time is also taken from file 0.
        if (fileNumber == 0) {
            for (const auto& e : file->variables()) {
                common[e->shortName()] = e;
                if (e->dependsOnTime()) entriesWithTime_.insert(e->shortName());
            }
        } else {
            for (auto it = common.begin(); it != common.end();) {
                auto mine = file->entryWithName(it->first);
                if (mine && it->second->sameType(mine.get())) ++it;
                else it = common.erase(it);
            }
        }
        ++howManyAreOpen_;
        // closeFilesAsNeeded() expects the lock to be held. It runs after each file, so a large
        // folder does not have all its files open at once: adding the eleventh closes file 0,
        // which has the oldest access time.
        std::lock_guard<std::mutex> guard(lockForAccess_);
        closeFilesAsNeeded();
    }

    // The sort is stable, so among equal times the record from the earlier file comes first, and
    // unique() keeps that one.
    std::stable_sort(records.begin(), records.end(),
                     [](const TimeRecord& a, const TimeRecord& b) { return a.timeValue < b.timeValue; });
    records.erase(std::unique(records.begin(), records.end(),
                              [](const TimeRecord& a, const TimeRecord& b) { return a.timeValue == b.timeValue; }),
                  records.end());
    // The axis is shifted to start at 0: times 5, 7 and 12 become 0, 2 and 7. In the loop below
    // the position j is the stack's time number, and both mapping tables get one element for each
    // j.
    const double t0 = records.empty() ? 0.0 : records.front().timeValue;
    times_ = VQDoubleArrayContainer::createArrayOfLength(records.size());
    for (size_t j = 0; j < records.size(); ++j) {
        const auto& r = records[j];
        times_->setValueAtIndex(r.timeValue - t0, j);
        timeNumberToFileNumber_.push_back(r.fileNumber);
        timeNumberToEntryNumberInsideFile_.push_back(r.entryNumberInsideFile);
        if (r.entryNumberInsideFile == 0) starting[size_t(r.fileNumber)] = r.timeValue - t0;
    }
    startingTimes_ = VQDoubleArrayContainer::createArrayOfLength(starting.size());
    for (size_t i = 0; i < starting.size(); ++i) startingTimes_->setValueAtIndex(starting[i], i);

    for (const auto& [name, entry] : common) variables_.push_back(entry);
    std::stable_sort(variables_.begin(), variables_.end(),
                     [](const Entry::Ptr& a, const Entry::Ptr& b) { return a->compareNames(*b) < 0; });
    for (const auto& e : variables_) {
        variableNames_.push_back(e->shortName());
        auto info = VQDictionary::create();
        info->set("Short Name", e->shortName());
        info->set("Name", e->longVariableName());
        const int64_t count = entriesWithTime_.count(e->shortName()) ? int64_t(records.size()) : int64_t(names.size());
        info->set("Value", e->sizeDescription() + " - " + countText(count));
        informationForEntries_.push_back(info);
    }
    return true;
}

// ---- the catalogue ----

std::shared_ptr<VQDoubleArrayContainer> VQnetcdfFileStack::timesForVariable(const std::string& name) const {
    // A variable without time is matched with the starting times of the files. An unknown name
    // gets these too.
    return entriesWithTime_.count(name) ? times_ : startingTimes_;
}

VQnetcdfFile::Ptr VQnetcdfFileStack::singleFileByName(const std::string& name) const {
    for (size_t i = 0; i < fileNames_.size(); ++i)
        if (fileNames_[i] == name) return netCDFFiles_[i];
    return nullptr;
}

std::shared_ptr<VQDictionary> VQnetcdfFileStack::infoForDimensionNumber(int32_t number) const {
    return netCDFFiles_.empty() ? nullptr : netCDFFiles_.front()->infoForDimensionNumber(number);
}

VQnetcdfFileStack::Entry::Ptr VQnetcdfFileStack::entryWithName(const std::string& name, VQnetCDFLocation at) const {
    if (at.fileNumber < 0 || size_t(at.fileNumber) >= netCDFFiles_.size()) return nullptr;
    return netCDFFiles_[size_t(at.fileNumber)]->entryWithName(name);
}

VQnetCDFLocation VQnetcdfFileStack::locationInFileForVariable(const std::string& name, VQnetCDFLocation at) const {
    VQnetCDFLocation inFile;
    // Example: with 3 records in file 0 and 2 later ones in file 1, time number 4 becomes index 1.
    // at.fileNumber is not compared with the time number; the caller pairs them through
    // timeNumberToFileNumber(). A variable without time gets the default location.
    if (entriesWithTime_.count(name) && at.timeNumber >= 0 &&
        size_t(at.timeNumber) < timeNumberToEntryNumberInsideFile_.size()) {
        inFile.timeNumber = timeNumberToEntryNumberInsideFile_[size_t(at.timeNumber)];
        inFile.entryNumberInsideFile = inFile.timeNumber;
    } else if (entriesWithTime_.count(name)) {
        inFile.timeNumber = -1;  // a time number the stack does not have names no value
    }
    return inFile;
}

// ---- open files ----

VQnetcdfFile::Ptr VQnetcdfFileStack::checkOutFileNumber(int32_t number) {
    if (number < 0 || size_t(number) >= netCDFFiles_.size()) return nullptr;
    auto file = netCDFFiles_[size_t(number)];
    std::lock_guard<std::mutex> guard(lockForAccess_);
    // An empty access time means the file is closed, so it is reopened before anyone reads from
    // it.
    if (!lastAccessTimes_[size_t(number)]) {
        file->openFile();
        ++howManyAreOpen_;
    }
    lastAccessTimes_[size_t(number)] = ++accessClock_;
    // The user count goes up before closeFilesAsNeeded() runs; otherwise the file being handed out
    // could be among those closed.
    ++howManyCurrentUsers_[size_t(number)];
    closeFilesAsNeeded();
    return file;
}

void VQnetcdfFileStack::checkInFileNumber(int32_t number) {
    if (number < 0 || size_t(number) >= netCDFFiles_.size()) return;
    std::lock_guard<std::mutex> guard(lockForAccess_);
    // Each check-in must pair with one successful check-out. Lowering the count may free a file
    // that was kept open beyond the limit, so the closing pass runs again.
    --howManyCurrentUsers_[size_t(number)];
    closeFilesAsNeeded();
}

int32_t VQnetcdfFileStack::howManyAreOpen() {
    std::lock_guard<std::mutex> guard(lockForAccess_);
    return howManyAreOpen_;
}

void VQnetcdfFileStack::closeFilesAsNeeded() {
    if (howManyAreOpen_ <= kMaximumOpenFiles) return;
    std::vector<std::pair<uint64_t, size_t>> open;
    for (size_t i = 0; i < netCDFFiles_.size(); ++i)
        if (lastAccessTimes_[i]) open.emplace_back(*lastAccessTimes_[i], i);
    std::sort(open.begin(), open.end());
    for (const auto& [when, i] : open) {
        if (howManyAreOpen_ <= kMaximumOpenFiles) break;
        // Files in use are passed over, so the limit can be exceeded for a while: with 11 files
        // all checked out, none closes until one is checked in.
        if (howManyCurrentUsers_[i] > 0) continue;
        lastAccessTimes_[i].reset();
        netCDFFiles_[i]->closeFile();
        --howManyAreOpen_;
    }
}

// ---- reads ----

template <class F>
auto VQnetcdfFileStack::through(const std::string& name, VQnetCDFLocation at, F read)
    -> decltype(read(std::declval<VQnetcdfFile&>(), at)) {
    // The lock is held only inside the check-out and the check-in, not during the read. In
    // between, the user count is what keeps the file open.
    auto file = checkOutFileNumber(at.fileNumber);
    if (!file) return {};
    auto result = read(*file, locationInFileForVariable(name, at));
    checkInFileNumber(at.fileNumber);
    return result;
}

std::optional<double> VQnetcdfFileStack::readNumber(const std::string& name, VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readNumber(name, in); });
}
std::shared_ptr<VQIntArrayContainer> VQnetcdfFileStack::readIntArray(const std::string& name, VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readIntArray(name, in); });
}
std::shared_ptr<VQFloatArrayContainer> VQnetcdfFileStack::readFloatArray(const std::string& name,
                                                                         VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readFloatArray(name, in); });
}
std::shared_ptr<VQFloatArrayContainer> VQnetcdfFileStack::readFloatArray(const std::string& name, int64_t record,
                                                                         VQnetCDFLocation at) {
    return through(name, at,
                   [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readFloatArray(name, record, in); });
}
std::shared_ptr<VQDoubleArrayContainer> VQnetcdfFileStack::readDoubleArray(const std::string& name,
                                                                           VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readDoubleArray(name, in); });
}
std::shared_ptr<VQDoubleArrayContainer> VQnetcdfFileStack::readDoubleArray(const std::string& name, int64_t record,
                                                                           VQnetCDFLocation at) {
    return through(name, at,
                   [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readDoubleArray(name, record, in); });
}
std::shared_ptr<VQContainerArray> VQnetcdfFileStack::readArray(const std::string& name, VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readArray(name, in); });
}
std::shared_ptr<VQContainerArray> VQnetcdfFileStack::readArray(const std::string& name, int64_t record,
                                                               VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readArray(name, record, in); });
}
std::optional<std::string> VQnetcdfFileStack::readString(const std::string& name, VQnetCDFLocation at) {
    return through(name, at, [&](VQnetcdfFile& f, VQnetCDFLocation in) { return f.readString(name, in); });
}

std::shared_ptr<VQContainerRange> VQnetcdfFileStack::valueRangeFor(const std::string& name, VQnetCDFLocation at) {
    if (at.fileNumber < 0 || size_t(at.fileNumber) >= netCDFFiles_.size()) return nullptr;
    return netCDFFiles_[size_t(at.fileNumber)]->valueRangeFor(name, locationInFileForVariable(name, at));
}
