// The readers of drawings from outside: qxg descriptions, the pasteboard's
// sequential archives, the PNG, TIFF, JPEG and JPEG 2000 images bitmap leaves
// hold, and the content reader of pictures and anchored images.
//   first byte 0: the rest is image data (PNG, TIFF, JPEG, JPEG 2000),
//                 decoded and drawn;
//   first byte 1: the rest is a sequential archive, decoded and read as a
//                 pasteboard payload;
//   first byte 2: the rest is a content file (second byte 1: a "qxg" file,
//                 else any picture), read as the anchored image reads its
//                 stored file and drawn as a leaf of its kind;
//   otherwise:    the whole input is a property list (XML or binary) read as
//                 a qxg file; what it gives is measured, hit-tested, written
//                 back, written as SVG, cropped, made opaque and drawn small.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRImageInputController.h"
#include "fuzz/FuzzFonts.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPDF.h"
#include "shared/Quartz/VQDrawingQXG.h"

namespace {

void exercise(const VQDrawingGroup& group) {
    VQRect r = group.boundingRectangle();
    group.hitTestForPointScale({r.x + r.width / 2, r.y + r.height / 2}, 1);
    group.qxgDescription();
    std::string svg = group.svgForm(100, 100);
    (void)svg;
    group.cropOutside({0, 0, 50, 50});
    group.removeTransparency();
    group.removeGradients(false);
    group.expandRepeated();
    group.magnifyBy(0.5);
    auto context = platform::GraphicsContext::createBitmap(16, 16, 100, 100);
    if (!context) return;
    auto drawing = VQDrawingContext::createWithContext(context.get());
    group.drawToCurrentContext(*drawing);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    VQDrawingTextInitialization();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQDrawingTextInitialization();  // text entries become text nodes
    if (size == 0) return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    if (data[0] == 0) {
        if (auto image = platform::ImageIO::decode(rest, restSize)) {
            if (auto node = VQDrawingBitmap::createBitmap(image, {0, 0, 10, 10})) {
                auto group = VQDrawingGroup::createWithDrawingObject(node);
                exercise(*group);
                platform::ImageIO::encodePNG(*image);
            }
        }
        return 0;
    }
    if (data[0] == 2) {
        if (restSize == 0) return 0;
        const std::vector<uint8_t> bytes(rest + 1, rest + restSize);
        std::string why;
        auto picture = KRImageInputController::readPicture(bytes, rest[0] == 1 ? "qxg" : "", why);
        if (!picture) return 0;
        const VQRect box{0, 0, 10, 10};
        VQDrawingBasic::Ptr leaf = picture->drawing;
        if (picture->bitmap) leaf = VQDrawingBitmap::createBitmap(picture->bitmap, box);
        else if (picture->pdf) leaf = VQDrawingPDF::createWithPDF(picture->pdf, box);
        if (leaf) exercise(*VQDrawingGroup::createWithDrawingObject(leaf));
        return 0;
    }
    if (data[0] == 1) {
        platform::SequentialArchive::decode(rest, restSize);
        std::vector<uint8_t> bytes(rest, rest + restSize);
        if (auto group = VQDrawingGroup::createFromPasteboardData(bytes)) exercise(*group);
        return 0;
    }
    if (auto contents = VQDrawingReadQXGData(data, size)) exercise(*contents->graphic);
    return 0;
}
