// Exports of the current graph, opened again by outside tools.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Services/MBSources/Commands/MBCanvasCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsEPSDocument.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the export methods of a controller and checks the results from outside: files are read
// back by PIL, tiffinfo, pdfinfo, plistlib and Ghostscript, while in-memory images are compared
// pixel by pixel. The fixture gives each test a fresh controller with a canvas of fixed size and a
// points command, so the expected pixel and point sizes follow from that canvas. Files go into the
// folder of the fixture, and copies go to the general pasteboard, which is shared state. One test
// uses a second controller without a size to see exports refused, and another binds a view whose
// size then decides.
struct MBControllerExportTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBControllerExportTest() {
        // The pasteboard outlives a single test, so what an earlier one copied is cleared before
        // this one looks at types.
        platform::Pasteboard::resetForTesting();
        auto canvas = std::dynamic_pointer_cast<MBCanvasCommand>(controller->canvasSettings());
        // At 72 points to the inch, 5 * 72 = 360 and 3 * 72 = 216. The sizes expected below derive
        // from these two numbers, so a change here changes them too.
        canvas->setSizeString("5in,3in");  // 360 by 216 points
        controller->createPointsCommand();
    }
    std::string path(const std::string& name) { return (folder / name).string(); }
    // What /usr/bin/python3 with PIL says of an image: "width height mode".
    std::string pixels(const std::string& file) {
        // The path ends up in a single-quoted Python string inside a double-quoted shell argument,
        // so file names passed in must hold no quotes.
        const auto r = ambrel_test::run("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + file +
                                        "'); print(i.size[0], i.size[1], i.mode)\"");
        // A fatal ASSERT cannot stand in a function that returns a value. A failed run is reported
        // here with the tool's output, and the caller's comparison with that output then fails as
        // well.
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

TEST_F(MBControllerExportTest, BitmapsAtAResolution) {
    // The scale is the resolution over 72, 1 when not positive, at most 500.
    const std::pair<double, double> scales[] = {{144, 2}, {72, 1}, {0, 1}, {-30, 1}, {100000, 500}, {36000, 500}};
    // 100000 / 72 is about 1389 and is cut to 500, while 36000 / 72 is exactly 500 and meets the
    // limit without being cut.
    for (const auto& [dpi, scale] : scales) EXPECT_EQ(MBController::scaleForResolution(dpi), scale) << dpi;

    // 144 / 72 doubles 360 by 216 to 720 by 432. The file has four channels even though alpha is
    // refused, so the flag does not change the mode.
    ASSERT_TRUE(controller->writePNGResolutionIncludeAlpha(path("double.png"), 144, false));
    EXPECT_EQ(pixels(path("double.png")), "720 432 RGBA\n");
    ASSERT_TRUE(controller->writePNGIncludeAlpha(path("plain.png"), true));
    EXPECT_EQ(pixels(path("plain.png")), "360 216 RGBA\n");
    // A negative resolution falls back to scale 1, so the file has the size of the plain export
    // instead of the call failing.
    ASSERT_TRUE(controller->writePNGResolutionIncludeAlpha(path("negative.png"), -5, false));
    EXPECT_EQ(pixels(path("negative.png")), "360 216 RGBA\n");
    // 216 / 72 = 3, which gives 1080 by 648. JPEG has no alpha channel, hence RGB and not RGBA.
    ASSERT_TRUE(controller->writeJPEGResolutionQuality(path("photo.jpg"), 216, 0.8f));
    EXPECT_EQ(pixels(path("photo.jpg")), "1080 648 RGB\n");

    ASSERT_TRUE(controller->writeTIFFIncludeAlpha(path("opaque.tiff"), false));
    // tiffinfo is asked here instead of PIL because the compression scheme is part of the check,
    // not just the size.
    const auto info = ambrel_test::run("/usr/bin/tiffinfo " + path("opaque.tiff"));
    EXPECT_NE(info.output.find("Image Width: 360 Image Length: 216"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Compression Scheme: LZW"), std::string::npos) << info.output;
}

TEST_F(MBControllerExportTest, VectorFilesAndTheDrawingDescription) {
    ASSERT_TRUE(controller->writePDF(path("graph.pdf")));
    // A PDF has no pixels, so the page size in points is compared with the canvas. The run of
    // spaces belongs to the text pdfinfo prints.
    const auto info = ambrel_test::run("/usr/bin/pdfinfo " + path("graph.pdf"));
    EXPECT_NE(info.output.find("Page size:       360 x 216 pts"), std::string::npos) << info.output;
    ASSERT_TRUE(controller->writeEPS(path("graph.eps")));
    EXPECT_NE(ambrel_test::run("head -c 20 " + path("graph.eps")).output.find("%!PS-Adobe"), std::string::npos);
    ASSERT_TRUE(controller->pdfData().has_value());
    EXPECT_NE(controller->bitmapWithAlpha(true), nullptr);

    auto description = controller->qxgGraphic();
    ASSERT_TRUE(description.has_value());
    ASSERT_TRUE(controller->writeQXG(path("graph.qxg")));
    // plistlib wants the file opened in binary mode. The keys are sorted so that the printed line
    // does not depend on their order in the file, and the size is stored as text, which prints
    // without quotes.
    const auto read = ambrel_test::run(
        "/usr/bin/python3 -c \"import plistlib; d = plistlib.load(open('" + path("graph.qxg") +
        "', 'rb')); print(sorted(d.keys()), d['Size'])\"");
    EXPECT_EQ(read.output, "['Graphic', 'Size'] {360, 216}\n");
}

TEST_F(MBControllerExportTest, CopiesGoToTheGeneralPasteboard) {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    ASSERT_TRUE(controller->copyPDFOnly());
    // The whole list is compared, so a copy that also offered another type would fail. The graphic
    // copy below is just searched for two types, which leaves their order and any further ones
    // open.
    EXPECT_EQ(pasteboard->types(), (std::vector<std::string>{KRDrawingView::kPDFType}));
    ASSERT_TRUE(controller->copyGraphic());
    const auto types = pasteboard->types();
    EXPECT_NE(std::find(types.begin(), types.end(), KRDrawingView::kTIFFType), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), KRDrawingView::kGraphicType), types.end());
}

TEST_F(MBControllerExportTest, NothingToExportWithoutADrawingSize) {
    auto empty = MBController::createEmpty();  // automatic size and never shown: no height
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    // Puts known content on the pasteboard first. A copy that cleared it before finding nothing to
    // draw would be caught by the comparison of types at the end.
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    pasteboard->setDataForType({'k', 'e', 'p', 't'}, platform::Pasteboard::kStringType);
    EXPECT_FALSE(empty->copyGraphic());
    EXPECT_FALSE(empty->copyTIFFOnly());
    EXPECT_FALSE(empty->writePNGIncludeAlpha(path("none.png"), false));
    EXPECT_FALSE(empty->writePDF(path("none.pdf")));
    EXPECT_FALSE(empty->pdfData().has_value());
    EXPECT_EQ(empty->eps(), nullptr);
    // A refused export must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path("none.png")));
    EXPECT_EQ(pasteboard->types(), (std::vector<std::string>{platform::Pasteboard::kStringType}));
}

TEST_F(MBControllerExportTest, ABoundViewExportsWhatItShows) {
    // The view is made smaller than the 360 by 216 canvas, so a view size can be told from the
    // canvas size.
    KRDrawingView view({200, 100});
    controller->setDrawingView(&view);
    // Lays the graph out for the newly bound view before anything is exported.
    controller->redrawNow();
    ASSERT_TRUE(controller->writePNGIncludeAlpha(path("view.png"), false));
    const std::string shown = pixels(path("view.png"));
    EXPECT_EQ(shown, std::to_string(int(view.drawingSize().width)) + " " + std::to_string(int(view.drawingSize().height)) + " RGBA\n");
    // The view is local and goes before the controller, which belongs to the fixture. Unbinding
    // keeps the controller from holding a pointer to a view that is gone.
    controller->setDrawingView(nullptr);
}

}  // namespace

