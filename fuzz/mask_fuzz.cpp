// Restores a row mask from arbitrary bytes read as a property list (a saved
// or pasted mask: lines, tags, settings, the older single-line form) in a
// document of four columns, and computes it. Checked besides crashes: the
// result is as long as asked and holds only 0 and 1, and a mask restored
// from the first one's saved form gives the same result.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

#include "fuzz/FuzzFonts.h"

namespace {

// Every input drives three controllers attached to one owner: one restored straight from the
// parsed list, one from what the first writes out, and one through the undo-recording setter. Each
// computed mask passes through a checking helper that turns it into a string, so two results can
// be compared by value. A broken rule prints its reason and aborts, which libFuzzer records as a
// crash. The document is built on first use and shared by all later inputs, so the owner must let
// go of it before an input ends.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "mask_fuzz: %s\n", why.c_str());
    std::abort();
}

AmbrelDocument& document() {
    static std::unique_ptr<AmbrelDocument> doc = [] {
        auto d = AmbrelDocument::makeEmpty(true);
        DataDocumentTable& table = d->dataTable();
        auto number = KRDataColumnSpecified::createFromListForDocument({"0", "1", "nan", "", "-3", "2.5", "7", "1e300"}, d.get());
        auto text = KRDataColumnString::createFromListForDocument({"abc", "", "A/b", ".x", "abc", "*", "?"}, d.get());
        auto longer = KRDataColumnSpecified::createFromListForDocument(std::vector<std::string>(40, "1"), d.get());
        auto words = KRDataColumnString::createFromListForDocument({"abc", "x", "abc"}, d.get());
        for (const std::shared_ptr<AmbrelColumn>& c : std::initializer_list<std::shared_ptr<AmbrelColumn>>{number, text, longer, words})
            table.addDataColumnAtLocation(c, table.numberOfColumns());
        return d;
    }();
    return *doc;
}

// The length is compared before the copy, which would otherwise read past a shorter container.
// Passing the length explicitly also keeps zero bytes, where a plain C string would stop at the
// first 0.
std::string bytes(const std::shared_ptr<VQCharacterArrayContainer>& r, int64_t length) {
    if (!r || r->length() != length) fail("a result of another length");
    std::string out(r->constCharPointer(), size_t(length));
    for (char c : out)
        if (c != 0 && c != 1) fail("a result byte other than 0 and 1");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto plist = platform::PropertyListCodec::fromData(data, size);
    if (!plist) return 0;
    AmbrelDocument& doc = document();
    auto owner = std::make_shared<KRInputController>();
    owner->setDocument(&doc);
    auto mask = std::make_shared<KRMaskInputController>();
    auto copy = std::make_shared<KRMaskInputController>();
    auto pasted = std::make_shared<KRMaskInputController>();
    owner->connectWithName(mask, "Mask");
    owner->connectWithName(copy, "Copy");
    owner->connectWithName(pasted, "Pasted");

    mask->setFromPropertyList(*plist);
    mask->establishDependencyConnections();
    const int64_t length = 12;
    // Twelve rows run past the columns of 8, 7 and 3 values but stay inside the one of 40.
    const std::string first = bytes(mask->computeMaskWithLength(length), length);
    // Asking the same controller for fewer rows makes a result kept from the call for 12 fail the
    // length check.
    bytes(mask->computeMaskWithLength(5), 5);
    (void)mask->serialNumber();
    (void)mask->structureString();
    (void)mask->maximumRowCount();
    // Runs one index past the last line: two lines ask for "Mask 0" to "Mask 2", and no lines
    // still ask for "Mask 0".
    for (size_t i = 0; i < mask->lines().size() + 1; ++i) (void)mask->targetForName("Mask " + std::to_string(i));

    copy->setFromPropertyList(mask->propertyList(platform::PropertyList()));
    copy->establishDependencyConnections();
    if (bytes(copy->computeMaskWithLength(length), length) != first) fail("the saved form gives another mask");

    // Only length and values are checked here; the result is not compared with the first mask.
    pasted->setPropertyRecordUndo(*plist);
    bytes(pasted->computeMaskWithLength(length), length);
    owner->setDocument(nullptr);
    return 0;
}
