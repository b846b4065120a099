/*
 * Checks that drawings can be written as property lists and read back without loss, through plain
 * entries, files on disk, a separate binary data file and pasteboard archives. A node describes
 * itself as a dictionary whose Type picks the reader that rebuilds it, and a group nests its
 * children under Objects. Large paths and bitmaps can go into the data file, leaving a name in the
 * entry that needs the same file when read. The round trips lean on one sample tree, compared by
 * its description or its SVG. Other tests feed in malformed entries, which should give null, be
 * skipped or fall back to a default.
 */
#include <gtest/gtest.h>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingPlaceholder.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

#include <fstream>
#include <iterator>

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_qxg_test_file {

namespace {

const VQColor black = VQColor::rgb(0, 0, 0);

// The first column holds 0 and the point count, and point i follows at entries 2 + 2i and 3 + 2i.
// With 5 points that is 6 columns, or 12 values.
VQDrawingPathFromObj::Ptr lineOf(int points) {
    MutableDoubleArray a(2, points + 1, 1);
    double* p = a.Pointer();
    p[0] = 0;
    p[1] = points;
    for (int i = 0; i < points; ++i) {
        p[2 + 2 * i] = i;
        p[3 + 2 * i] = i % 3;
    }
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(a)));
}

std::shared_ptr<platform::BitmapImage> pixels(uint8_t value) {
    auto b = platform::BitmapImage::createRGBA(3, 2);
    // 24 bytes are 3 * 2 pixels with 4 channels. The value goes into the alpha channel too, and
    // equal values give identical bitmaps.
    std::fill(b->mutableBitmapData(), b->mutableBitmapData() + 24, value);
    return b;
}

// A tree holding every node kind this library writes.
VQDrawingGroup::Ptr sampleTree() {
    // The order of the children matters to the tests below: they expect the circle at index 0, the
    // transformed inner group at 4, and 9 objects in total.
    auto root = VQDrawingGroup::create();
    root->setDescriptionString("Graph");
    root->setGroupFrame({0, 0, 100, 80});
    auto circle = VQDrawingPathCircle::createWithCenter({10, 10}, 4);
    circle->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(1, 0, 0, 0.5), 1.5));
    circle->setMapping(true, 1, 2, false, 3, 4);
    root->addObject(circle);
    root->addObject(VQDrawingPathEllipse::createWithCenter({30, 10}, 5, 2, 0.25));
    auto rect = VQDrawingPathRectangle::createWithRect({1, 2, 3, 4});
    rect->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(0.5)));
    root->addObject(rect);
    auto path = lineOf(5);
    path->shouldFillCurve();
    root->addObject(path);
    // The inner group gets a shift, two different scales, a rotation, an alpha, a crop and a
    // style, so a property lost on the way shows up when the descriptions are compared.
    auto inner = VQDrawingGroup::createWithDrawingObject(VQDrawingBitmap::createBitmap(pixels(90), {50, 50, 30, 20}));
    inner->shiftByAndScaleXY({5, 6}, 2, 3);
    inner->rotateAroundWithAngle({1, 1}, 0.5);
    inner->setAlpha(0.75);
    inner->setCrop(VQDrawingPathRectangle::createWithRect({0, 0, 200, 200}));
    inner->setStyle(VQDrawingStyleCurve::createWithColor(black, 2));
    root->addObject(inner);
    platform::GraphicsPath g;
    g.moveTo(0, 0);
    g.quadCurveTo(1, 2, 3, 0);
    g.closeSubpath();
    root->addObject(VQDrawingPathFromCGPath::createWithCGPath(g));
    VQBezierPath b;
    b.path.moveTo(0, 0);
    b.path.curveTo(1, 1, 2, 1, 3, 0);
    root->addObject(VQDrawingPathBezier::withPath(b));
    auto circles = VQDoubleArrayContainer::createArrayOfSizeMNO(3, 2, 1);
    const double c[6] = {1, 2, 3, 4, 5, 6};
    std::copy(c, c + 6, circles->mutableDoublePointer());
    root->addObject(VQDrawingPathCircleCollection::createFromArray(circles));
    auto lines = VQDoubleArrayContainer::createArrayOfSizeMNO(4, 1, 1);
    const double l[4] = {0, 0, 5, 5};
    std::copy(l, l + 4, lines->mutableDoublePointer());
    auto colors = VQDoubleArrayContainer::createArrayOfSizeMNO(3, 1, 1);
    const double rgb[3] = {0, 1, 0};
    std::copy(rgb, rgb + 3, colors->mutableDoublePointer());
    root->addObject(VQDrawingPathLineCollection::createLines(lines, colors));
    return root;
}

} // namespace

