// Opens arbitrary bytes as an ASCII data file, read only and with writing
// allowed, reads every variable with every reader, reads the compound
// structure described under every "Seq_" name, and appends a variable.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileAscii.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {

std::string scratchPath() { return "/tmp/ascii_fuzz_" + std::to_string(::getpid()) + ".qxascii"; }

void readEverything(VQDataFile& file) {
    for (const std::string& name : file.variablesNames()) {
        int64_t m = 0, n = 0, o = 0;
        file.getSizeOfVariable(name, m, n, o);
        file.readDoubleArray(name);
        file.readFloatArray(name);
        file.readIntArray(name);
        file.readCharacterArray(name);
        file.readNumber(name);
        file.readRawString(name);
        file.resolveNameAllowingRedirection(name);
        if (name.rfind("Seq_", 0) == 0) VQVariableStructure::readVariableStructureFor(name.substr(4), file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (auto file = VQDataFileAscii::initWithName(path, false)) {
        file->openFileWithProgress(nullptr);
        readEverything(*file);
    }
    if (auto file = VQDataFileAscii::initWithName(path, true)) {
        file->openFileWithProgress(nullptr);
        file->writeString("appended", "fuzz_appended_name");
        readEverything(*file);
    }
    std::remove(path.c_str());
    return 0;
}
