// The export settings, the binary EPS with a preview, and how a document
// names and writes its graphs in a folder export.
#include "app/Document/KRExportAccessory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using document_test::Fixture;

// Export choices are kept in the settings and read when an accessory is built, so they are cleared
// on both sides of each test. Otherwise a format stored by one test would become the starting
// format of the next.
struct ExportAccessoryTest : Fixture {
    ExportAccessoryTest() { platform::Settings::resetForTesting(); }
    ~ExportAccessoryTest() override { platform::Settings::resetForTesting(); }
};

// A graph of a document's list that draws the views' test figure.
struct FigureDrawing : DataDocumentDrawing, views_test::FigureGraph {};

// Builds a named graph entry whose drawing has a definite size. The entry shares ownership of the
// drawing, so the caller needs to keep just the entry.
std::shared_ptr<KRGraphEntry> figureEntry(const std::string& name, double width = 300, double height = 200) {
    auto drawing = std::make_shared<FigureDrawing>();
    drawing->setDrawingViewSize(width, height);
    auto entry = std::make_shared<KRGraphEntry>(drawing);
    entry->setName(name);
    return entry;
}

// Reads four bytes with the lowest first by starting at the highest: 20 00 00 00 in hexadecimal
// gives 32. The cast stops bytes above 127 from being sign-extended into the upper bits. There is
// no bounds check, so the caller must know that four bytes follow the offset.
uint32_t littleEndianAt(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | uint8_t(bytes[offset + size_t(i)]);
    return value;
}

TEST_F(ExportAccessoryTest, ResolutionFieldGivesTheScale) {
    // The scale is the resolution divided by 72. The field accepts an expression, so 72*100 is
    // 7200 and gives 100. A result of 100000 would be about 1389 and is held at 500. Zero,
    // negative, empty, unreadable or infinite input falls back to 2, which is 144 dots per inch.
    const struct {
        const char* text;
        double scale;
    } cases[] = {{"300", 300.0 / 72}, {"72", 1}, {"0", 2}, {"-5", 2}, {"", 2},
                 {"dpi", 2},          {"72*100", 100}, {"100000", 500}, {"1/0", 2}};
    KRExportAccessory accessory;
    for (const auto& c : cases) {
        accessory.setDpiText(c.text);
        EXPECT_DOUBLE_EQ(accessory.scaleValue(), c.scale) << c.text;
    }
}

TEST_F(ExportAccessoryTest, FormatTagsEndingsAndPanelAdaptation) {
    // Several tags share an ending, so an ending does not tell which tag was chosen. Tags outside
    // the list, such as 0 and 13, are treated as PDF.
    const std::pair<int, const char*> endings[] = {{1, "pdf"}, {2, "eps"},  {3, "qxg"},  {4, "png"},  {5, "tiff"},
                                                   {6, "tiff"}, {7, "jpg"}, {8, "svg"},  {9, "png"},  {10, "eps"},
                                                   {11, "jp2"}, {12, "jp2"}, {0, "pdf"}, {13, "pdf"}};
    for (auto [tag, ending] : endings) EXPECT_EQ(KRExportAccessory::endingForTag(tag), ending) << tag;
    // The way back from an ending has to settle on one tag: png gives 9 rather than 4, and jp2
    // gives 11 rather than 12. Letter case does not matter.
    EXPECT_EQ(KRExportAccessory::tagForExtension("PNG"), 9);
    EXPECT_EQ(KRExportAccessory::tagForExtension("jp2"), 11);
    // An unknown ending gives no tag, which lets a graph name with a dot in it be told from a file
    // name with a format.
    EXPECT_EQ(KRExportAccessory::tagForExtension("final"), std::nullopt);

    KRExportAccessory accessory;
    accessory.selectFormat(7);
    accessory.formatChanged();
    EXPECT_TRUE(accessory.qualityViewVisible());
    EXPECT_EQ(accessory.selectedTab(), 0);
    EXPECT_EQ(accessory.allowedFileTypes(), std::vector<std::string>{"jpg"});

    accessory.selectFormat(2);
    accessory.setFileType();
    EXPECT_FALSE(accessory.qualityViewVisible());
    // The tab shown for EPS depends on the drawing as well as on the format. It is 3 with no
    // drawing and 1 once the drawing has a half-transparent fill, so setFileType must run again
    // after setGraphic.
    EXPECT_EQ(accessory.selectedTab(), 3) << "EPS without a drawing";
    auto seeThrough = VQDrawingGroup::create();
    seeThrough->addObject(views_test::filledRect({0, 0, 10, 10}, VQColor::rgb(1, 0, 0, 0.5)));
    accessory.setGraphic(seeThrough);
    accessory.setFileType();
    EXPECT_EQ(accessory.selectedTab(), 1) << "EPS of a drawing with transparency";

    // A tag that no format has must still leave the panel with a file type it can save.
    accessory.selectFormat(42);
    accessory.setFileType();
    EXPECT_EQ(accessory.allowedFileTypes(), std::vector<std::string>{"pdf"});
}

