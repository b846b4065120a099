// Reads arbitrary bytes as a single-file document: the content entry, every
// column entry through the column kinds, the definitions and the graph list.
// A document cut short or damaged opens with a message or not at all; one
// that opens is saved again into a package, so what was read is also written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Variables/Kinds/KRVariableKinds.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VQDataFileFormats::registerAll();
    KRVariableKinds::registerBuiltIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = "/tmp/document_fuzz_" + std::to_string(::getpid());
    const std::string path = base + ".ambrls";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string error;
    if (auto doc = AmbrelDocument::openDocument(path, &error)) {
        std::string ignored;
        doc->writeToPath(base + ".ambrl", &ignored);
    }
    platform::RunLoop::main().drain();
    VQMessageCenter::resetForTesting();
    std::error_code ec;
    std::filesystem::remove_all(base + ".ambrl", ec);
    return 0;
}
