#pragma once
// A netCDF file as a read-only data file of the opener, so that a ".nc"
// file (or any file that starts like one) opens where data files open: its
// variables by their names, read whole and converted to the type asked for,
// without a time axis. Nothing is written.
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"
#include "shared/Support/DataStorage/VQDataFile.h"

class VQDataFileNetCDF : public VQDataFile {
public:
    using Ptr = std::shared_ptr<VQDataFileNetCDF>;

    // Keeps the path; the file is opened by readInContentOfFile.
    static Ptr initWithName(const std::string& path);
    static Ptr initWithStructure(const VQDictionary& structure);
    // The first bytes of a classic, 64-bit offset, 64-bit data or HDF5 file.
    static bool recognises(const uint8_t* first20);

    std::string dataFileType() const override { return "netCDF"; }
    bool readInContentOfFile(VQProgress* progress) override;
    bool createIndexFile(const std::string&) override { return false; }
    const VQnetcdfFile::Ptr& netcdfFile() const { return file_; }

    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override;
    std::optional<VQNumber> readNumber(const std::string& name) override;
    std::optional<VQNumber> readNumberInsideLock(const std::string& name) override;
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override;
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override;
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override;
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override;
    std::shared_ptr<VQArrayContainer> readNativeArray(const std::string& name) override;
    std::optional<std::string> readRawString(const std::string& name) override;

    // Use the class operations; public for make_shared only.
    explicit VQDataFileNetCDF(const std::string& path) : VQDataFile(path, false) {}

private:
    VQnetcdfFile::Ptr file_;
};