TEST(VQDrawingQXG, TypeTable) {
    EXPECT_EQ(VQDrawingQXGTypeNames().size(), 17u);
    EXPECT_EQ(VQDrawingQXGTypeNameForClass("VQDrawingPathFromCGPath"), "CGPath");
    // A class that has no entry in the table gives an empty name, not an error.
    EXPECT_EQ(VQDrawingQXGTypeNameForClass("VQDrawingLayer"), "");
}

TEST(VQDrawingQXG, MinimalGroupAndStrippedChildren) {
    auto g = VQDrawingGroup::create();
    auto entry = *g->qxgDescription();
    // Settings still at their defaults are left out, so a new group writes just these two keys.
    EXPECT_EQ(entry.keys(), (std::vector<std::string>{"Type", "Objects"}));
    auto rect = VQDrawingPathRectangle::createWithRect({0, 0, 1, 1});
    // A group that adds nothing of its own is replaced by its child when written, and the empty
    // group after it is dropped. Two children therefore become one entry, the rectangle itself.
    g->addObject(VQDrawingGroup::createWithDrawingObject(rect));
    g->addObject(VQDrawingGroup::create());
    entry = *g->qxgDescription();
    ASSERT_EQ(entry.get("Objects")->size(), 1u);
    EXPECT_EQ(entry.get("Objects")->at(0)->get("Type")->asString(), "Rectangle");
}

TEST(VQDrawingQXG, EveryKindReadsBackTheSame) {
    auto tree = sampleTree();
    auto entry = tree->qxgDescription();
    ASSERT_TRUE(entry);
    auto back = VQDrawingGroup::createFromQXG(*entry);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count(), tree->count());
    // The description covers what is stored and the SVG form covers how it is drawn, so the two
    // comparisons back each other up.
    EXPECT_EQ(*back->qxgDescription(), *entry);
    EXPECT_EQ(back->svgForm(100, 80), tree->svgForm(100, 80));
    auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(back->objectAtIndex(4));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->scaleYBy(), 3);
    EXPECT_EQ(inner->rotation(), 0.5);
    EXPECT_EQ(inner->alpha(), 0.75);
    EXPECT_FALSE(inner->useLayerHint());
}

TEST(VQDrawingQXG, MappingsAndReaderRules) {
    platform::PropertyList circle = *VQDrawingPathCircle::createWithCenter({1, 1}, 1)->qxgDescription();
    // The linear flag alone does not amount to a mapping. Once a shift is present the mapping
    // counts as defined, and the flag takes effect with it.
    circle.set("X Linear", platform::PropertyList::boolean(false));
    auto noShift = std::dynamic_pointer_cast<VQDrawingPath>(VQDrawingQXGReadNode(circle, nullptr));
    EXPECT_FALSE(noShift->mappingDefined());
    circle.set("X Shift", platform::PropertyList::real(2));
    auto withShift = std::dynamic_pointer_cast<VQDrawingPath>(VQDrawingQXGReadNode(circle, nullptr));
    EXPECT_TRUE(withShift->mappingDefined());
    EXPECT_FALSE(withShift->xLinear());
    EXPECT_EQ(withShift->xshift(), 2);

    // Each entry from here on breaks one rule: a missing radius, a coordinate beyond the 1000000
    // that rectangles accept, an unknown type, and a circle where a group is required. The answer
    // is null each time.
    platform::PropertyList noRadius = circle;
    noRadius.remove("Radius");
    EXPECT_EQ(VQDrawingQXGReadNode(noRadius, nullptr), nullptr);
    platform::PropertyList badRect = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Rectangle")},
                                                     {"Rectangle", platform::PropertyList::string("{{2000000, 0}, {1, 1}}")}});
    EXPECT_EQ(VQDrawingQXGReadNode(badRect, nullptr), nullptr);
    platform::PropertyList unknown = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Hologram")}});
    EXPECT_EQ(VQDrawingQXGReadNode(unknown, nullptr), nullptr);
    platform::PropertyList notAGroup = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Circle")}});
    EXPECT_EQ(VQDrawingGroup::createFromQXG(notAGroup), nullptr);
}