TEST_F(ExportAccessoryTest, ClosingThePanelRemembersTheChoices) {
    {
        KRExportAccessory accessory;
        accessory.setPanel(true);
        accessory.selectFormat(11);
        accessory.setQuality(0.4);
        accessory.setDpiText("300");
        accessory.setAllowPDFAlpha(true);
        accessory.setShouldConvertToGrayscale(true);
        accessory.setShouldAntiAlias(false);
        EXPECT_FALSE(platform::Settings::value(KRExportAccessory::kFormatKey)) << "stored only when the panel closes";
        // Taking the panel away is the step that writes the choices. The next accessory reads them
        // when it is built.
        accessory.setPanel(false);
    }
    KRExportAccessory next;
    EXPECT_EQ(next.type(), 11);
    EXPECT_DOUBLE_EQ(next.qualityValue(), 0.4);
    EXPECT_EQ(next.dpiText(), "300");
    EXPECT_TRUE(next.allowPDFAlpha());
    EXPECT_TRUE(next.shouldConvertToGrayscale());
    EXPECT_TRUE(next.shouldAntiAlias()) << "antialiasing is not remembered";

    platform::Settings::setNumber(KRExportAccessory::kFormatKey, 0);
    // With 0 stored the accessory starts with format 1, not with the 11 remembered earlier,
    // because the stored number has been replaced.
    EXPECT_EQ(KRExportAccessory().type(), 1) << "a stored format of 0 is ignored";
}

TEST_F(ExportAccessoryTest, EPSWithPreviewHasTheBinaryHeader) {
    views_test::FigureGraph graph;
    KRDrawingView view({300, 200});
    view.setDrawingDelegate(&graph);
    const auto path = folder / "figure.eps";
    // Tag 10 is the EPS with a preview.
    ASSERT_TRUE(KRExportFormats::withTagOrPDF(10).writer(view.exporter(), path, {}));
    const std::string bytes = views_test::readText(path);
    // The PostScript part is made a second time for comparison, so its length can be checked
    // against the header without parsing the file.
    const auto eps = view.epsDataForFile();
    ASSERT_TRUE(eps);
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xC5\xD0\xD3\xC6"));
    // The header is 32 bytes long, and its fields are four-byte offsets and lengths. The
    // PostScript starts right after it at 32, with its length at byte 8. The 0 at byte 12 says
    // that there is no metafile preview.
    EXPECT_EQ(littleEndianAt(bytes, 4), 32u);
    EXPECT_EQ(littleEndianAt(bytes, 8), eps->size());
    EXPECT_EQ(littleEndianAt(bytes, 12), 0u);
    // The TIFF follows the PostScript directly, and its offset plus its length must reach exactly
    // the end of the file. A gap or trailing bytes would break one of these two sums.
    EXPECT_EQ(littleEndianAt(bytes, 20), 32 + eps->size());
    EXPECT_EQ(littleEndianAt(bytes, 20) + littleEndianAt(bytes, 24), bytes.size());
    EXPECT_EQ(bytes.substr(32, 4), "%!PS");
    const std::string tiff = bytes.substr(littleEndianAt(bytes, 20));
    auto preview = platform::ImageIO::decodeTIFF(tiff.data(), tiff.size());
    ASSERT_TRUE(preview);
    // The figure is 300 points wide, so the preview has one pixel for each point.
    EXPECT_EQ(preview->pixelsWide(), 300);
    EXPECT_FALSE(preview->isColor()) << "the preview is grey";
}

