#pragma once
// Read-only access to netCDF files (classic, 64-bit offset, 64-bit data and
// netCDF-4/HDF5) through the netCDF C library: the root group's dimensions,
// variables and attributes, and typed reads of blocks of values.
//
// The library is not safe to call from several threads at once (neither is
// the HDF5 library beneath it), so every call into it holds one process-wide
// lock, openings included. Only local files are opened: a path is made
// absolute first, so that nothing is ever taken as a remote address.
//
// Classic files are read here, their headers checked first. Any other file
// (netCDF-4/HDF5) is read by a child process (`IsolatedReader`): a damaged
// one ends the child, never this process.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::NetCDF {

class IsolatedReader;

// The library's external types; the first six are those of classic files.
enum Type : int { Byte = 1, Char = 2, Short = 3, Int = 4, Float = 5, Double = 6 };
// The size in bytes of one value of a classic type; 0 for any other.
size_t sizeOfType(int type);
// The type a variable or attribute of the library's type is read as: the
// classic types as they are; the unsigned and 64-bit integers of netCDF-4
// files as Double, which the library converts them to (integers past 2^53
// lose their last digits); any other type as itself, which no reader takes.
int readType(int libraryType);

// The start of every reason given when the child reading a netCDF-4 file
// stopped or was ended (see IsolatedReader), as opposed to a plain refusal.
inline constexpr const char* kReaderFailure = "the netCDF-4 reader";

// Held around every call into the library.
std::recursive_mutex& libraryLock();

// The header of a classic file checked before the library reads it: every
// count it holds must fit the bytes that follow. NeedMore when the bytes ran
// out before the header did and they are not the whole file.
enum class HeaderCheck { Sound, Damaged, NeedMore };
HeaderCheck checkClassicHeader(const std::vector<uint8_t>& bytes, bool wholeFile);

struct Dimension {
    int id = 0;
    std::string name;
    size_t length = 0;
};

struct Attribute {
    std::string name;
    int type = 0;
    size_t length = 0;
};

struct Variable {
    int id = 0;
    std::string name;
    int type = 0;
    std::vector<int> dimensionIds;  // slowest-varying first
    int attributeCount = 0;
};

class File {
public:
    // The file opened for reading; none (with the library's reason in
    // `error`) when it is missing or not a netCDF file.
    static std::unique_ptr<File> open(const std::string& path, std::string* error = nullptr);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Whether the file is classic (its values stored uncompressed) rather than netCDF-4.
    bool isClassic() const { return classic_; }
    std::vector<Dimension> dimensions() const;
    std::optional<Dimension> dimension(int id) const;
    int variableCount() const;
    std::optional<Variable> variable(int id) const;
    std::optional<int> variableIdByName(const std::string& name) const;

    // Attributes of a variable, or of the file with kGlobal.
    static constexpr int kGlobal = -1;
    std::optional<Attribute> attribute(int variableId, int index) const;
    std::optional<Attribute> attribute(int variableId, const std::string& name) const;
    // The raw values of a byte or char attribute, or its numbers converted to
    // double for the other classic types; none on failure.
    std::optional<std::string> attributeText(int variableId, const std::string& name, size_t length) const;
    std::optional<std::vector<double>> attributeNumbers(int variableId, const std::string& name, int type,
                                                        size_t length) const;

    // Reads the block [start, start + count) of a variable, slowest dimension
    // first, as the values of `type` (one of the six classic types) into
    // `into`, which must hold the product of the counts. False on failure.
    bool read(int variableId, const std::vector<size_t>& start, const std::vector<size_t>& count, int type,
              void* into) const;
    // Why a netCDF-4 file reads nothing more (its reader was ended); empty otherwise.
    std::string failure() const;

private:
    File(int id, bool classic, std::unique_ptr<IsolatedReader> isolated);
    int id_;
    bool classic_;
    std::unique_ptr<IsolatedReader> isolated_;
};

}  // namespace platform::NetCDF