TEST(VQDrawingQXG, KindsNotDrawnYetAreKeptWhole) {
    platform::PropertyList text = platform::PropertyList::dictionary(
        {{"Type", platform::PropertyList::string("Text")}, {"String", platform::PropertyList::string("a label")},
         {"Position", platform::PropertyList::string("{1, 2}")}, {"Vertical", platform::PropertyList::string("Top Numbers")}});
    platform::PropertyList group = platform::PropertyList::dictionary(
        {{"Type", platform::PropertyList::string("Group")}, {"Objects", platform::PropertyList::array({text})}});
    auto read = VQDrawingGroup::createFromQXG(group);
    ASSERT_EQ(read->count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPlaceholder>(read->objectAtIndex(0)));
    // The placeholder has to hand back the entry exactly as it was read, keys it does not
    // interpret included; otherwise reading and saving a drawing would lose the label.
    EXPECT_EQ(*read->qxgDescription(), group);
    // Once a library installs the real reader, that one is used (a kind of
    // its own, so that the leaves of this library keep their readers).
    VQDrawingQXGRegisterReader("Later Kind", [](const platform::PropertyList&, VQDataStorage*) -> VQDrawingBasic::Ptr {
        return VQDrawingPathCircle::createWithCenter({0, 0}, 1);
    });
    platform::PropertyList noise = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Later Kind")}});
    // The entry holds nothing but its type, so the circle can only have come from the reader
    // registered above.
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathCircle>(VQDrawingQXGReadNode(noise, nullptr)));
}

TEST(VQDrawingQXG, BulkDataGoesIntoTheDataFile) {
    auto dir = ambrel_test::freshDir("qxg-datafile");
    const std::string name = (dir / "bulk.qxbin").string();
    auto root = VQDrawingGroup::create();
    // These two lengths sit on either side of the limit: 29 points stay inline under Path, and 30
    // go to the data file.
    root->addObject(lineOf(29));
    root->addObject(lineOf(30));
    // Two separate images with equal pixels, placed differently. They should share one stored
    // block, while the frame stays with the entry of each.
    auto first = VQDrawingBitmap::createBitmap(pixels(7), {0, 0, 3, 2});
    auto second = VQDrawingBitmap::createBitmap(pixels(7), {5, 0, 3, 2});
    root->addObject(first);
    root->addObject(second);
    platform::PropertyList entry;
    {
        auto file = VQDataFileBinary::initNewFileWithName(name);
        int32_t counter = 7;
        entry = *root->qxgDescriptionWithDataFile(file.get(), "Drawing", &counter);
        // Just the 30-point path took a number: it used 7 for its name, Drawing_P7, and left 8 for
        // the next. Bitmaps are named by a digest of their content and leave the counter alone.
        EXPECT_EQ(counter, 8);
        first->qxgDescriptionWithDataFile(file.get(), "Drawing", &counter);
        // Describing the bitmap a second time reuses the digest worked out the first time.
        EXPECT_EQ(first->checksumComputations(), 1);
        // Closed here because the same file is opened again by name further down.
        file->closeFile();
    }
    const platform::PropertyList& objects = *entry.get("Objects");
    EXPECT_TRUE(objects.at(0)->contains("Path"));
    EXPECT_EQ(objects.at(1)->get("File")->asString(), "Drawing_P7");
    const std::string digest = objects.at(2)->get("Bitmap Data")->asString();
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(objects.at(3)->get("Bitmap Data")->asString(), digest);

    auto file = VQDataFile::openFileName(name);
    ASSERT_TRUE(file);
    auto blocks = file->variablesWithPrefix("");
    ASSERT_TRUE(blocks);
    // Both bitmap entries name this digest, yet the file holds the block once.
    EXPECT_EQ(std::count(blocks->begin(), blocks->end(), digest), 1);
    auto back = VQDrawingGroup::createFromQXG(entry, file.get());
    ASSERT_EQ(back->count(), 4u);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathFromObj>(back->objectAtIndex(1))->path()->numberOfPoints(), 30);
    auto bitmap = std::dynamic_pointer_cast<VQDrawingBitmap>(back->objectAtIndex(3));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelWidth(), 3);
    // The pixels come from the shared block, but the frame is the second bitmap's own.
    EXPECT_EQ(bitmap->drawInside(), (VQRect{5, 0, 3, 2}));
    // Without the data file only the inline path can be read.
    EXPECT_EQ(VQDrawingGroup::createFromQXG(entry)->count(), 1u);
}

