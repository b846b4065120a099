// Reads arbitrary bytes as a single-file document: the content entry, every
// column entry through the column kinds, the definitions and the graph list.
// A document cut short or damaged opens with a message or not at all; one
// that opens is saved again into a package and into a single file, so what
// was read is also written. A save that answers success must give a document
// that opens again with the same columns, cells, variables and graphs; a save
// that fails must say why.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Model/Variables/KRVariable.h"
#include "fuzz/FuzzAllocationStacks.h"
#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("document_fuzz")

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every kind the program knows (schemes among them), as it reads
    // documents; the text library it prepares loads the fonts first.
    ambrelFuzzFonts();
    VQAmbrelApp::registerKinds();
    return 0;
}

namespace {

// What a round trip must keep, as texts.
std::vector<std::string> summary(AmbrelDocument& doc) {
    std::vector<std::string> out;
    for (AmbrelColumn* c : doc.dataTable().allColumns()) {
        if (c->isRowNumberColumn()) continue;
        out.push_back("column " + c->type() + " " + c->name().value_or("") + " rows " +
                      std::to_string(c->howManyEntries()));
        for (int64_t r = 0; r < c->howManyEntries() && r < 64; ++r) out.push_back(c->stringVersionForRow(r).value_or(""));
    }
    for (KRVariable* v : doc.definedVariables())
        if (v) out.push_back("variable " + v->type() + " " + v->name());
    for (const KRGraphEntryPtr& g : doc.listOfAllGraphs()) {
        auto* entry = dynamic_cast<KRGraphEntry*>(g.get());
        auto* group = dynamic_cast<KRGraphGroupOpen*>(g.get());
        out.push_back("graph " + g->entryType() + " " + (entry ? entry->name() : group ? group->nameEntered() : "") +
                      (group && !group->isOpen() ? " closed" : "") + (g->flagged() ? " flagged" : ""));
    }
    return out;
}

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "document_fuzz: %s\n", what.c_str());
    std::abort();
}

void roundTrip(AmbrelDocument& doc, const std::string& path) {
    std::string error;
    if (!doc.writeToPath(path, &error)) {
        if (error.empty()) fault("a save of " + path + " failed without saying why");
        return;
    }
    auto back = AmbrelDocument::openDocument(path, &error);
    if (!back) fault("a save of " + path + " reported success but the document does not open: " + error);
    const auto before = summary(doc), after = summary(*back);
    if (before != after) {
        for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
            const std::string a = i < before.size() ? before[i] : "(none)", b = i < after.size() ? after[i] : "(none)";
            if (a != b) fault("the document read back from " + path + " differs: \"" + a + "\" became \"" + b + "\"");
        }
    }
    back->disconnectBeforeClosing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = ambrel_fuzz::privateScratchPath("document_fuzz", "document");
    const std::string path = base + ".ambrls";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string error;
    if (auto doc = AmbrelDocument::openDocument(path, &error)) {
        roundTrip(*doc, base + ".ambrl");
        roundTrip(*doc, base + "-again.ambrls");
        doc->disconnectBeforeClosing();
    }
    ambrel_fuzz::forgetMessages();
    std::error_code ec;
    std::filesystem::remove_all(base + ".ambrl", ec);
    std::filesystem::remove(base + "-again.ambrls", ec);
    return 0;
}
