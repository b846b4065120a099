#pragma once
// Read-only access to one netCDF file. Opening catalogues it once: every
// dimension (number, size, name and the values of its coordinate variable),
// every variable as an entry, and, when asked for, a time axis taken from a
// dimension called "time", "Time" or "T". Afterwards any variable can be
// read whole, at one time value, or one record at a time, converted from its
// stored type to the element type asked for. Values are delivered as stored:
// no fill value, scale factor or offset is applied.
//
// Each reader has its own lock around its library calls; every opening also
// holds the process-wide VQStupidLockForNETCDF. The catalogue never changes
// after opening, and stays available while the file is closed.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/NetCDF/NetCDF.h"
#include "shared/Support/DataStorage/NetCDF/VQDataFile_netCDFEntry.h"
#include "shared/Support/DataStorage/NetCDF/VQnetCDFLocation.h"
#include "shared/Support/Misc/Container/VQValue.h"

class VQArrayContainer;
class VQCharacterArrayContainer;
class VQContainerArray;
class VQContainerRange;
class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQIntArrayContainer;

class VQnetcdfFile {
public:
    using Ptr = std::shared_ptr<VQnetcdfFile>;
    using Entry = VQDataFile_netCDFEntry;

    // Caps on what a file may ask the reader to hold.
    static constexpr int64_t kMaxTimeValues = 1000000;
    static constexpr int64_t kMaxCoordinateValues = 10000000;

    // None for no path, or a file that does not open as netCDF (no message).
    static Ptr createWithFile(const std::optional<std::string>& path, bool useTimeValues, bool relativeToFirstTime);
    ~VQnetcdfFile();
    VQnetcdfFile(const VQnetcdfFile&) = delete;
    VQnetcdfFile& operator=(const VQnetcdfFile&) = delete;

    // ---- the catalogue ----
    const std::string& fileName() const { return fileName_; }
    uint64_t fileSize() const { return fileSize_; }
    // Dimension name → info {"Number", "Size", "Name", and "Values", "start", "stride" for coordinates}.
    const std::map<std::string, std::shared_ptr<VQDictionary>>& dimensions() const { return dimensions_; }
    std::shared_ptr<VQDictionary> infoForDimensionNumber(int32_t number) const;
    // Every entry, in case-insensitive order of the short names.
    const std::vector<Entry::Ptr>& variables() const { return variables_; }
    const std::shared_ptr<VQDoubleArrayContainer>& times() const { return times_; }
    const std::shared_ptr<VQDoubleArrayContainer>& nativeTimes() const { return nativeTimes_; }
    Entry::Ptr entryWithName(const std::string& name) const;
    Entry::Ptr entryWithNameNumber(const std::string& name, VQnetCDFLocation) const { return entryWithName(name); }
    bool entryDependsOnTime(const std::string& name) const;

    // ---- the file handle ----
    const platform::NetCDF::File* filePointer() const { return file_.get(); }
    bool isOpen();
    void closeFile();
    void openFile();
    void lock() { accessLock_.lock(); }
    void unlock() { accessLock_.unlock(); }

    // The global char attribute of that name as text; none for another type or name.
    std::optional<std::string> readAttribute(const std::string& name);

    // ---- reads by variable name and location ----
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQDoubleArrayContainer> readFlatDoubleArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQCharacterArrayContainer> readByteArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQContainerArray> readArray(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name, int64_t record,
                                                            VQnetCDFLocation at);
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name, int64_t record,
                                                          VQnetCDFLocation at);
    std::shared_ptr<VQCharacterArrayContainer> readByteArray(const std::string& name, int64_t record,
                                                             VQnetCDFLocation at);
    std::shared_ptr<VQContainerArray> readArray(const std::string& name, int64_t record, VQnetCDFLocation at);
    // The value when the variable (at that time value) holds exactly one.
    std::optional<double> readNumber(const std::string& name, VQnetCDFLocation at);
    std::optional<std::string> readString(const std::string& name, VQnetCDFLocation at);
    std::shared_ptr<VQContainerRange> valueRangeFor(const std::string& name, VQnetCDFLocation at);

    // Fills an entry's type, time dependence, sizes and texts from the
    // library's variable, the sizes of all dimensions by number and the time
    // dimension's number (-1 for none).
    static void addDimensionInformationFor(const platform::NetCDF::Variable& variable, Entry& entry,
                                           const std::vector<int64_t>& dimensionSizes, int32_t timeNumber);

    // Use createWithFile; public for make_shared only.
    VQnetcdfFile() = default;
    // The stored values of one read and the shape of its result.
    struct Block;

private:
    enum class Element { Double, Float, Int, Byte, Natural };
    enum class Form { Whole, Flat, Record };
    bool catalogue(bool useTimeValues, bool relativeToFirstTime);
    void readCoordinates();
    void readTimes(int32_t timeNumber, const std::string& timeName, bool relativeToFirstTime);
    std::shared_ptr<VQDictionary> attributeDictionary(int variableId, int index);
    // The stored values of one block, or none (with "Unsupported type" for a type no reader takes).
    std::optional<Block> readBlock(const Entry& e, Form form, int64_t record, int32_t time);
    std::shared_ptr<VQArrayContainer> read(const std::string& name, Element element, Form form, int64_t record,
                                           VQnetCDFLocation at, bool keepRange);
    void keepRange(Entry& e, int32_t time, const std::shared_ptr<VQArrayContainer>& values);

    std::unique_ptr<platform::NetCDF::File> file_;
    std::string fileName_;
    std::mutex accessLock_;
    std::map<std::string, Entry::Ptr> variablesByName_;
    std::map<std::string, std::shared_ptr<VQDictionary>> dimensions_;
    std::map<int32_t, std::shared_ptr<VQDictionary>> dimensionByNumber_;
    std::vector<Entry::Ptr> variables_;
    std::shared_ptr<VQDoubleArrayContainer> times_;
    std::shared_ptr<VQDoubleArrayContainer> nativeTimes_;
    uint64_t fileSize_ = 0;
    // The most bytes of values one read may ask for: a classic file stores
    // its values as they are, a netCDF-4 file may compress them.
    uint64_t maxValueBytes_ = 0;
};