namespace {

// Whether any pixel of the bitmap is far from white.
bool somethingDrawn(const platform::BitmapImage& image) {
    // Red, green, blue and alpha in this order. Alpha is not looked at, so the answer has meaning
    // for images on an opaque ground. One channel below 128 is enough, so pure red (255, 0, 0)
    // counts as drawn.
    uint8_t p[4];
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            image.rgbaAt(x, y, p);
            if (p[0] < 128 || p[1] < 128 || p[2] < 128) return true;
        }
    return false;
}

// The PostScript text without its creation-date comment: two files written a
// second apart differ there and only there.
std::string withoutCreationDate(const std::vector<uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("%%CreationDate:");
    // The newline itself stays, so the line becomes empty. If no newline follows, the count is
    // huge and erase stops at the end of the text.
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
    return text;
}

TEST_F(MBControllerExportTest, ImagesOnWhiteAndThePDFDocument) {
    auto pdf = controller->pdf();
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->pageCount(), 1);
    EXPECT_EQ(pdf->pageBounds(0).width, 360);
    EXPECT_EQ(pdf->pageBounds(0).height, 216);

    auto image = controller->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelsWide(), 360);
    EXPECT_EQ(image->pixelsHigh(), 216);
    EXPECT_FALSE(image->hasAlpha());
    uint8_t corner[4];
    image->rgbaAt(0, 0, corner);  // the page's margin: white, even where the drawing leaves it clear
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(somethingDrawn(*image));  // the axes are drawn

    // 200 by 120 has the 5 to 3 shape of the canvas. The size is for this one image, which the
    // last check confirms by asking for a plain image again.
    auto sized = controller->imageWithSize(200, 120);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->pixelsWide(), 200);
    EXPECT_EQ(sized->pixelsHigh(), 120);
    EXPECT_TRUE(somethingDrawn(*sized));
    // The graph keeps its own size.
    EXPECT_EQ(controller->image()->pixelsWide(), 360);
}

