// Opens arbitrary bytes as a netCDF file (with and without a time axis) and
// reads every variable with every reader: whole, at every time value (up to
// a few), flat, by record, as text; the global attributes; and the same file
// through the data-file opener.
//
// netCDF-4 (HDF5) inputs are read as every such file is, by a child process
// under an address-space and time limit: a damaged one that corrupts memory
// inside the HDF5 library ends the child, and the reading here must go on
// with a message (see fuzz/README.md and fuzz/library-faults/). Each such
// opening forks, so an HDF5 input goes through one of the three openings,
// and bytes that are neither format only now and then.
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

// A classic header ("CDF" and its version byte): read in this process.
bool classic(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "CDF", 3) == 0; }

// The HDF5 signature at one of the offsets the HDF5 library looks at (0,
// then 512 doubling): read by the reader's child process.
bool hdf5(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
    for (size_t at = 0; at + 8 <= size; at = at == 0 ? 512 : at * 2)
        if (std::memcmp(data + at, kSignature, 8) == 0) return true;
    return false;
}

void readWithTimeAxis(const std::string& path, size_t size) {
    if (auto f = VQnetcdfFile::createWithFile(path, true, size % 2 == 0)) readEverything(*f);
}

void readReopened(const std::string& path) {
    if (auto f = VQnetcdfFile::createWithFile(path, false, false)) {
        f->closeFile();
        f->readDoubleArray("time", {});
        f->openFile();
        readEverything(*f);
    }
}

void readAsDataFile(const std::string& path) {
    auto file = VQDataFileNetCDF::initWithName(path);
    file->openFileWithProgress(nullptr);
    for (const std::string& name : file->variablesNames()) {
        file->readNativeArray(name);
        file->readRawString(name);
        file->readNumber(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Within the run's own time limit (scripts/fuzz-smoke gives 25 seconds).
    static const bool limited = [] {
        platform::NetCDF::IsolatedReader::setLimits({uint64_t(1) << 30, 10});
        return true;
    }();
    (void)limited;
    // Every opening of a file that is not classic forks this whole process
    // for the reader's child (most of such an input's time). Bytes that are
    // neither classic nor HDF5 are refused by the library in the child: one
    // in sixteen of them (by length) is opened, by the first reader. An HDF5 input is opened by one of the three readers (by
    // length); a classic one, read in this process, by all three.
    const bool inProcess = classic(data, size), signed_ = !inProcess && hdf5(data, size);
    if (!inProcess && !signed_ && size % 16 != 0) return 0;
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath();
    ambrel_fuzz::writeBytes(path, data, size);
    const size_t only = inProcess ? 3 : signed_ ? size % 3 : 0;
    if (only == 3 || only == 0) readWithTimeAxis(path, size);
    if (only == 3 || only == 1) readReopened(path);
    if (only == 3 || only == 2) readAsDataFile(path);
    ambrel_fuzz::forgetMessages();
    return 0;
}