TEST_F(ExportAccessoryTest, AGivenDrawingIsWrittenAtTheChosenResolution) {
    KRExportAccessory accessory;
    accessory.selectFormat(4);
    // 144 dots per inch is a scale of 2, so the 200 by 100 drawing becomes 400 by 200 pixels.
    accessory.setDpiText("144");
    auto drawing = VQDrawingGroup::create();
    drawing->addObject(views_test::filledRect({0, 0, 100, 100}, VQColor::rgb(1, 0, 0)));
    const auto png = folder / "drawing.png";
    ASSERT_TRUE(accessory.exportGraphicSizeToFile(drawing, {200, 100}, png));
    auto image = platform::ImageIO::decodeFile(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 400);
    EXPECT_EQ(image->pixelsHigh(), 200);
    views_test::requireTool("/usr/bin/pngcheck");
    auto check = views_test::run("/usr/bin/pngcheck -v " + png.string());
    EXPECT_TRUE(views_test::contains(check.output, "(144 dpi)")) << "the file records the resolution: " << check.output;
    // The last argument is the scale, so the positions are in points. The rectangle ends at 100: x
    // = 50 lies inside it and x = 150 on the bare background.
    auto red = views_test::pixelAt(*image, 50, 50, 2);
    auto white = views_test::pixelAt(*image, 150, 50, 2);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g, 20);
    EXPECT_EQ(white.g, 255) << "opaque formats are put on white";

    accessory.selectFormat(3);
    // Tag 3 has an ending but cannot be written from a given drawing, so the export reports
    // failure. A null drawing is refused in the same way, even for SVG, which is written once
    // there is a drawing.
    EXPECT_FALSE(accessory.exportGraphicSizeToFile(drawing, {200, 100}, folder / "drawing.qxg"));
    accessory.selectFormat(8);
    EXPECT_FALSE(accessory.exportGraphicSizeToFile(nullptr, {200, 100}, folder / "none.svg"));
    ASSERT_TRUE(accessory.exportGraphicSizeToFile(drawing, {200, 100}, folder / "drawing.svg"));
    EXPECT_TRUE(views_test::contains(views_test::readText(folder / "drawing.svg"), "<svg"));
}

TEST_F(ExportAccessoryTest, GivenDrawingsAndBitmapsAreEncodedAsPNGTIFFOrJPEG) {
    auto drawing = VQDrawingGroup::createWithDrawingObject(views_test::filledRect({10, 10, 20, 20}, VQColor::rgb(0, 0, 1)));
    // The bitmap is 4 by 2 pixels with four 8-bit samples each, the last being alpha. Every pixel
    // is then filled with opaque red.
    auto bitmap = platform::BitmapImage::create(4, 2, 8, 4, true, platform::BitmapImage::ColorSpace::CalibratedRGB);
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = bitmap->mutableRow(y) + 4 * x;
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    // Tags 4 and 9 are both PNG, and 5 and 6 both TIFF, so the signature cannot tell them apart.
    // The alpha of an unpainted corner does: 255 where the background is filled, 0 where it stays
    // transparent. A value of -1 leaves out the pixel checks, as for JPEG, which has no alpha.
    const struct {
        int tag;
        const char* signature;  // none: nothing is written
        int cornerAlpha;        // of the drawing, for PNG and TIFF
    } cases[] = {{4, "\x89PNG", 255}, {9, "\x89PNG", 0},        {5, "II*", 255}, {6, "II*", 0},
                 {7, "\xFF\xD8\xFF", -1}, {2, nullptr, -1},    {3, nullptr, -1}, {11, nullptr, -1},
                 {12, nullptr, -1}, {10, nullptr, -1}};
    KRExportAccessory accessory;
    accessory.setDpiText("72");
    for (const auto& c : cases) {
        accessory.selectFormat(c.tag);
        // The file names carry no ending, so the format can come only from the selected tag.
        const auto drawn = folder / ("drawn" + std::to_string(c.tag));
        const auto given = folder / ("given" + std::to_string(c.tag));
        EXPECT_EQ(accessory.exportGraphicSizeToFile(drawing, {40, 40}, drawn), c.signature != nullptr) << c.tag;
        EXPECT_EQ(accessory.exportBitmapSizeToFile(*bitmap, {4, 2}, given), c.signature != nullptr) << c.tag;
        if (!c.signature) {
            // A refused format must not leave an empty or partial file behind.
            EXPECT_FALSE(std::filesystem::exists(drawn) || std::filesystem::exists(given)) << c.tag;
            continue;
        }
        for (const auto& path : {drawn, given})
            EXPECT_EQ(views_test::readText(path).substr(0, std::string(c.signature).size()), c.signature) << c.tag;
        if (c.cornerAlpha < 0) continue;
        auto image = platform::ImageIO::decodeFile(drawn);
        ASSERT_TRUE(image) << c.tag;
        // The blue square covers 10 to 30 in both directions. The point 1, 1 is therefore
        // background and 20, 20 is paint.
        EXPECT_EQ(views_test::pixelAt(*image, 1, 1).a, c.cornerAlpha) << c.tag;
        EXPECT_EQ(views_test::pixelAt(*image, 20, 20).b, 255) << c.tag;
    }
    // Grey: grey and alpha samples, the red as 0.299 of white.
    accessory.selectFormat(4);
    accessory.setShouldConvertToGrayscale(true);
    ASSERT_TRUE(accessory.exportBitmapSizeToFile(*bitmap, {4, 2}, folder / "grey.png"));
    auto grey = platform::ImageIO::decodeFile(folder / "grey.png");
    ASSERT_TRUE(grey);
    EXPECT_FALSE(grey->isColor());
    // Pure red turns into 0.299 times 255, which is 76.2 and is stored as 76.
    EXPECT_EQ(views_test::pixelAt(*grey, 0, 0).r, 76);
}

