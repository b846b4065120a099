// Opens arbitrary bytes as a netCDF file (with and without a time axis) and
// reads every variable with every reader: whole, at every time value (up to
// a few), flat, by record, as text; the global attributes; and the same file
// through the data-file opener.
//
// netCDF-4 (HDF5) inputs are read as every such file is, by a child process
// under an address-space and time limit: a damaged one that corrupts memory
// inside the HDF5 library ends the child, and the reading here must go on
// with a message (see fuzz/README.md and fuzz/library-faults/).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "platform/NetCDF/IsolatedReader.h"
#include "shared/Support/DataStorage/NetCDF/VQDataFileNetCDF.h"
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"

namespace {

std::string scratchPath() { return ambrel_fuzz::privateScratchPath("netcdf_fuzz", "input.nc"); }

void readEverything(VQnetcdfFile& f) {
    f.readAttribute("title");
    for (const auto& e : f.variables()) {
        const std::string& name = e->shortName();
        e->valueRangeFor(0);
        const int32_t times = e->dependsOnTime() ? std::min(e->numberOfTimeValues(), 3) : 1;
        for (int32_t t = 0; t < times; ++t) {
            VQnetCDFLocation at{0, t, 0};
            f.readDoubleArray(name, at);
            f.readFlatDoubleArray(name, at);
            f.readFloatArray(name, at);
            f.readIntArray(name, at);
            f.readByteArray(name, at);
            f.readArray(name, at);
            f.readNumber(name, at);
            f.readString(name, at);
            for (int64_t r : {int64_t(0), int64_t(e->m()) - 1}) {
                f.readDoubleArray(name, r, at);
                f.readFloatArray(name, r, at);
                f.readByteArray(name, r, at);
                f.readArray(name, r, at);
            }
            f.valueRangeFor(name, at);
        }
    }
}

// Every netCDF-4 input forks this process for its reader; the fork copies
// the page tables of everything mapped, and the memory checker's quarantine
// of freed blocks (256 MB by default) is most of that. A smaller quarantine
// still catches a use of memory freed within the same input.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

// A classic header ("CDF" and its version byte), or the HDF5 signature at
// one of the offsets the HDF5 library looks at (0, then 512 doubling).
bool classicOrHDF5(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "CDF", 3) == 0) return true;
    static const uint8_t kSignature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
    for (size_t at = 0; at + 8 <= size; at = at == 0 ? 512 : at * 2)
        if (std::memcmp(data + at, kSignature, 8) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Within the run's own time limit (scripts/fuzz-smoke gives 25 seconds).
    static const bool limited = [] {
        platform::NetCDF::IsolatedReader::setLimits({uint64_t(1) << 30, 10});
        return true;
    }();
    (void)limited;
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (auto f = VQnetcdfFile::createWithFile(path, true, size % 2 == 0)) readEverything(*f);
    // Bytes that are neither a classic file nor an HDF5 one fail in the
    // reader's child process, which is a fork of this whole process (most of
    // an input's time); the first opening has shown that, the other two
    // would only fork again.
    if (!classicOrHDF5(data, size)) {
        std::remove(path.c_str());
        ambrel_fuzz::forgetMessages();
        return 0;
    }
    if (auto f = VQnetcdfFile::createWithFile(path, false, false)) {
        f->closeFile();
        f->readDoubleArray("time", {});
        f->openFile();
        readEverything(*f);
    }
    auto file = VQDataFileNetCDF::initWithName(path);
    file->openFileWithProgress(nullptr);
    for (const std::string& name : file->variablesNames()) {
        file->readNativeArray(name);
        file->readRawString(name);
        file->readNumber(name);
    }
    std::remove(path.c_str());
    ambrel_fuzz::forgetMessages();
    return 0;
}
