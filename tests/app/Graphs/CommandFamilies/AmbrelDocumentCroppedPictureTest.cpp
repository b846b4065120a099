// An anchored image's crop through a saved document: a package and a single
// file both read the crop back, and the reopened graph draws only the part
// of the picture the crop keeps (a picture of a red left half and a green
// right half).
#include <fstream>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Puts a two-coloured PNG into a new document, writes the document out and opens it again. The
// crop is then judged twice: by the text of the image's "Crop X" range and by counting the
// coloured pixels of a PNG exported from the reopened graph. The helpers look only at the
// document's current graph, so the picture has to be in that one both before saving and after
// opening.
struct CroppedPicture : document_test::Fixture {
    // A document whose graph holds an anchored image of a 40 x 40 picture, red left and green right.
    std::unique_ptr<AmbrelDocument> withPicture(const std::string& crop) {
        auto bitmap = platform::BitmapImage::createRGBA(40, 40);
        for (int64_t i = 0; i < 40 * 40; ++i) {
            uint8_t* p = bitmap->mutableBitmapData() + 4 * i;
            // The remainder is the pixel's column, so columns 0 to 19 are red and 20 to 39 green:
            // i = 59 is row 1, column 19, still red.
            const bool left = i % 40 < 20;
            p[0] = left ? 220 : 0, p[1] = left ? 0 : 200, p[3] = 255;
        }
        const fs::path file = folder / "halves.png";
        const auto png = *platform::ImageIO::encodePNG(*bitmap);
        // The stream is a temporary that closes at the end of this statement, so the PNG is
        // complete on disk before setImageFromFile is given its path.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        auto doc = AmbrelDocument::makeEmpty(false);
        auto* graph = static_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        auto image = KRAnchoredImageCommand::createNewFor(graph);
        graph->appendCommand(image);
        image->setImageFromFile(file);
        // An empty crop leaves the range untouched, which lets the second test see its default.
        if (!crop.empty()) image->range("Crop X").setRangeStringRecordUndo(crop, false);
        return doc;
    }
    static KRAnchoredImageCommand* imageOf(AmbrelDocument& doc) {
        auto* graph = static_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
        if (!graph) return nullptr;
        for (const auto& c : graph->commandList())
            if (auto* image = dynamic_cast<KRAnchoredImageCommand*>(c.get())) return image;
        return nullptr;
    }
    // The red and the green pixels of the graph's export.
    static std::pair<int, int> redAndGreen(AmbrelDocument& doc) {
        auto* graph = static_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
        KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph, KRSize{300, 240}));
        const auto png = exporter.pngData(1, false, false, false);
        // A failed export or decode gives -1 for both counts. Only the lower limit on red catches
        // this, since -1 would pass the check that green is below 10.
        if (!png) return {-1, -1};
        auto bitmap = platform::ImageIO::decode(*png);
        if (!bitmap) return {-1, -1};
        int red = 0, green = 0;
        const uint8_t* p = bitmap->bitmapData();
        for (int64_t i = 0; i < int64_t(bitmap->pixelsWide()) * bitmap->pixelsHigh(); ++i, p += 4) {
            // The limits leave slack around the drawn (220, 0, 0) and (0, 200, 0). White, with all
            // three channels high, counts as neither.
            red += p[0] > 200 && p[1] < 30 && p[2] < 30;
            green += p[0] < 30 && p[1] > 180 && p[2] < 30;
        }
        return {red, green};
    }
};

}  // namespace

TEST_F(CroppedPicture, APackageAndASingleFileReadTheCropBack) {
    for (const char* name : {"cropped.ambrl", "cropped.ambrls"}) {
        auto doc = withPicture("0,20");
        const fs::path path = folder / name;
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        auto reopened = AmbrelDocument::openDocument(path.string(), &error);
        ASSERT_TRUE(reopened) << error;
        KRAnchoredImageCommand* image = imageOf(*reopened);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->range("Crop X").currentString(), "0,20") << name;
        const auto [red, green] = redAndGreen(*reopened);
        // The crop 0 to 20 spans exactly the red columns, so plenty of red has to remain, while
        // the limit on green tolerates a few pixels along the cut.
        EXPECT_GT(red, 600) << name;
        EXPECT_LT(green, 10) << name;
    }
}

TEST_F(CroppedPicture, WithoutACropTheWholePictureIsDrawn) {
    auto doc = withPicture("");
    const fs::path path = folder / "whole.ambrls";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    auto reopened = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(reopened) << error;
    ASSERT_TRUE(imageOf(*reopened));
    // An uncropped image reads back as a range open at both ends, not as an empty text.
    EXPECT_EQ(imageOf(*reopened)->range("Crop X").currentString(), "-∞,∞");
    const auto [red, green] = redAndGreen(*reopened);
    EXPECT_GT(red, 600);
    EXPECT_GT(green, 600);
}
