// Reads a document package, the folder form of a document, from files given
// as records (fuzz/FuzzMembers.h): the content, the column files, the
// checksums, the graphs, and the oldest package form whose content is
// spread over "Layout.plist", "Parameters.plist", "Commands.plist" and
// "Content.plist". A package that opens is saved again as a package, so
// what was read is also written. A damaged package opens with a message or
// not at all.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "fuzz/FuzzAllocationStacks.h"
#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzMembers.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("package_fuzz")

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();  // the documents' graphs lay out text
    VQDataFileFormats::registerAll();
    KRVariableKinds::registerBuiltIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path base = ambrel_fuzz::privateScratchPath("package_fuzz", "");
    const std::filesystem::path package = base / "in.ambrl";
    ambrel_fuzz::writeMembers(data, size, package);
    std::string error;
    if (auto doc = AmbrelDocument::openDocument(package.string(), &error)) {
        std::string ignored;
        doc->writeToPath((base / "out.ambrl").string(), &ignored);
    }
    ambrel_fuzz::forgetMessages();
    std::error_code ec;
    std::filesystem::remove_all(base / "in.ambrl", ec);
    std::filesystem::remove_all(base / "out.ambrl", ec);
    return 0;
}
