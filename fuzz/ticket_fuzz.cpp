// Reads a work ticket: a property list (XML or binary) naming a template
// ("Script"), parameter values ("Parameters"), colour-scheme overrides
// ("Color Schemes") and data files ("File Names"), opened as the batch mode
// opens a ".ambrlticket" file. The paths the input names are kept inside the
// scratch folder by their last component (the template "template.ambrl" and
// a small "data.csv" wait there; any other name is missing), so the fuzzer
// never reads the rest of the disk. Input that is no property list reaches
// the reader as it is. A document that opens is saved again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzScratch.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("ticket_fuzz")

namespace fs = std::filesystem;

namespace {

const fs::path& scratch() {
    static const fs::path base = "/tmp/ticket_fuzz_" + std::to_string(::getpid());
    return base;
}

// A name from the input, reduced to its last component inside the scratch folder.
platform::PropertyList inside(const platform::PropertyList& name) {
    if (!name.isString() || name.asString().empty()) return name;
    const std::string last = fs::path(name.asString()).filename().string();
    if (last.empty() || last == "." || last == "..") return platform::PropertyList::string("");
    return platform::PropertyList::string((scratch() / last).string());
}

std::vector<uint8_t> confined(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    auto ticket = platform::PropertyListCodec::fromData(data, size);
    if (!ticket || !ticket->isDictionary()) return bytes;
    if (platform::PropertyList* script = ticket->get("Script")) *script = inside(*script);
    if (platform::PropertyList* files = ticket->get("File Names"); files && files->isArray())
        for (platform::PropertyList& f : *files->mutableArray()) f = inside(f);
    if (size >= 8 && std::equal(data, data + 8, "bplist00")) return platform::PropertyListCodec::toBinary(*ticket);
    const std::string xml = platform::PropertyListCodec::toXML(*ticket);
    return std::vector<uint8_t>(xml.begin(), xml.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();  // the documents' graphs lay out text
    VQDataFileFormats::registerAll();
    KRVariableKinds::registerBuiltIn();
    std::error_code ec;
    fs::create_directories(scratch(), ec);
    std::ofstream(scratch() / "data.csv") << "x,y,label\n1,2,a\n2,4.5,b\n3,,c\n";
    std::string ignored;
    AmbrelDocument::makeEmpty(true)->writeToPath((scratch() / "template.ambrl").string(), &ignored);
    // The colour-scheme records print their complaints.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path ticket = scratch() / "job.ambrlticket";
    const std::vector<uint8_t> bytes = confined(data, size);
    if (std::FILE* f = std::fopen(ticket.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string error;
    if (auto doc = AmbrelDocument::openDocument(ticket.string(), &error)) {
        std::string ignored;
        doc->writeToPath((scratch() / "out.ambrl").string(), &ignored);
    }
    platform::RunLoop::main().drain();
    VQMessageCenter::resetForTesting();
    std::error_code ec;
    fs::remove_all(scratch() / "out.ambrl", ec);
    return 0;
}