TEST(VQDrawingQXG, FilesAreXMLPropertyListsThatPythonReads) {
    quartz_test::requireTool("/usr/bin/python3");
    auto dir = ambrel_test::freshDir("qxg-file");
    auto tree = sampleTree();
    ASSERT_TRUE(VQDrawingWriteQXGFile(dir / "figure.qxg", *tree, 100, 80));
    const std::string script =
        "import plistlib, sys\n"
        "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
        "g = d['Graphic']\n"
        "print(d['Size'], g['Type'], g['Description'], len(g['Objects']), g['Objects'][0]['Style']['Color'],\n"
        "      g['Objects'][4]['Scale Y'], type(g['Objects'][4]['Objects'][0]['Bitmap']).__name__)\n";
    quartz_test::writeFile(dir / "read.py", script);
    auto result = quartz_test::run("/usr/bin/python3 " + (dir / "read.py").string() + " " + (dir / "figure.qxg").string());
    EXPECT_EQ(result.status, 0) << result.output;
    // Python's view of the file: the size as text, then type, description and number of children,
    // the circle's colour as a string, the inner group's vertical scale as a real number, and the
    // bitmap as raw bytes.
    EXPECT_EQ(result.output, "{100, 80} Group Graph 9 RGBA (1,0,0,0.5) 3.0 bytes\n");
    auto read = VQDrawingReadQXGFile(dir / "figure.qxg");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size->x, 100);
    EXPECT_EQ(read->size->y, 80);
    EXPECT_EQ(*read->graphic->qxgDescription(), *tree->qxgDescription());
    // Well-formed XML, but Graphic is a string where a dictionary belongs, so reading gives
    // nothing instead of an empty drawing.
    quartz_test::writeFile(dir / "junk.qxg", std::string("<plist><dict><key>Graphic</key><string>x</string></dict></plist>"));
    EXPECT_FALSE(VQDrawingReadQXGFile(dir / "junk.qxg"));
}

TEST(VQDrawingQXG, PasteboardPayloads) {
    auto tree = sampleTree();
    auto items = tree->copyOntoClipboard();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, "QXGraphicPboardType");
    auto payload = platform::SequentialArchive::decode(items[0].second);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->keys(), (std::vector<std::string>{"Graphic"}));
    auto back = VQDrawingGroup::createFromPasteboardData(items[0].second);
    ASSERT_TRUE(back);
    // Pasting wraps what was copied: the result is a new group whose single child is the original
    // tree. That is why the comparison goes through objectAtIndex(0).
    ASSERT_EQ(back->count(), 1u);
    EXPECT_EQ(*std::static_pointer_cast<VQDrawingGroup>(back->objectAtIndex(0))->qxgDescription(),
              *tree->qxgDescription());
    auto all = tree->copyFigureAndBitmapOntoClipboard();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].first, "NSTIFFPboardType");
    // The size test has to come first, since the header comparison reads five bytes.
    EXPECT_EQ(all[2].second.size() > 4 && std::string(all[2].second.begin(), all[2].second.begin() + 5) == "%PDF-", true);
    // An archive naming any other class is not read at all.
    auto foreign = items[0].second;
    std::string text(foreign.begin(), foreign.end());
    auto at = text.find("NSDictionary");
    ASSERT_NE(at, std::string::npos);
    // Overwrites 11 of the 12 letters in place, which leaves NSUndoManagy. The length is
    // unchanged, so the class name is the one thing that differs from the archive that was read
    // above.
    std::memcpy(foreign.data() + at, "NSUndoManag", 11);
    EXPECT_EQ(VQDrawingGroup::createFromPasteboardData(foreign), nullptr);
}