TEST_F(ExportAccessoryTest, FlaggedGraphNamesAreCheckedAsTheFilesTheyBecome) {
    // The check runs on the file names that the graphs would get. With PDF selected, "map" gains
    // .pdf and collides with "map.pdf", while "map.svg" keeps its own ending and does not. When a
    // repeated and an empty name occur together, the repetition is reported.
    const struct {
        std::vector<std::string> names;
        const char* problem;  // empty: none
    } cases[] = {
        {{"A", "B"}, ""},
        {{"A", "A", ""}, "Repeated names"},
        {{""}, "No name"},
        {{".."}, "No name"},                   // would name the folder's parent
        {{"map", "map.pdf"}, "Repeated names"},  // both become map.pdf
        {{"map", "map.svg"}, ""},
    };
    for (const auto& c : cases) {
        auto doc = AmbrelDocument::makeEmpty(true);
        doc->exportSettings().selectFormat(1);
        for (const auto& name : c.names) {
            doc->addNewGraph();
            // A new graph goes to the end of the list, so its index is one less than the count
            // after adding. Each one is flagged because the check looks at flagged graphs.
            const int64_t last = doc->numberOfGraphs() - 1;
            doc->setGraphName(last, name);
            doc->setGraphFlagged(last, true);
        }
        auto problem = doc->flaggedGraphsNameProblem();
        // The result is a pair whose first part is the heading compared here, and no result at all
        // means that the names can be used.
        EXPECT_EQ(problem ? problem->first : "", c.problem) << c.names.size() << " names, first " << c.names[0];
    }
}