TEST_F(MBControllerExportTest, TheEPSDocumentPlacesTheDrawing) {
    auto eps = controller->eps();
    ASSERT_NE(eps, nullptr);
    const auto again = controller->epsData();
    ASSERT_TRUE(again);
    EXPECT_EQ(withoutCreationDate(eps->data()), withoutCreationDate(*again));
    EXPECT_EQ(eps->boundingBox().width, 360);
    EXPECT_EQ(eps->boundingBox().height, 216);
    // Ghostscript reads it and finds the drawing inside the box it names.
    const std::string file = path("graph.eps");
    // Binary mode writes the bytes unchanged. The file must be closed before Ghostscript runs, or
    // buffered bytes could still be missing from it.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(eps->data().data(), 1, eps->data().size(), out);
    std::fclose(out);
    // The bbox device paints nothing and reports the extent of the ink. It writes to standard
    // error, so that stream is joined to the captured output.
    const auto bbox = ambrel_test::run("/usr/bin/gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + file + " 2>&1");
    EXPECT_EQ(bbox.status, 0) << bbox.output;
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    // The four percent signs match two literal ones. sscanf matches from the start of the output,
    // so the quiet option matters: a banner before the box would leave the numbers unread.
    ASSERT_EQ(std::sscanf(bbox.output.c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4) << bbox.output;
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    EXPECT_LE(x1, 360);
    EXPECT_LE(y1, 216);
    // A box of zero size would pass the four limits above, so the width shows that something was
    // drawn.
    EXPECT_GT(x1 - x0, 100);  // the axes
}

TEST_F(MBControllerExportTest, TheEPSDocumentDrawsAsTheGraphDoes) {
    auto eps = controller->eps();
    ASSERT_NE(eps, nullptr);
    std::string error;
    auto drawn = eps->bitmap(1, &error);
    ASSERT_NE(drawn, nullptr) << error;
    auto image = controller->image();
    ASSERT_NE(image, nullptr);
    // Both images are read at the same coordinates below, so a difference in size must end the
    // test here.
    ASSERT_EQ(drawn->pixelsWide(), image->pixelsWide());
    ASSERT_EQ(drawn->pixelsHigh(), image->pixelsHigh());
    // Put on white like the image. The two renderers smooth thin lines and
    // letters differently, so ink is compared within a pixel: each dark
    // pixel of either must have ink next to it in the other.
    auto onWhite = drawn->opaqueCopyOnWhite();
    // All three channels must be below the level, unlike in somethingDrawn, so saturated colours
    // are not ink here.
    auto dark = [](const platform::BitmapImage& in, int x, int y, int level) {
        uint8_t p[4];
        in.rgbaAt(x, y, p);
        return p[0] < level && p[1] < level && p[2] < level;
    };
    // Adds the dark pixels found in one image to ink and returns how many have no partner in the
    // other. The outermost pixels are skipped so that the search one pixel around never leaves the
    // image. The levels differ on purpose: a pixel counts from below 128, but a neighbour below
    // 224 satisfies it, so a line smoothed to grey 200 is accepted as a partner without needing
    // one itself.
    auto unmatched = [&](const platform::BitmapImage& from, const platform::BitmapImage& in, int64_t& ink) {
        int64_t misses = 0;
        for (int y = 1; y + 1 < from.pixelsHigh(); ++y)
            for (int x = 1; x + 1 < from.pixelsWide(); ++x) {
                if (!dark(from, x, y, 128)) continue;
                ++ink;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = dark(in, x + dx, y + dy, 224);
                misses += !near;
            }
        return misses;
    };
    int64_t inkOfImage = 0, inkOfEPS = 0;
    // The comparison runs both ways, since one direction alone would not notice ink that just the
    // other image has.
    const int64_t missingInEPS = unmatched(*image, *onWhite, inkOfImage);
    const int64_t extraInEPS = unmatched(*onWhite, *image, inkOfEPS);
    EXPECT_GT(inkOfImage, 1000);  // the axes and their labels are there to compare
    EXPECT_GT(inkOfEPS, 1000);
    // Fewer than one pixel in fifty may be unmatched: 5000 dark pixels allow at most 99 misses.
    EXPECT_LT(missingInEPS, inkOfImage / 50) << missingInEPS << " of " << inkOfImage;
    EXPECT_LT(extraInEPS, inkOfEPS / 50) << extraInEPS << " of " << inkOfEPS;
}

}  // namespace
