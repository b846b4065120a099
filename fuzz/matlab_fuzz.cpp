// Opens arbitrary bytes as a MATLAB version 4 file, read only and with
// writing allowed, reads every matrix with every reader, takes up the file
// again as if it had grown, and appends a three-dimensional array.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileMatBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The input bytes go to a scratch file named after the process, so parallel fuzzers do not
// overwrite each other, and that file is opened twice. The read-only pass comes first because the
// writable one appends to the file and so changes what a later opening would see. Values read are
// dropped: only a crash or a sanitizer report counts as a failure.
std::string scratchPath() { return "/tmp/matlab_fuzz_" + std::to_string(::getpid()) + ".mat"; }

// Each name goes to every reader whatever type its matrix was stored as, so mismatched requests
// are exercised too.
void readEverything(VQDataFileMatBinary& file) {
    for (const std::string& name : file.variablesNames()) {
        int64_t m = 0, n = 0, o = 0;
        file.getSizeOfVariable(name, m, n, o);
        file.readNativeArray(name);
        file.readDoubleArray(name);
        file.readFloatArray(name);
        file.readIntArray(name);
        file.readShortArray(name);
        file.readUShortArray(name);
        file.readCharacterArray(name);
        file.readUCharArray(name);
        file.readNumber(name);
        file.readRawString(name);
    }
    file.structure();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath();
    // Mode "wb" truncates, so no bytes of a longer earlier input remain; an empty input leaves an
    // empty file.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (auto file = VQDataFileMatBinary::initWithName(path, false)) {
        file->openFileWithProgress(nullptr);
        readEverything(*file);
        file->updateFile(nullptr, int64_t(size / 2));
    }
    if (auto file = VQDataFileMatBinary::initWithName(path, true)) {
        file->openFileWithProgress(nullptr);
        auto cube = VQDoubleArrayContainer::createArrayOfSizeMNO(2, 2, 2);
        // The bound is the product of the three sizes, 2 * 2 * 2 = 8, and must change with them.
        for (int i = 0; i < 8; ++i) cube->mutableDoublePointer()[i] = i;
        file->writeDoubleArray(*cube, "fuzz_cube");
        readEverything(*file);
        file->updateFile(nullptr);
    }
    std::remove(path.c_str());
    return 0;
}