TEST_F(ExportAccessoryTest, AFolderExportWritesEachGraphUnderItsOwnName) {
    auto doc = AmbrelDocument::makeEmpty(true);
    doc->exportSettings().selectFormat(1);
    auto svg = figureEntry("map.svg"), slash = figureEntry("a/b"), dotted = figureEntry("report.final");
    // An ending that names a format wins over the selected PDF, so "map.svg" is written as SVG. In
    // "report.final" the part after the dot is no format, so .pdf is added to the whole name. The
    // slash in "a/b" becomes a colon, as it would otherwise be read as a folder.
    EXPECT_EQ(doc->saveGraphListIntoFolder({svg.get(), slash.get(), dotted.get()}, folder.string()), 3);
    EXPECT_TRUE(views_test::contains(views_test::readText(folder / "map.svg"), "<svg"));
    EXPECT_EQ(views_test::readText(folder / "a:b.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(views_test::readText(folder / "report.final.pdf").substr(0, 5), "%PDF-");

    auto twin = figureEntry("map.svg");
    // Two graphs that would become the same file stop the whole export before the first is
    // written. Writing them in turn would let the second replace the first.
    EXPECT_EQ(doc->saveGraphListIntoFolder({svg.get(), twin.get()}, (folder / "twins").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "twins" / "map.svg"));
}

TEST_F(ExportAccessoryTest, TheCurrentGraphsPanelAddsTheEndingAndRemembersTheName) {
    auto doc = AmbrelDocument::makeEmpty(true);
    doc->exportSettings().selectFormat(9);
    doc->exportSettings().setPanel(true);
    // No path stands for a cancelled panel. The export reports false and remembers no name, yet
    // the panel is taken away, and that is what stores the settings.
    EXPECT_FALSE(doc->exportGraphic(std::nullopt)) << "cancelled";
    EXPECT_FALSE(doc->exportSettings().hasPanel());
    EXPECT_EQ(platform::Settings::number(KRExportAccessory::kFormatKey), 9) << "settings stored on cancel too";
    EXPECT_EQ(doc->lastExportName(), "");
    doc->exportGraphic((folder / "picture").string());
    // The name is remembered without folder or ending, ready to be proposed next time.
    EXPECT_EQ(doc->lastExportName(), "picture");
    EXPECT_EQ(doc->proposedExportName(nullptr), "picture");
    auto named = figureEntry("Named");
    // An entry's own name comes before the remembered one, which is used when no entry is given.
    EXPECT_EQ(doc->proposedExportName(named.get()), "Named");
}

// What a bitmap cannot be is told before anything is written; vector
// formats take any resolution.
TEST_F(ExportAccessoryTest, SizesAndResolutionsNoFileCanHaveAreTold) {
    // The pixel count is the size times the resolution over 72. At 36000 the factor is 500, so 332
    // by 207 becomes 166000 by 103500 and is refused; 504 at 600 becomes 4200 and passes. Unlike
    // scaleValue, which falls back to 2, this check reports unreadable or negative text for
    // bitmaps. PDF and SVG ignore the resolution, but a PDF of zero width is still refused.
    const struct {
        int tag;
        const char* dpi;
        KRSize size;
        const char* told;  // a part of the reason; none: it can be written
    } cases[] = {
        {4, "300", {332, 207}, nullptr},
        {4, "600", {504, 314}, nullptr},
        {4, "36000", {332, 207}, "166000 \u00D7 103500 pixels"},
        {5, "7200", {400, 100}, "pixels a side"},
        {4, "dpi", {332, 207}, "\u201Cdpi\u201D is no number of dots per inch"},
        {7, "-3", {332, 207}, "no number of dots per inch above 0"},
        {1, "36000", {332, 207}, nullptr},
        {8, "dpi", {332, 207}, nullptr},
        {1, "300", {0, 207}, "no size"},
        {4, "300", {332, -1}, "no size"},
    };
    KRExportAccessory accessory;
    for (const auto& c : cases) {
        accessory.selectFormat(c.tag);
        accessory.setDpiText(c.dpi);
        const std::optional<std::string> problem = accessory.problemForSize(c.size);
        if (!c.told) {
            EXPECT_FALSE(problem) << c.tag << " " << c.dpi << ": " << problem.value_or("");
            continue;
        }
        ASSERT_TRUE(problem) << c.tag << " " << c.dpi;
        EXPECT_TRUE(views_test::contains(*problem, c.told)) << *problem;
    }
    // The size chosen for the export is the size on the screen times the factor.
    accessory.setSizeFactor(252.0 / 332);
    const KRSize column = accessory.exportSize({332, 207});
    EXPECT_DOUBLE_EQ(column.width, 252);
    EXPECT_NEAR(column.height, 207 * 252.0 / 332, 1e-9);
}

TEST_F(ExportAccessoryTest, TheCurrentGraphTooLargeForABitmapWritesNothing) {
    auto doc = AmbrelDocument::makeEmpty(true);
    ASSERT_TRUE(doc->currentGraphEntry());
    doc->exportSettings().selectFormat(4);
    doc->exportSettings().setDpiText("36000");
    std::string why;
    // The reason comes back through the pointer, and the refusal happens before the file is
    // created.
    EXPECT_FALSE(doc->exportGraphic((folder / "huge.png").string(), &why));
    EXPECT_TRUE(views_test::contains(why, "pixels a side")) << why;
    EXPECT_FALSE(std::filesystem::exists(folder / "huge.png"));
    // At a resolution a bitmap can have, and twice the size, the same graph is written twice as wide.
    doc->exportSettings().setDpiText("72");
    ASSERT_TRUE(doc->exportGraphic((folder / "once.png").string(), &why)) << why;
    // At 72 dots per inch the scale is 1, so the pixel size follows the size factor directly.
    // Comparing the two files with each other avoids relying on the size of the document's default
    // graph.
    doc->exportSettings().setSizeFactor(2);
    ASSERT_TRUE(doc->exportGraphic((folder / "twice.png").string(), &why)) << why;
    const std::string onceBytes = views_test::readText(folder / "once.png");
    const std::string twiceBytes = views_test::readText(folder / "twice.png");
    auto once = platform::ImageIO::decode(onceBytes.data(), onceBytes.size());
    auto twice = platform::ImageIO::decode(twiceBytes.data(), twiceBytes.size());
    // Both images must have been decoded before their sizes are read, since either may be empty
    // after a failed decode.
    ASSERT_TRUE(once && twice);
    EXPECT_EQ(twice->pixelsWide(), 2 * once->pixelsWide());
    EXPECT_EQ(twice->pixelsHigh(), 2 * once->pixelsHigh());
}

}  // namespace
