// "MBParameterClipboard" payloads as another document put them on the
// pasteboard: any bytes are pasted into a document and the paste undone.
// Checked besides crashes: a paste never adds more definitions than the
// payload holds dictionaries, and one undo removes every one it added.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "fuzz/FuzzFonts.h"
#include "platform/Pasteboard/Pasteboard.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "parameterclipboard_fuzz: %s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    KRVariableKinds::registerBuiltIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto doc = AmbrelDocument::makeEmpty(false);
    const std::vector<uint8_t> bytes(data, data + size);
    const auto entries = AmbrelDocument::parameterClipboardEntries(bytes);
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({AmbrelDocument::kParameterClipboardType});
    pasteboard->setDataForType(bytes, AmbrelDocument::kParameterClipboardType);
    const int64_t before = doc->howManyVariables();
    doc->paste();
    const int64_t added = doc->howManyVariables() - before;
    const int64_t offered = entries ? int64_t(entries->size()) : 0;
    if (added < 0 || added > offered)
        fail("pasted " + std::to_string(added) + " of " + std::to_string(offered) + " dictionaries");
    if (added > 0) {
        doc->undo();
        if (doc->howManyVariables() != before) fail("one undo left " + std::to_string(doc->howManyVariables()));
    }
    doc->undoManager()->removeAllActions();
    return 0;
}
