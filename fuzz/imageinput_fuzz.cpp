// The picture setting's readers. The first byte chooses the path: even, the
// rest is a saved setting (a property list: crop and anchors, archived
// bitmaps and PDFs, drawing descriptions, package and stored file names);
// odd, the rest is a picture file (PNG, TIFF, JPEG, PDF or a "qxg" drawing,
// by content and by the ending the second bit picks). Every picture read is
// placed in a rectangle and saved again in the self-contained form.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/Settings/InputControllers/KRImageInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    auto image = std::make_shared<KRImageInputController>();
    // A package next to nothing: names are checked, none can reach a file.
    image->setPackagePath(std::filesystem::path("/nonexistent-ambrel-fuzz-package"));
    if (mode % 2 == 0) {
        auto plist = platform::PropertyListCodec::fromData(data + 1, size - 1);
        if (!plist) return 0;
        // A stored file of the in-memory form is never read here.
        if (plist->isDictionary()) plist->remove("Stored File");
        image->setFromPropertyList(*plist);
    } else {
        const std::string path = ambrel_fuzz::scratchPath("imageinput_fuzz", mode & 2 ? ".qxg" : ".img");
        ambrel_fuzz::writeBytes(path, data + 1, size - 1);
        image->setImageFromFile(std::filesystem::path(path));
    }
    (void)image->graphicSize();
    (void)image->imageInside(VQRect{1, 2, 50, 40});
    (void)image->propertyList(platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}}));
    VQMessageCenter::resetForTesting();
    return 0;
}