TEST(VQDrawingQXG, ArchivedColoursAndCatalogueColours) {
    platform::PropertyList archived = platform::PropertyList::dictionary();
    archived.set("$class", platform::PropertyList::string("NSColor"));
    archived.set("Space", platform::PropertyList::integer(5));
    archived.set("Components", platform::PropertyList::array({platform::PropertyList::real(0), platform::PropertyList::real(1), platform::PropertyList::real(0),
                                                    platform::PropertyList::real(0), platform::PropertyList::real(1)}));
    platform::PropertyList style = platform::PropertyList::dictionary(
        {{"Color", platform::PropertyList::dictionary({{"Archived", platform::PropertyList::data(platform::SequentialArchive::encode(archived))}})}});
    // The colour is an archive nested inside the style entry: it is decoded first, and its space
    // number then decides how the five components are taken.
    auto s = VQDrawingStyleCurve::createFromQXG(&style);
    EXPECT_TRUE(s->color()->isCMYK());
    platform::PropertyList named = platform::PropertyList::dictionary(
        {{"Color", platform::PropertyList::dictionary({{"Catalog", platform::PropertyList::string("System")},
                                             {"Color", platform::PropertyList::string("blueColor")}})}});
    EXPECT_EQ(*VQDrawingStyleCurve::createFromQXG(&named)->color(), VQColor::rgb(0, 0, 1));
    platform::PropertyList junk = platform::PropertyList::dictionary(
        {{"Color", platform::PropertyList::dictionary({{"Archived", platform::PropertyList::data("junk", 4)}})}});
    // Four bytes that are no archive do not make the style fail; its colour falls back to red.
    EXPECT_EQ(*VQDrawingStyleCurve::createFromQXG(&junk)->color(), VQColor::rgb(1, 0, 0));
}

TEST(VQDrawingQXG, DescriptionsWrittenByPythonAreRead) {
    // The fuzz seeds are written with Python's plistlib and hand-assembled archives.
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // Has to stop the test here, because building a path from a null pointer is undefined.
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/drawing_fuzz";
    // The same drawing in two encodings has to give the same nodes, so one set of checks serves
    // both. The indices below follow the order in which the seeds list their children.
    for (const char* name : {"qxg_xml", "qxg_binary"}) {
        auto read = VQDrawingReadQXGFile(seeds / name);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->graphic->descriptionString(), "Graph");
        EXPECT_EQ(read->graphic->count(), 10u) << name;
        EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingBitmap>(read->graphic->objectAtIndex(7)));
        EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPlaceholder>(read->graphic->objectAtIndex(8)));
        auto mirrored = std::dynamic_pointer_cast<VQDrawingGroup>(read->graphic->objectAtIndex(9));
        ASSERT_TRUE(mirrored);
        // A negative scale stands for mirroring and must survive reading as it is.
        EXPECT_EQ(mirrored->scaleXBy(), -1);
        auto dashed = std::dynamic_pointer_cast<VQDrawingPath>(read->graphic->objectAtIndex(0));
        EXPECT_EQ(dashed->curveStyle()->dashPattern(), (std::vector<double>{3, 2}));
    }
    std::ifstream in(seeds / "archived_color", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from taking this line as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1u);
    // The archive starts at the second byte of the seed, so the first is skipped. The size check
    // above makes sure something is left to decode.
    auto color = platform::SequentialArchive::decode(bytes.data() + 1, bytes.size() - 1);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->get("Space")->asInteger(), 2);
}

TEST(VQDrawingQXG, SpecialLeavesWrittenByPythonAreRead) {
    // The leaves seed: six good leaves, then five of a wrong shape that are skipped.
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    auto read = VQDrawingReadQXGFile(std::filesystem::path(source) / "fuzz/corpus/drawing_fuzz/qxg_leaves");
    ASSERT_TRUE(read);
    const std::vector<std::string> kinds = {"VQDrawingCubicBezier", "VQDrawingRepeated", "VQDrawingGradient",
                                            "VQDrawingGradient", "VQDrawingTwoColorNoise", "VQDrawingPDF"};
    // A count of six shows that the five malformed leaves were dropped without taking the good
    // ones along. It also keeps the index in the loops below within range.
    ASSERT_EQ(read->graphic->count(), kinds.size());
    // Kinds are compared by class name because the headers included here do not bring in these
    // types.
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(read->graphic->objectAtIndex(i)->className(), kinds[i]);
    auto picture = quartz_test::render(*read->graphic, 100, 80);
    EXPECT_GT(quartz_test::alphaAt(*picture, 65, 5), 200);  // the embedded page's square
    EXPECT_GT(quartz_test::alphaAt(*picture, 45, 45), 200);  // the noise
    // Written again, every leaf reads back as the same kind.
    auto again = VQDrawingGroup::createFromQXG(*read->graphic->qxgDescription());
    ASSERT_TRUE(again);
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(again->objectAtIndex(i)->className(), kinds[i]);
}

}  // namespace vq_drawing_qxg_test_file
