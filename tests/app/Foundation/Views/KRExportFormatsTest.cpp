// The table of formats: the stored tags, the endings the command line and
// graph names choose formats by, and a writer per format that writes that
// format after one layout of the graph per destination.
#include "app/Foundation/Views/KRExportFormats.h"

#include <gtest/gtest.h>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using namespace views_test;

namespace {

using K = KRExportKind;

// The tag, not the ending, identifies a format: 4 and 9 are both png and differ in transparency,
// while 2 and 10 are both opaque eps and differ only in what their writers produce.
TEST(KRExportFormats, StoredTagsKeepTheirEndingKindAndTransparency) {
    const struct {
        int tag;
        const char* ending;
        K kind;
        bool transparent;
    } cases[] = {
        {1, "pdf", K::Vector, false},  {2, "eps", K::Vector, false},   {3, "qxg", K::Description, false},
        {4, "png", K::Bitmap, false},  {5, "tiff", K::Bitmap, false},  {6, "tiff", K::Bitmap, true},
        {7, "jpg", K::Bitmap, false},  {8, "svg", K::Vector, false},   {9, "png", K::Bitmap, true},
        {10, "eps", K::Vector, false}, {11, "jp2", K::Bitmap, false},  {12, "jp2", K::Bitmap, true},
    };
    for (const auto& c : cases) {
        const KRExportFormat* f = KRExportFormats::withTag(c.tag);
        ASSERT_TRUE(f) << c.tag;
        EXPECT_STREQ(f->ending, c.ending) << c.tag;
        EXPECT_EQ(f->kind, c.kind) << c.tag;
        EXPECT_EQ(f->transparent, c.transparent) << c.tag;
        EXPECT_TRUE(f->writer) << c.tag;
        EXPECT_EQ(f->usesQuality, c.tag == 7 || c.tag == 11 || c.tag == 12) << c.tag;
    }
    // The values just outside 1 to 12, and a negative one. The plain lookup gives null; the other
    // falls back to PDF, so its result can be used without a check.
    for (int unknown : {0, 13, -1}) {
        EXPECT_FALSE(KRExportFormats::withTag(unknown)) << unknown;
        EXPECT_EQ(KRExportFormats::withTagOrPDF(unknown).tag, 1) << unknown;
    }
}

// Asking for alpha moves png from tag 4 to 9 and tiff from 5 to 6; a format without a transparent
// form, such as pdf or jpeg, ignores the wish. Endings must match in case here, so "PNG" finds
// nothing.
TEST(KRExportFormats, CommandLineEndingsChooseAFormatAndItsTransparentForm) {
    const struct {
        const char* ending;
        bool alpha;
        int tag;  // -1: no format
    } cases[] = {
        {"pdf", false, 1}, {"pdf", true, 1},   {"eps", true, 2},   {"qxg", false, 3},  {"svg", false, 8},
        {"png", false, 4}, {"png", true, 9},   {"tiff", false, 5}, {"tif", true, 6},   {"jpg", false, 7},
        {"jpeg", true, 7}, {"mov", false, 0},  {"jp2", false, -1}, {"PNG", false, -1}, {"ambrl", false, -1},
    };
    for (const auto& c : cases) {
        const KRExportFormat* f = KRExportFormats::forCommandLine(c.ending, c.alpha);
        EXPECT_EQ(f ? f->tag : -1, c.tag) << c.ending << (c.alpha ? " with alpha" : "");
    }
    // The ending mov is known and yields an entry with tag 0, so a caller must check the writer as
    // well as the pointer.
    EXPECT_FALSE(KRExportFormats::forCommandLine("mov", false)->writer) << "there is no movie writer";
}

// The rules differ from the command line's: png and tiff go straight to their transparent forms,
// jp2 is accepted, upper case is too, and the spellings tif and jpeg are not.
TEST(KRExportFormats, AGraphNamesEndingChoosesItsFormat) {
    const std::pair<const char*, int> cases[] = {{"pdf", 1}, {"eps", 2}, {"qxg", 3}, {"png", 9}, {"tiff", 6},
                                                 {"jpg", 7}, {"svg", 8}, {"jp2", 11}, {"JPG", 7}, {"tif", -1},
                                                 {"jpeg", -1}, {"mov", -1}, {"", -1}};
    for (auto [ending, tag] : cases) {
        const KRExportFormat* f = KRExportFormats::chosenByEnding(ending);
        EXPECT_EQ(f ? f->tag : -1, tag) << ending;
    }
}

// The leading bytes each format's files begin with.
std::string signatureOf(const KRExportFormat& f) {
    const std::string ending = f.ending;
    // Has to come before the test for "eps", because tag 10 shares that ending but its file begins
    // with a binary header.
    if (f.tag == 10) return "\xC5\xD0\xD3\xC6";
    if (ending == "pdf") return "%PDF-";
    if (ending == "eps") return "%!PS-Adobe";
    if (ending == "svg" || ending == "qxg") return "<?xml";
    if (ending == "png") return "\x89PNG";
    if (ending == "tiff") return "II*";
    if (ending == "jpg") return "\xFF\xD8\xFF";
    // The length is given because the text starts with zero bytes; without it the string would end
    // up empty and match any file.
    return std::string("\0\0\0\x0CjP  ", 8);  // JP2
}

// What a graph is asked for to write the format once.
std::vector<std::string> destinationsOf(const KRExportFormat& f) {
    // Two layouts, and in this order, since the test compares the whole list.
    if (f.tag == 10) return {"EPS", "Image"};  // the PostScript and its preview
    if (f.kind == K::Bitmap) return {"Image"};
    if (f.kind == K::Description) return {""};  // the drawing on the screen
    return {std::string(f.ending) == "pdf" ? "PDF" : std::string(f.ending) == "eps" ? "EPS" : "SVG"};
}

TEST(KRExportFormats, EveryWriterWritesItsFormatFromOneLayoutPerDestination) {
    auto dir = ambrel_test::freshDir("format-writers");
    KRExportSettings settings;
    settings.scale = 2;
    for (const KRExportFormat& f : KRExportFormats::all()) {
        // An entry may have no writer, as the command line's mov shows, and calling it would fail.
        if (!f.writer) continue;
        SCOPED_TRACE(f.name);
        // A new graph for each format, so its list of destinations holds only what this writer
        // asked for.
        FigureGraph graph;
        const KRGraphExporter exporter(KRGraphExportSource::ofGraph(&graph, {300, 200}));
        // The tag is part of the name because endings repeat; otherwise tag 9 would write over the
        // png of tag 4.
        const auto path = dir / ("tag" + std::to_string(f.tag) + "." + f.ending);
        ASSERT_TRUE(f.writer(exporter, path, settings));
        EXPECT_EQ(graph.destinations, destinationsOf(f));
        const std::string bytes = readText(path);
        const std::string signature = signatureOf(f);
        EXPECT_EQ(bytes.substr(0, signature.size()), signature);
        if (std::string(f.ending) == "svg") {
            EXPECT_TRUE(contains(bytes, "<svg"));
        }
        // The lossless bitmaps: size and background.
        if (std::string(f.ending) != "png" && std::string(f.ending) != "tiff") continue;
        auto image = platform::ImageIO::decodeFile(path);
        ASSERT_TRUE(image);
        // The 300 points of width at scale 2.
        EXPECT_EQ(image->pixelsWide(), 600);
        // A pixel near the corner, where the background shows: alpha 0 for tags 6 and 9, 255 for 4
        // and 5.
        EXPECT_EQ(pixelAt(*image, 2, 2, 2).a, f.transparent ? 0 : 255);
    }
}

}  // namespace
