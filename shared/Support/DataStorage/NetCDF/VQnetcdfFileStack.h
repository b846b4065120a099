#pragma once
// The netCDF files of one folder read as one time series: their time values
// merged into one ascending axis starting at 0, each time number mapped to
// the file that holds it and the index inside that file, and only the
// variables that every file has in the same form kept. At most 10 files are
// open at a time: every read checks its file out (opening it when closed)
// and in again, and the files that waited longest and are not in use close.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"

class VQnetcdfFileStack {
public:
    using Ptr = std::shared_ptr<VQnetcdfFileStack>;
    using Entry = VQDataFile_netCDFEntry;

    // None when the folder cannot be listed, holds nothing, or (with time
    // values) two files share a time value (reported).
    static Ptr openWithWrapper(const std::string& folder, bool useTimeValues, bool relativeToFirstTime);

    // ---- the catalogue ----
    const std::string& wrapperName() const { return wrapperName_; }
    const std::vector<std::string>& fileNames() const { return fileNames_; }
    int64_t numberOfFiles() const { return int64_t(fileNames_.size()); }
    uint64_t fileSize() const { return fileSize_; }
    const std::shared_ptr<VQDoubleArrayContainer>& times() const { return times_; }
    const std::shared_ptr<VQDoubleArrayContainer>& startingTimes() const { return startingTimes_; }
    const std::vector<int32_t>& timeNumberToFileNumber() const { return timeNumberToFileNumber_; }
    const std::vector<int32_t>& timeNumberToEntryNumberInsideFile() const { return timeNumberToEntryNumberInsideFile_; }
    const std::vector<std::shared_ptr<VQDictionary>>& informationForEntries() const { return informationForEntries_; }
    const std::vector<std::string>& variableNames() const { return variableNames_; }
    const std::vector<Entry::Ptr>& variables() const { return variables_; }
    bool entryDependsOnTime(const std::string& name) const { return entriesWithTime_.count(name) != 0; }
    std::shared_ptr<VQDoubleArrayContainer> timesForVariable(const std::string& name) const;
    VQnetcdfFile::Ptr singleFileByName(const std::string& name) const;
    std::shared_ptr<VQDictionary> infoForDimensionNumber(int32_t number) const;
    Entry::Ptr entryWithName(const std::string& name, VQnetCDFLocation at) const;
    // The location inside the file of a stack location.
    VQnetCDFLocation locationInFileForVariable(const std::string& name, VQnetCDFLocation at) const;

    // ---- open-file bookkeeping ----
    VQnetcdfFile::Ptr checkOutFileNumber(int32_t number);
    void checkInFileNumber(int32_t number);
    int32_t howManyAreOpen();
    static constexpr int32_t kMaximumOpenFiles = 10;

    // ---- reads, forwarded to the location's file ----
    std::optional<double> readNumber(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name, int64_t record, VQnetCDFLocation at);
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name, int64_t record,
                                                            VQnetCDFLocation at);
    std::shared_ptr<VQContainerArray> readArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQContainerArray> readArray(const std::string& name, int64_t record, VQnetCDFLocation at);
    std::optional<std::string> readString(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQContainerRange> valueRangeFor(const std::string& name, VQnetCDFLocation at);

    // Use openWithWrapper; public for make_shared only.
    VQnetcdfFileStack() = default;

private:
    bool build(bool useTimeValues, bool relativeToFirstTime);
    void closeFilesAsNeeded();  // lockForAccess_ held
    // Checks the file out, reads through it with the converted location, checks it in.
    template <class F>
    auto through(const std::string& name, VQnetCDFLocation at, F read) -> decltype(read(std::declval<VQnetcdfFile&>(),
                                                                                       at));

    std::string wrapperName_;
    std::vector<VQnetcdfFile::Ptr> netCDFFiles_;
    std::vector<std::string> fileNames_;
    std::shared_ptr<VQDoubleArrayContainer> times_;
    std::shared_ptr<VQDoubleArrayContainer> startingTimes_;
    std::vector<std::string> variableNames_;
    std::vector<Entry::Ptr> variables_;
    std::set<std::string> entriesWithTime_;
    std::vector<int32_t> timeNumberToFileNumber_;
    std::vector<int32_t> timeNumberToEntryNumberInsideFile_;
    std::vector<std::shared_ptr<VQDictionary>> informationForEntries_;
    uint64_t fileSize_ = 0;
    std::mutex lockForAccess_;
    int32_t howManyAreOpen_ = 0;
    uint64_t accessClock_ = 0;
    std::vector<std::optional<uint64_t>> lastAccessTimes_;  // per file number; empty while closed
    std::vector<int32_t> howManyCurrentUsers_;
};
