// Opens arbitrary bytes as a binary data file and reads every entry: the
// opener (format choice, index block or scan, either byte order), the table
// with and without writing allowed, every typed reader, redirections and
// byte blocks, the variable and table descriptions (as a table file is
// read); the same bytes also as a separate index file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {

std::string scratchPath(const char* ending) {
    return ambrel_fuzz::privateScratchPath("qxbin_fuzz", ("input" + std::string(ending)).c_str());
}

// Every reader looks its entry up by name; those lookups and their string
// compares were half of the target's time. The first 32 names get every
// reader, each name after them one reader in turn, so that every reader
// still meets entries of large files; the file's own walks (the content, the
// update) see every entry.
constexpr size_t kNamesReadEveryWay = 32;

void readEntry(VQDataFile& file, const std::string& name, size_t way) {
    const bool all = way == SIZE_MAX;
    int64_t m = 0, n = 0, o = 0;
    if (all || way == 0) file.getSizeOfVariable(name, m, n, o);
    if (all || way == 1) file.isAString(name);
    if (all || way == 2) file.readNativeArray(name);
    if (all || way == 3) file.readDoubleArray(name);
    if (all || way == 4) file.readIntArray(name);
    if (all || way == 5) file.readCharacterArray(name);
    if (all || way == 6) file.readNumber(name);
    if (all || way == 7) file.readRawString(name);
    if (all || way == 8) file.readDataBlock(name);
    if (all || way == 9) file.resolveNameAllowingRedirection(name);
    if (name.rfind("Seq_", 0) == 0) VQVariableStructure::readVariableStructureFor(name.substr(4), file);
}

void readEverything(VQDataFile& file) {
    size_t count = 0;
    for (const std::string& name : file.variablesNames()) {
        readEntry(file, name, count < kNamesReadEveryWay ? SIZE_MAX : count % 10);
        ++count;
    }
    VQVariableStructure::tableStructureFromName("SeqInfo_Var", file);
    if (auto* binary = dynamic_cast<VQDataFileBinary*>(&file)) {
        binary->theContent();
        binary->updateFile(nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath(".qxbin");
    ambrel_fuzz::writeBytes(path, data, size);

    // As the opener does: read only (a version-2 index gives the fast lookup).
    if (auto file = VQDataFile::openFileName(path)) readEverything(*file);
    // With writing allowed the index block becomes a table.
    if (auto file = VQDataFileBinary::initWithName(path, true)) {
        file->openFileWithProgress(nullptr);
        readEverything(*file);
    }
    // The bytes as a separate index file of an empty data file.
    if (size >= 20) {
        const std::string index = scratchPath(".index-file");
        ambrel_fuzz::writeBytes(index, data, size);
        auto parsed = VQBinaryFormat::parseIndexFile(data, int64_t(size), int64_t(size));
        (void)parsed;
        if (auto file = VQDataFile::openFileName(path, nullptr, index)) readEverything(*file);
    }
    // The files stay for the next input, which writes over them: a file made
    // and removed for every input costs the file system more than the reads.
    ambrel_fuzz::forgetMessages();
    return 0;
}
