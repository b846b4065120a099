// Opens arbitrary bytes as a netCDF file (with and without a time axis) and
// reads every variable with every reader: whole, at every time value (up to
// a few), flat, by record, as text; the global attributes; and the same file
// through the data-file opener.
//
// Classic formats only: inputs that hold the HDF5 signature (netCDF-4 files)
// are passed over, since a damaged HDF5 file corrupts memory inside the HDF5
// library itself, beyond the reach of this code (see fuzz/README.md).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "shared/Support/DataStorage/NetCDF/VQDataFileNetCDF.h"
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"

namespace {

std::string scratchPath() { return "/tmp/netcdf_fuzz_" + std::to_string(::getpid()) + ".nc"; }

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char hdf5[] = "\x89HDF\r\n\x1a\n";
    if (std::search(data, data + size, hdf5, hdf5 + 8) != data + size) return 0;
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (auto f = VQnetcdfFile::createWithFile(path, true, size % 2 == 0)) readEverything(*f);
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
    return 0;
}
