/*
 * Exercises an anchored image command from its settings through to placement, drawing, storage,
 * menus, cloud upload and mouse handling. Most tests write settings through the fixture's helpers,
 * hand the command a layout, and compare the rectangle, drawing or property list that comes back.
 * Settings persist on the command within a test, so later checks often build on values left by
 * earlier ones. The pasteboard, credential store, cloud controller and floating alert are shared
 * by the whole process, which is why several tests replace or reset them first. The QR tests run
 * python3 with qrcodegen and zbarimg as outside judges, and the cloud test talks to a local PHP
 * server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommandQR.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PhpServiceServer.h"
#include "platform/Digest/Digest.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Graphs/Commands/Images/AnchoredImageTestSupport.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

using namespace anchored_test;

// Goes through two routes to the same class: the registry by type name, and the graph by a stored
// property list that carries the older name. The cast yields null for any other class, so a
// non-null result proves the type as well as the creation.
TEST_F(AnchoredImageFixture, RegisteredUnderItsTypeAndTheOlderName) {
    EXPECT_NE(std::dynamic_pointer_cast<KRAnchoredImageCommand>(KRCommandRegistry::shared().create("Anchored Image", graph.get())),
              nullptr);
    auto older = graph->controllerForPropertyList(PL::dictionary({{"Type", PL::string("Graphic")}}), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KRAnchoredImageCommand>(older), nullptr);
    // A new command has image content and no content: nothing is placed.
    EXPECT_EQ(image->graphicType(), 1);
    // An empty rectangle is how the command reports that nothing is placed. The null drawing in
    // the next check follows the same state.
    EXPECT_EQ(image->positionOfGraphicFor(*layoutInfo()), VQRect{});
    EXPECT_EQ(draw(layoutInfo()), nullptr);
}

// The plot area is (50, 40, 400, 300), so its right edge is 450 and its top 340. In the first case
// the 100 by 50 bitmap doubles to 200 by 100, giving x = 450 - 10 - 200 = 240 and y = 340 - 5 -
// 100 = 235. Inside offsets therefore count inward from the anchored corner.
TEST_F(AnchoredImageFixture, PlacementExamples) {
    image->setImageFromBitmap(bitmap(100, 50));
    struct Case {
        const char* what;
        std::function<void()> set;
        VQRect expected;
    } cases[] = {
        {"inside upper right", [&] { number("Scale", "2"); tag("Inside Anchor", 1); image->point("Inside Offset").setPointStringRecordUndo("10,5", false); },
         VQRect{240, 235, 200, 100}},
        {"infinite scale is natural size", [&] { number("Scale", "1/0"); tag("Inside Anchor", 3); image->point("Inside Offset").setPointStringRecordUndo("0,0", false); },
         VQRect{50, 40, 100, 50}},
        {"coordinate anchor 4 centred", [&] { number("Scale", "1"); tag("Position", 2); tag("Coordinate Anchor", 4); number("Coordinate Anchor Y", "100"); number("Coordinate Anchor X Offset", "20"); },
         VQRect{20, 75, 100, 50}},
        {"coordinate anchor 5 centred the same way", [&] { tag("Coordinate Anchor", 5); },
         VQRect{380, 75, 100, 50}},
        {"y title left of the plot", [&] { tag("Position", 4); tag("Top/Bottom Anchor", 1); number("Top/Bottom X Offset", "4"); },
         VQRect{-104, 40, 100, 50}},
        {"y axis anchor 4 ignores the offset", [&] { tag("Position", 6); tag("Y Axis Anchor", 4); number("Y Axis Y Value", "200"); number("Y Axis Y Offset", "33"); },
         VQRect{-100, 175, 100, 50}},
    };
    // One layout serves the whole table, and the setters accumulate. The anchor 5 case changes a
    // single tag and relies on the scale, the Y value 100 and the offset 20 set by the case before
    // it, so the rows cannot be reordered or run alone.
    auto info = layoutInfo();
    for (const Case& c : cases) {
        c.set();
        // The coordinate rows centre vertically on the given value: 100 less half the height of 50
        // is 75, and 200 less 25 is 175. For the y title, -104 is the width 100 plus the offset 4
        // to the left of zero. The axis row gives -100, without the 33 entered as its offset.
        EXPECT_EQ(image->positionOfGraphicFor(*info), c.expected) << c.what;
    }
    // Titles right of the plot: the left edge lies the offset right of the title start.
    tag("Position", 4);
    // The Top/Bottom anchor and its offset of 4 are still in force from the table, so moving the
    // titles to 460 puts the left edge at 464. The same settings gave -104 before, which shows
    // that the side follows from where the titles start.
    info->setStartOfYTitles(460);
    EXPECT_EQ(image->positionOfGraphicFor(*info), (VQRect{464, 40, 100, 50}));
}

// A graphic that is not placed must not push the axis away either, otherwise an empty gap would
// remain in the layout.
TEST_F(AnchoredImageFixture, ScaleThatPlacesNothingRequestsNoRoom) {
    image->setImageFromBitmap(bitmap(100, 50));
    tag("Position", 3);
    number("Left/Right Y Offset", "2");
    // This non-zero value is the control: it shows that the position and offset do request room,
    // so the zeros below come from the scale alone.
    EXPECT_DOUBLE_EQ(image->spaceForXAxis(), 55);
    for (const char* scale : {"0", "-1"}) {
        number("Scale", scale);
        EXPECT_EQ(image->positionOfGraphicFor(*layoutInfo()), VQRect{}) << scale;
        EXPECT_EQ(image->spaceForXAxis(), 0) << scale;
    }
}

// Each range is cut down to the graphic's own 0 to 100. For example, "-5,40" keeps 0 to 40, and
// "30,∞" keeps 30 to 100, a width of 70. A reversed range or one wholly outside leaves the empty
// rectangle. Crop Y is untouched, so the height stays 50.
TEST_F(AnchoredImageFixture, CropRangesKeepThePartInsideTheGraphic) {
    image->setImageFromBitmap(bitmap(100, 50));
    struct Case {
        const char* crop;
        VQRect expected;
    } cases[] = {
        {"-5,40", VQRect{0, 0, 40, 50}}, {"30,∞", VQRect{30, 0, 70, 50}}, {"50,20", VQRect{}},
        {"150,200", VQRect{}},           {"-20,-5", VQRect{}},
    };
    for (const Case& c : cases) {
        image->range("Crop X").setRangeStringRecordUndo(c.crop, false);
        EXPECT_EQ(image->cropRect(), c.expected) << c.crop;
    }
    // An empty crop draws nothing.
    EXPECT_EQ(draw(layoutInfo()), nullptr);
    // Rotation 2 turns the sides; the crop refers to the turned graphic.
    image->range("Crop X").setRangeStringRecordUndo("-∞,∞", false);
    tag("Rotation", 2);
    EXPECT_TRUE(same(image->graphicSizeAfterRotation(), _Point2D{50, 100}));
}

// Sizes that cannot be used, whether zero, negative, infinite or too large, fall back to 64
// instead of being cut to the nearest limit: 20000 also gives 64.
TEST_F(AnchoredImageFixture, QRSizeIncludesTheBorderAndIsBounded) {
    tag("Graphic Type", 3);
    for (const char* size : {"0", "-3", "1/0", "20000"}) {
        number("QR Size", size);
        EXPECT_TRUE(same(image->graphicSize(), _Point2D{64, 64})) << size;
    }
    tag("QR Background", 3);
    number("QR Border Size", "5000");
    // QR Size still holds the refused 20000, so the code side counts as 64. The result 2064 is 64
    // + 2 × 1000, which shows the border of 5000 being held to 1000 on each side.
    EXPECT_TRUE(same(image->graphicSize(), _Point2D{2064, 2064}));
    number("QR Size", "40");
    number("QR Border Size", "8");
    // With usable values the border is added on both sides: 40 + 2 × 8 = 56.
    EXPECT_TRUE(same(image->graphicSize(), _Point2D{56, 56}));
    // The placed rectangle holds the border; the alignment refers to the code side alone.
    tag("Position", 2);
    // The two offsets add up to the code side of 40, not to the 56 that the placed rectangle is
    // wide. Adding the border here would shift the alignment point whenever the border changes.
    EXPECT_DOUBLE_EQ(image->xOffsetFromLeft() + image->xOffsetFromRight(), 40);
    EXPECT_DOUBLE_EQ(image->positionOfGraphicFor(*layoutInfo()).width, 56);
}

// An opacity of 0 skips the drawing altogether, while one above the range is held at 1, so "3"
// draws fully opaque.
TEST_F(AnchoredImageFixture, OpacityLimitsAndTheScaleCache) {
    image->setImageFromBitmap(bitmap(100, 50));
    number("Transparency", "0");
    EXPECT_EQ(draw(layoutInfo()), nullptr);
    for (auto [text, alpha] : {std::pair{"0.5", 0.5}, std::pair{"3", 1.0}}) {
        number("Transparency", text);
        auto drawing = draw(layoutInfo());
        ASSERT_NE(drawing, nullptr);
        EXPECT_DOUBLE_EQ(drawing->alpha(), alpha) << text;
    }
    auto info = layoutInfo();
    auto first = draw(info);
    // The pointer comparison checks identity, not equal content: a second draw with the same
    // layout has to return the very same object.
    EXPECT_EQ(draw(info), first);  // the screen reuses the finished drawing
    auto pdf = layoutInfo();
    pdf->setDestinationIsResolutionIndependentResolutionScale(true, 1);
    // Both drawings stay alive until the comparison is done, so a reused address cannot make two
    // separate objects look equal.
    EXPECT_NE(draw(pdf), draw(pdf));  // vector output is always drawn afresh
    // The count is taken after the vector draws, so a single entry also shows that they added
    // nothing to the cache.
    EXPECT_EQ(image->scaleCacheSize(), 1u);
}

// The layout and its draw region are 40000 on each side, larger than either graphic, so the
// outcome depends on the graphic's own size and not on the space around it.
TEST_F(AnchoredImageFixture, PlacedSizeLimits) {
    image->setImageFromBitmap(bitmap(100, 50));
    number("Scale", "300");  // 30000 wide: drawn
    auto info = layoutInfo(VQRect{0, 0, 40000, 40000});
    info->setDrawRegion(VQRect{0, 0, 40000, 40000});
    EXPECT_NE(draw(info), nullptr);
    // Turning the proportions around at the same scale of 300 gives 15000 by 30000. The 30000 that
    // was accepted as a width is refused as a height, so the two directions have different limits.
    image->setImageFromBitmap(bitmap(50, 100));
    EXPECT_EQ(draw(info), nullptr);  // 30000 high: not drawn
}

// ---- QR codes ----

std::string run(const std::string& command) {
    // Returns what the command wrote to standard output. The exit status is dropped, so a command
    // that cannot start or fails without output shows up as an empty string, and callers have to
    // check for that.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    // fread counts bytes and adds no terminator, so the append uses the returned count. A count of
    // 0, at the end of the output or on an error, ends the loop.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(KRAnchoredImageCommandQR, MatchesTheReferenceEncoder) {
    // The reference is pinned to versions 1 to 40, mask 3 and a raised correction level where the
    // symbol has room. ComputeQR has to make the same choices, since another mask or level gives a
    // different pattern for the same text. The doubled backslash leaves a \n for Python to
    // interpret, and print adds the last line break, so each row ends in one.
    const char* script =
        "import sys, qrcodegen as q\n"
        "levels = {1: q.QrCode.Ecc.LOW, 2: q.QrCode.Ecc.MEDIUM, 3: q.QrCode.Ecc.QUARTILE, 4: q.QrCode.Ecc.HIGH}\n"
        "text = sys.argv[1]; lv = levels[int(sys.argv[2])]\n"
        "c = q.QrCode.encode_segments(q.QrSegment.make_segments(text), lv, 1, 40, 3, True)\n"
        "print('\\n'.join(''.join('1' if c.get_module(x, y) else '0' for x in range(c.get_size())) for y in range(c.get_size())))\n";
    // One script per process: suites of other builds run beside this one.
    const fs::path file = fs::temp_directory_path() / ("ambrel-qr-reference-" + std::to_string(::getpid()) + ".py");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // script before python3 opens it. The PNG files in later tests are written the same way.
    std::ofstream(file) << script;
    // The two tags differ in the last row alone: a tag of 9 names no level and has to give the
    // same symbol as level 2. The rows also mix digits, plain text and non-ASCII text, which the
    // reference splits into different kinds of segment.
    struct Case {
        const char* text;
        int tag;
        int referenceTag;
    } cases[] = {{"Hello", 1, 1}, {"https://example.org/x?y=1", 4, 4}, {"0123456789", 3, 3}, {"Grüße", 9, 2}};
    for (const Case& c : cases) {
        // The quotes keep the shell from interpreting characters such as the ? in the address. A
        // text added to the table must not contain a single quote itself.
        std::string expected = run("/usr/bin/python3 " + file.string() + " '" + c.text + "' " + std::to_string(c.referenceTag));
        ASSERT_FALSE(expected.empty()) << "python3-qrcodegen is needed";
        std::string got;
        for (const auto& row : KRAnchoredImageCommandQR::ComputeQR(c.text, c.tag)) {
            // Builds the same layout as the script prints, one character per module and a line
            // break after each row, so the two strings can be compared directly.
            for (uint8_t m : row) got += m ? '1' : '0';
            got += '\n';
        }
        EXPECT_EQ(got, expected) << c.text;
    }
    fs::remove(file);
}

// An empty result stands for "no code" in both cases. 8000 bytes exceed the largest QR symbol at
// any correction level, so the long text cannot be rescued by choosing a bigger version.
TEST(KRAnchoredImageCommandQR, TextNoSymbolHoldsGivesNoCode) {
    EXPECT_TRUE(KRAnchoredImageCommandQR::ComputeQR("", 1).empty());
    EXPECT_TRUE(KRAnchoredImageCommandQR::ComputeQR(std::string(8000, 'x'), 4).empty());
}

TEST_F(AnchoredImageFixture, DrawnCodeReadsBackWithZbar) {
    tag("Graphic Type", 3);
    image->text("QR Text").setStringValueRecordUndo("Ambrel test 42", false);
    number("QR Size", "200");
    tag("QR Background", 2);
    number("QR Border Size", "20");
    auto info = layoutInfo();
    auto drawing = draw(info);
    ASSERT_NE(drawing, nullptr);
    // The group frame is set to the draw region, so the rendered picture covers the region and not
    // just the extent of the code.
    drawing->setGroupFrame(info->drawRegion());
    auto images = drawing->imageVersionWithBackground(VQColor::grey(1));
    ASSERT_FALSE(images.empty());
    auto png = platform::ImageIO::encodePNG(*images[0]);
    ASSERT_TRUE(png);
    const fs::path file = fs::temp_directory_path() / ("ambrel-qr-drawn-" + std::to_string(::getpid()) + ".png");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    // In raw mode zbarimg prints the decoded text and a line break, hence the \n in the expected
    // value. This checks the whole path from the setting to the pixels, where the comparison with
    // the reference covers the modules alone.
    EXPECT_EQ(run("zbarimg --quiet --raw " + file.string()), "Ambrel test 42\n");
    fs::remove(file);
}

// ---- stored forms ----

TEST_F(AnchoredImageFixture, DictionaryFormKeepsTheEncodedBytes) {
    const fs::path file = fs::temp_directory_path() / ("ambrel-anchored-" + std::to_string(::getpid()) + ".png");
    auto png = platform::ImageIO::encodePNG(*bitmap(30, 20));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    image->setImageFromFile(file);
    ASSERT_TRUE(image->asBitmap());
    // Comparing bytes, not pixels, shows that the file's own encoding is kept. An image encoded
    // again could look the same and still differ here.
    EXPECT_EQ(image->asBitmapDataImage(), *png);
    tag("Rotation", 3);
    // The stored form goes into a fresh command, so the size, bytes and rotation checked below
    // come from the property list and not from state left in the first command.
    PL list = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    auto copy = make();
    copy->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_TRUE(same(copy->graphicSizeFromFile(), _Point2D{30, 20}));
    EXPECT_EQ(copy->asBitmapDataImage(), *png);
    EXPECT_EQ(copy->tag("Rotation"), 3);
    fs::remove(file);
}

TEST_F(AnchoredImageFixture, PackageContentIsNamedByItsIdentifier) {
    const fs::path package = fs::temp_directory_path() / ("ambrel-anchored-" + std::to_string(::getpid()) + ".ambrel");
    fs::create_directories(package);
    // The package path is set before the save and the later read, because the stored entry is a
    // bare file name that means nothing without the package around it.
    doc.path = package.string();
    auto png = platform::ImageIO::encodePNG(*bitmap(12, 8));
    const fs::path source = package / "source.png";
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    image->setImageFromFile(source);
    PL context = PL::dictionary({{"Wrapper", PL::string(package.string())}});
    // Saving writes the content into the Graphics folder of the package and leaves its name in the
    // list. The test creates the package folder but not Graphics, so the save has to create that
    // itself.
    PL list = image->propertyListForSave(PL(), &context, nullptr);
    const std::string name = list.get("Image")->get("File")->asString();
    EXPECT_EQ(name, image->cacheFileUUID() + ".png");
    const auto digest = platform::Digest::sha256OfFile(package / "Graphics" / name);
    ASSERT_TRUE(digest);
    // Equal digests show that the file in the package holds the source's bytes unchanged.
    EXPECT_EQ(platform::Digest::toHex(*digest), platform::Digest::sha256Hex(png->data(), png->size()));
    // Read back from the package: the same content and, the name being an identifier, the same name.
    auto read = make();
    read->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_TRUE(same(read->graphicSizeFromFile(), _Point2D{12, 8}));
    // Keeping the identifier on reading means that a later save can use the same file name again
    // instead of a new one.
    EXPECT_EQ(read->cacheFileUUID(), image->cacheFileUUID());
    fs::remove_all(package);
}

TEST_F(AnchoredImageFixture, ContentFileNamesOutsideGraphicsAreRefused) {
    const fs::path package = fs::temp_directory_path() / ("ambrel-anchored-refuse-" + std::to_string(::getpid()));
    fs::create_directories(package / "Graphics");
    doc.path = (package / "Graphics").string();  // "../x.png" would reach the package root
    auto png = platform::ImageIO::encodePNG(*bitmap(4, 4));
    std::ofstream(package / "x.png", std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    // The names cover a step upward, an absolute path, a subfolder and the bare parent. Each has
    // to leave the command without image content.
    for (const char* name : {"../x.png", "/etc/passwd", "a/b.png", ".."}) {
        PL list = PL::dictionary({{"Type", PL::string("Anchored Image")},
                                  {"Image", PL::dictionary({{"File", PL::string(name)}})}});
        image->fillFromPropertyListDataFile(list, nullptr);
        EXPECT_FALSE(image->hasImageContent()) << name;
    }
    fs::remove_all(package);
}

TEST_F(AnchoredImageFixture, PassKeyMovesOutOfTheDocument) {
    // A store held in memory takes the place of the shared one, so the key does not end up in the
    // user's real credential store.
    platform::CredentialStore::setShared(platform::CredentialStore::makeMemoryStore());
    PL list = PL::dictionary({{"Type", PL::string("Anchored Image")},
                              {"Cloud Information", PL::dictionary({{"ID", PL::string("417")},
                                                                    {"Pass Key", PL::string("s3cret")},
                                                                    {"Width", PL::real(10)},
                                                                    {"Height", PL::real(5)}})}});
    image->fillFromPropertyListDataFile(list, nullptr);
    // The key is filed under the slot's ID, so the ID that stays in the document is enough to find
    // it again. The result is optional, and a missing entry compares unequal to the string.
    EXPECT_EQ(platform::CredentialStore::shared().find("Ambrel Cloud Image Pass Key", "417"), std::string("s3cret"));
    PL saved = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    const PL* slot = saved.get("Cloud Information");
    ASSERT_NE(slot, nullptr);
    // The key alone is taken out of the slot. The ID and size stay, since the document needs them
    // to recognise its slot.
    EXPECT_FALSE(slot->contains("Pass Key"));
    EXPECT_EQ(slot->get("ID")->asString(), "417");
    EXPECT_TRUE(slot->contains("Width"));
}

// The anchor number carries over as it is, while the older alignments count from zero and move up
// by one: 1 becomes 2 and 2 becomes 3.
TEST_F(AnchoredImageFixture, OlderKeysAreConverted) {
    PL list = PL::dictionary({{"Type", PL::string("Graphic")},
                              {"Offset", PL::string("7,8")},
                              {"Anchor Type", PL::integer(2)},
                              {"X Alignment", PL::integer(1)},
                              {"Y Alignment", PL::integer(2)}});
    image->fillFromPropertyListDataFile(list, nullptr);
    auto p = image->point("Inside Offset").point();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x(), 7);
    EXPECT_EQ(image->tag("Inside Anchor"), 2);
    EXPECT_EQ(image->tag("X Alignment"), 2);
    EXPECT_EQ(image->tag("Y Alignment"), 3);
}

}  // namespace

// ---- menus, upload and pasteboard ----

namespace {

// Separators are left out, so the positions in the result count real items and can differ from the
// indexes of the menu itself.
std::vector<std::pair<std::string, bool>> itemsOf(const platform::Menu& menu) {
    std::vector<std::pair<std::string, bool>> items;
    for (const auto& item : menu.items())
        if (!item->isSeparator()) items.emplace_back(item->title(), item->isEnabled());
    return items;
}

// Title and state have to match together. A false result therefore means either that the item is
// missing or that it has the other state.
bool hasItem(const std::vector<std::pair<std::string, bool>>& items, const std::string& title, bool enabled) {
    return std::find(items.begin(), items.end(), std::pair{title, enabled}) != items.end();
}

}  // namespace

TEST_F(AnchoredImageFixture, GearMenuFollowsTheContent) {
    platform::Pasteboard::resetForTesting();
    auto empty = itemsOf(*image->gearMenuFor());
    EXPECT_TRUE(hasItem(empty, "Select Image...", true));
    EXPECT_TRUE(hasItem(empty, "Paste in image from clipboard", false));
    for (const char* title : {"Copy image to clipboard", "Clear image", "Rotate 90 Left", "Rotate 180", "Rotate 90 Right"})
        EXPECT_TRUE(hasItem(empty, title, false)) << title;
    EXPECT_FALSE(hasItem(empty, "Cloud", true));

    platform::Pasteboard::generalPasteboard()->declareTypes({KRAnchoredImageCommand::kPNGPasteboardType});
    // Two arbitrary bytes are no valid PNG, yet the paste item becomes enabled below: the menu
    // goes by what the pasteboard offers and does not decode it.
    platform::Pasteboard::generalPasteboard()->setDataForType({1, 2}, KRAnchoredImageCommand::kPNGPasteboardType);
    image->setImageFromBitmap(bitmap(20, 10));
    auto menu = image->gearMenuFor();
    auto items = itemsOf(*menu);
    EXPECT_TRUE(hasItem(items, "Paste in image from clipboard", true));
    EXPECT_TRUE(hasItem(items, "Rotate 90 Right", true));
    ASSERT_TRUE(hasItem(items, "Cloud", true));
    auto cloud = menu->itemAtIndex(menu->indexOfItemWithTitle("Cloud"))->submenu();
    // The submenu gets its items when it opens. If a second opening filled it again, the count of
    // nine below would no longer hold.
    cloud->open();
    cloud->open();  // filled once
    auto uploads = itemsOf(*cloud);
    ASSERT_EQ(uploads.size(), 9u);  // heading, PNG, six JPEG, "View images that are online"
    EXPECT_EQ(uploads[0], (std::pair<std::string, bool>{"Upload to cloud", false}));
    // rfind with position 0 looks at the start of the title alone, so this tests the prefix and
    // leaves the rest of the title open.
    EXPECT_EQ(uploads[1].first.rfind("png (", 0), 0u);
    EXPECT_EQ(uploads[7].first.rfind("jpeg (", 0), 0u);

    // A rotation item turns by a quarter each time, around to the start.
    for (int expected : {2, 3, 4, 1}) {
        // The tags run 1, 2, 3, 4 and back to 1, so four left turns end at the start. One right
        // turn from there gives 4, the other way round the same cycle. The menu object is the same
        // throughout, so its items act on the current rotation and not on the one at creation.
        menu->itemAtIndex(menu->indexOfItemWithTitle("Rotate 90 Left"))->choose();
        EXPECT_EQ(image->tag("Rotation"), expected);
    }
    menu->itemAtIndex(menu->indexOfItemWithTitle("Rotate 90 Right"))->choose();
    EXPECT_EQ(image->tag("Rotation"), 4);
}

TEST_F(AnchoredImageFixture, PasteKeepsEveryFlavourOnceAndCopyGivesThemBack) {
    platform::Pasteboard::resetForTesting();
    auto png = platform::ImageIO::encodePNG(*bitmap(6, 3));
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    // Two types carry identical bytes and the third is one the command has no image use for.
    // Together they show both the sharing of equal data and the keeping of unknown data.
    pasteboard->declareTypes({KRAnchoredImageCommand::kPNGPasteboardType, "public.png", "other"});
    pasteboard->setDataForType(*png, KRAnchoredImageCommand::kPNGPasteboardType);
    pasteboard->setDataForType(*png, "public.png");
    pasteboard->setDataForType({9, 9}, "other");
    image->setGraphicFromClipboardRecordUndo(false);
    ASSERT_TRUE(image->asBitmap());
    EXPECT_TRUE(same(image->graphicSizeFromFile(), _Point2D{6, 3}));
    ASSERT_TRUE(image->clipboardContentFile());
    auto kept = platform::PropertyListCodec::readFile(image->clipboardContentFile()->fileName());
    ASSERT_TRUE(kept);
    // The first type holds the bytes under "Data". The second has the same bytes and so stores a
    // "Key" that names the first type, which keeps large images from being written twice.
    EXPECT_TRUE(kept->get(KRAnchoredImageCommand::kPNGPasteboardType)->contains("Data"));
    EXPECT_EQ(kept->get("public.png")->get("Key")->asString(), KRAnchoredImageCommand::kPNGPasteboardType);

    // Switches the pasteboard to another type first, so the copy has to offer the pasted types
    // again. The shared entry must come back as full data under both of its names.
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    ASSERT_TRUE(image->copyImage());
    EXPECT_EQ(pasteboard->dataForType("public.png"), *png);
    EXPECT_EQ(pasteboard->dataForType(KRAnchoredImageCommand::kPNGPasteboardType), *png);
    EXPECT_EQ(pasteboard->dataForType("other"), (std::vector<uint8_t>{9, 9}));
}

TEST_F(AnchoredImageFixture, PastedDrawingWithoutSizeReachesTheFarCornerAndHotspotAnchors) {
    platform::Pasteboard::resetForTesting();
    auto drawing = VQDrawingGroup::create();
    drawing->addObject(VQDrawingPathRectangle::createWithRect(VQRect{10, 20, 30, 40}));
    drawing->setGroupFrame(VQRect{10, 20, 30, 40});
    // The archive holds the graphic without a size entry, so the size has to be taken from the
    // drawing. The rectangle starts at (10, 20) and measures 30 by 40, and its far corner gives 10
    // + 30 = 40 and 20 + 40 = 60.
    PL archive = PL::dictionary({{"Graphic", *drawing->qxgDescription()}});
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({KRDrawingView::kGraphicType, KRDrawingView::kHotspotType});
    pasteboard->setDataForType(platform::SequentialArchive::encode(archive), KRDrawingView::kGraphicType);
    pasteboard->setDataForType(platform::PropertyListCodec::toBinary(PL::dictionary({{"X", PL::real(std::numeric_limits<double>::infinity())}, {"Y", PL::real(2)}})),
                               KRDrawingView::kHotspotType);
    image->setGraphicFromClipboardRecordUndo(false);
    ASSERT_TRUE(image->asGraphic());
    EXPECT_TRUE(same(image->graphicSizeFromFile(), _Point2D{40, 60}));
    EXPECT_EQ(image->tag("X Alignment"), 1);  // an infinite hot spot leaves the alignment alone

    // Replaces the hot spot alone; the graphic from before stays on the pasteboard. A finite X of
    // 5 now selects alignment 10 and is stored as the anchor, where the infinite one changed
    // nothing.
    pasteboard->setDataForType(platform::PropertyListCodec::toBinary(PL::dictionary({{"X", PL::real(5)}, {"Y", PL::real(2)}})),
                               KRDrawingView::kHotspotType);
    image->setGraphicFromClipboardRecordUndo(false);
    EXPECT_EQ(image->tag("X Alignment"), 10);
    EXPECT_EQ(image->numberValue("X Anchor"), 5);
}

class AnchoredImageCloudTest : public AnchoredImageFixture {
protected:
    // The static inside the function starts one PHP server on first use and shares it between the
    // tests of this class, so its stored files outlive a single test.
    static ambrel_test::PhpServiceServer& server() {
        static ambrel_test::PhpServiceServer s(ambrel_test::dataDir() / "app/cloud", "anchored-image-cloud");
        return s;
    }
    void SetUp() override {
        // A fatal failure here skips the test body, so a missing PHP shows up as this message and
        // not as a string of failed uploads.
        ASSERT_FALSE(server().baseAddress().empty()) << "php -S did not start (is php-cli installed?)";
        // Clears what earlier runs left on the server, because the test compares the server's slot
        // counter with the ID it was given.
        std::filesystem::remove_all(server().webFolder() / "store");
        platform::Settings::setString(KRAmbrelCloudController::kServiceAddressSetting, server().baseAddress());
        platform::CredentialStore::setShared(platform::CredentialStore::makeMemoryStore());
        controller = std::make_shared<KRAmbrelCloudController>();
        KRAmbrelCloudController::setShared(controller);
    }
    // Undoes the process-wide changes, so that tests running later neither find this controller
    // nor send to the local server's address.
    void TearDown() override {
        KRAmbrelCloudController::setShared(nullptr);
        platform::Settings::remove(KRAmbrelCloudController::kServiceAddressSetting);
    }
    std::shared_ptr<KRAmbrelCloudController> controller;
};

TEST_F(AnchoredImageCloudTest, UploadSendsTheEncodingButNeitherKeyNorLocation) {
    doc.path = "/home/u/Private/sales.ambrl";
    image->setImageFromBitmap(bitmap(24, 16));
    const std::vector<PL> variants = image->uploadVariants();
    // One PNG and six JPEG variants, the same choice that the Cloud submenu offers.
    ASSERT_EQ(variants.size(), 7u);
    ASSERT_TRUE(image->exportToCloud(variants[3]));  // JPEG at 0.25
    EXPECT_EQ(doc.changesOutsideUndo, 1);  // the new slot is saved with the document
    controller->waitForUploads();
    // Waiting for the uploads is not enough on its own: their results are taken in on the main
    // loop, which has to run until no ID is listed as being sent. The reports are read after that.
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return controller->sendingIDs().empty(); }));
    ASSERT_EQ(controller->uploadReports().size(), 1u);
    const PL* answer = controller->uploadReports()[0].get("From Server");
    ASSERT_TRUE(answer);
    // The streamed message is evaluated on failure alone, so the lookup of "Error" does not run
    // when the answer has no such entry.
    EXPECT_FALSE(answer->contains("Error")) << answer->get("Error")->asString();

    ASSERT_TRUE(image->cloudInformation());
    const std::string id = KRCloudControllerSend::textValue(*image->cloudInformation()->get("ID"));
    const std::optional<std::string> passKey = platform::CredentialStore::shared().find(KRAnchoredImageCommand::kPassKeyService, id);
    ASSERT_TRUE(passKey);
    // A finished upload leaves the public address on the pasteboard. It is built from the ID, the
    // pass key and the format, so this also checks that the stored key belongs to this slot.
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType),
              KRAmbrelCloudController::publicAddress(id, *passKey, "jpeg"));
    // Reads what the server recorded for this ID, so the checks below judge the fields that
    // arrived and not the ones the command meant to send.
    const std::string fields = ambrel_test::readWholeFile(server().webFolder() / "store" / ("submit-" + id + ".json"));
    EXPECT_NE(fields.find("\"type\":\"jpeg\""), std::string::npos) << fields;
    for (const char* key : {"\"path\"", "\"fileID\"", "\"fileIDchecksum\""}) EXPECT_EQ(fields.find(key), std::string::npos) << key;

    // The document keeps the slot without its pass key; a second upload reuses the slot.
    PL saved = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    EXPECT_FALSE(saved.get("Cloud Information")->contains("Pass Key"));
    // Sends the PNG this time. A change of format has to keep the slot, with the same ID as after
    // the JPEG.
    ASSERT_TRUE(image->exportToCloud(variants[0]));
    controller->waitForUploads();
    EXPECT_EQ(KRCloudControllerSend::textValue(*image->cloudInformation()->get("ID")), id);
    EXPECT_EQ(doc.changesOutsideUndo, 1);  // same slot, same size: nothing new to save
    // The counter file still equals the first ID, so the server has not handed out a second one.
    EXPECT_EQ(ambrel_test::readWholeFile(server().webFolder() / "store" / "counter.txt"), id);
}

// A failed start must leave no slot behind; otherwise the document would keep cloud information
// for an image that was never sent.
TEST_F(AnchoredImageFixture, UploadWithoutControllerSaysSo) {
    KRAmbrelCloudController::setShared(nullptr);
    image->setImageFromBitmap(bitmap(4, 4));
    EXPECT_FALSE(image->exportToCloud(image->uploadVariants()[0]));
    EXPECT_EQ(KRFloatingAlert::text(), "Could not connect");
    EXPECT_FALSE(image->cloudInformation());
}

TEST_F(AnchoredImageFixture, AnotherGraphIsShownAtItsDrawingSize) {
    auto other = doc.addGraph();
    graph_test::readGraph(*other, {});
    other->setDrawingViewSize(120, 80);
    // The graph that holds the command would have to show itself.
    EXPECT_FALSE(image->whichGraph().setGraphAtConstruction(graph.get()));
    EXPECT_EQ(KRFloatingAlert::text(), KRGraphSelectorController::kRecursiveAlert);
    image->setGraphAtConstruction(other.get());
    EXPECT_EQ(image->graphicType(), 2);
    EXPECT_EQ(image->selectedGraph(), other.get());
    EXPECT_TRUE(same(image->graphicSize(), _Point2D{120, 80}));
    // Anchor 3 is the lower left corner of the plot, with no offset set here. This gives the box
    // from (50, 40) to 50 + 120 = 170 and 40 + 80 = 120 used in the bounds below, where 1e-9
    // allows for rounding.
    tag("Inside Anchor", 3);
    auto drawing = draw(layoutInfo());
    ASSERT_NE(drawing, nullptr);
    // What the other graph draws lies inside the placed box (50, 40, 120, 80).
    const VQRect box = drawing->boundingRectangle();
    EXPECT_GT(box.width, 0);
    EXPECT_GE(box.x, 50 - 1e-9);
    EXPECT_GE(box.y, 40 - 1e-9);
    EXPECT_LE(box.x + box.width, 170 + 1e-9);
    EXPECT_LE(box.y + box.height, 120 + 1e-9);
    // The choice is stored by the graph's position and read back.
    PL list = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    auto copy = make();
    copy->fillFromPropertyListDataFile(list, nullptr);
    // The list holds a position and not a pointer, so the graph is looked up in this separate
    // step, which has to follow the reading.
    copy->establishDependencyConnections();
    EXPECT_EQ(copy->selectedGraph(), other.get());
    tag("Rotation", 2);
    EXPECT_TRUE(same(image->graphicSizeAfterRotation(), _Point2D{80, 120}));
}

// ---- the mouse ----

TEST_F(AnchoredImageFixture, DraggingChangesTheOffsetFromTheAnchor) {
    image->setImageFromBitmap(bitmap(100, 50));
    tag("Inside Anchor", 1);
    image->point("Inside Offset").setPointStringRecordUndo("20,20", false);
    auto info = layoutInfo();
    KRClickRegions regions;
    image->drawingObjectForScale(info, 1, regions);  // the last drawing the press is judged against
    const VQRect frame = image->positionOfGraphicFor(*info);
    const _Point2D start{frame.x + 10, frame.y + 10};
    // This list carries the state of the drag from the press through each move, so the same one
    // has to be passed to every call of a gesture.
    PL data = PL::dictionary();
    ASSERT_TRUE(image->respondToMouseDownAt(start, data));
    image->mouseMovedFirstEvent({start.x + 10, start.y + 10}, true, data);
    auto offset = image->point("Inside Offset").point();
    EXPECT_EQ(offset->x(), 10);  // right and up, from the upper right corner
    EXPECT_EQ(offset->y(), 10);
    // Half-point steps accumulate unrounded while the setting shows whole numbers.
    image->mouseMovedFirstEvent({start.x + 10.5, start.y + 10}, false, data);
    image->mouseMovedFirstEvent({start.x + 11, start.y + 10}, false, data);
    EXPECT_EQ(image->point("Inside Offset").point()->x(), 9);
    const PL* actual = data.get("Actual Offset");
    ASSERT_TRUE(actual && actual->isArray());
    EXPECT_DOUBLE_EQ(actual->asArray()[0].asReal(), 9);

    // A graphic at a coordinate does not move; nor outside its frame.
    PL other = PL::dictionary();
    EXPECT_FALSE(image->respondToMouseDownAt({0, 0}, other));
    tag("Position", 2);
    EXPECT_FALSE(image->respondToMouseDownAt(start, other));
}

// The drop point becomes the centre of the graphic. At (100, 60) the point lies 50 and 20 from the
// lower left plot corner, and taking off half of 20 by 10 leaves 40 and 15. The corner is chosen
// by comparing with the plot centre, (250, 190).
TEST_F(AnchoredImageFixture, ADropIsAnchoredAtTheNearestCorner) {
    image->setImageFromBitmap(bitmap(20, 10));
    const std::vector<KRDrawingCommand::InfoPtr> cells{layoutInfo()};  // plot area (50, 40, 400, 300)
    ASSERT_TRUE(image->positionAtDropPoint({100, 60}, cells));
    EXPECT_EQ(image->tag("Inside Anchor"), 3);
    auto offset = image->point("Inside Offset").point();
    EXPECT_EQ(offset->x(), 40);  // 50 from the left edge less half the width
    EXPECT_EQ(offset->y(), 15);
    // On the centre lines the anchor is on the right and at the top.
    ASSERT_TRUE(image->positionAtDropPoint({250, 190}, cells));
    EXPECT_EQ(image->tag("Inside Anchor"), 1);
    // A drop outside the plot area is refused and must not alter the anchor that the previous drop
    // chose.
    EXPECT_FALSE(image->positionAtDropPoint({10, 10}, cells));
    EXPECT_EQ(image->tag("Inside Anchor"), 1);
}

TEST_F(AnchoredImageFixture, SliderRangesAndSteps) {
    // A scale of 0 places nothing, but the slider still needs a usable range, so it must not be
    // derived from that value alone.
    number("Scale", "0");
    const VQBoundingRange scale = image->rangeOfSliderFor(image->number("Scale"));
    EXPECT_DOUBLE_EQ(scale.minR, 0.25);
    EXPECT_DOUBLE_EQ(scale.maxR, 3);
    // The step depends on the size of the value: 0.33 passes unchanged, while 1.26 goes to the
    // nearest tenth, 1.3.
    EXPECT_DOUBLE_EQ(image->valueForSliderForRangeProposedValue(image->number("Scale"), scale, 0.33), 0.33);
    EXPECT_DOUBLE_EQ(image->valueForSliderForRangeProposedValue(image->number("Scale"), scale, 1.26), 1.3);
    // Border sizes move in halves, so 2.3 becomes 2.5. The step follows the setting asked about,
    // as the range passed in is the same one as for the scale.
    EXPECT_DOUBLE_EQ(image->valueForSliderForRangeProposedValue(image->number("QR Border Size"), scale, 2.3), 2.5);
}

// ---- the crop editor ----

struct CropEditorFixture : AnchoredImageFixture {
    // Each crop test starts with a 200 by 100 image in a 300 by 200 scroll view and no crop. At
    // scale 1 the image sits 50 points in from the left and the bottom.
    CropEditorFixture() {
        image->setImageFromBitmap(bitmap(200, 100));
        image->attachCropEditor(300, 200);
    }
    // Sets both ranges before refreshing the editor, so that the next press is judged against the
    // finished crop.
    void crop(const char* x, const char* y) {
        image->range("Crop X").setRangeStringRecordUndo(x, false);
        image->range("Crop Y").setRangeStringRecordUndo(y, false);
        image->updateDrawingView();
    }
    // A press at image units (gx, gy), moved to (hx, hy), released.
    PL gesture(double gx, double gy, std::optional<_Point2D> to, bool shift = false) {
        // Tests speak in image units, and the editor expects view points, so each coordinate is
        // multiplied by the scale and moved by the shift. At the starting scale, image point (50,
        // 50) becomes view point (100, 100).
        const auto& E = *image->cropEditor();
        PL data = PL::dictionary();
        if (shift) data.set("Shift Key", PL::string(""));
        EXPECT_TRUE(image->editorMouseDownAt({gx * E.scale + E.shift.x, gy * E.scale + E.shift.y}, data));
        // Without a target there is no drag step and the press and release form a plain click,
        // which the editor treats differently from a drag.
        if (to) image->editorDragStep({to->x * E.scale + E.shift.x, to->y * E.scale + E.shift.y}, true, data);
        image->mouseUpWithData(data);
        return data;
    }
    // Presses without releasing, then reads which handle the editor noted in the gesture's data.
    // No drag follows, so the crop stays as it was.
    std::string handleAt(double gx, double gy) {
        const auto& E = *image->cropEditor();
        PL data = PL::dictionary();
        image->editorMouseDownAt({gx * E.scale + E.shift.x, gy * E.scale + E.shift.y}, data);
        return data.get("Dragging")->asString();
    }
    std::string text(const char* key) { return image->range(key).currentString(); }
};

// The shift is half of what the image leaves free: (300 - 200) / 2 = 50 and (200 - 100) / 2 = 50.
TEST_F(CropEditorFixture, TheImageIsCentredInTheScrollView) {
    const auto& E = *image->cropEditor();
    EXPECT_EQ(E.scale, 1);
    EXPECT_TRUE(same(E.shift, _Point2D{50, 50}));
    EXPECT_TRUE(same(E.viewSize, _Point2D{298, 198}));
    tag("Figure Scale", 2);  // 400 wide: a horizontal scroller takes 13 points
    image->attachCropEditor(300, 260);
    // At 400 wide the image is broader than the 300 point view, so nothing is left to centre
    // sideways and the shift there is 0. The scroller takes its 13 points from the height: 260 -
    // 13 = 247.
    EXPECT_TRUE(same(image->cropEditor()->shift, _Point2D{0, 23}));
    EXPECT_TRUE(same(image->cropEditor()->viewSize, _Point2D{400, 247}));
}

TEST_F(CropEditorFixture, WithoutACropAPressDrawsANewOne) {
    // With no crop set, a press in the middle of the image still counts as "Outside", and that is
    // what lets a drag start a new crop.
    EXPECT_EQ(handleAt(50, 50), "Outside");
    gesture(50, 50, std::nullopt);
    EXPECT_EQ(text("Crop X"), "-∞,∞");  // a click changes nothing
    // The drag runs from upper right to lower left, and the ranges still come out in ascending
    // order.
    gesture(120, 80, _Point2D{40, 20});
    EXPECT_EQ(text("Crop X"), "40,120");
    EXPECT_EQ(text("Crop Y"), "20,80");
}

// The catch distance counts along each axis. The press at (47, 87) is 7 from the corner (40, 80)
// both ways and still catches it, though the straight distance is almost 10. A corner also wins
// over the sides that meet there.
TEST_F(CropEditorFixture, HandlesAndTheirCatchDistance) {
    crop("40,120", "20,80");
    struct Case {
        double x, y;
        const char* handle;
    } cases[] = {{40, 20, "Lower Left"}, {47, 87, "Upper Left"}, {120, 50, "Right"}, {80, 20, "Bottom"},
                 {80, 50, "Center"},     {10, 50, "Outside"},    {33, 50, "Left"},   {126, 86, "Upper Right"}};
    for (const Case& c : cases) EXPECT_EQ(handleAt(c.x, c.y), c.handle) << c.x << "," << c.y;
    // At half size 8 view points are 16 image units.
    tag("Figure Scale", 4);
    image->updateDrawingView();
    // The left side is at 40. The press at 25 is 15 units away and within the 16, while 23 is 17
    // away and misses.
    EXPECT_EQ(handleAt(25, 50), "Left");
    EXPECT_EQ(handleAt(23, 50), "Outside");
}

TEST_F(CropEditorFixture, DragsStayInsideTheImage) {
    crop("40,120", "20,80");
    // Moving by 100 would put the crop at 140 to 220. It is pushed back as a whole to 120 to 200,
    // which keeps its width of 80, where cutting it at the edge would have shrunk it.
    gesture(80, 50, _Point2D{180, 50});  // the inside, far past the right edge
    EXPECT_EQ(text("Crop X"), "120,200");
    // Continues from the crop just left behind, so 120 is now its left side. Dragging a side
    // changes the width, unlike dragging the inside.
    gesture(120, 50, _Point2D{-30, 50});  // a side never goes below 0 nor beyond 200
    EXPECT_EQ(text("Crop X"), "0,200");
    gesture(200, 50, _Point2D{260, 50});
    EXPECT_EQ(text("Crop X"), "0,200");
}

TEST_F(CropEditorFixture, ShiftKeepsTheProportionsOfACorner) {
    crop("0,100", "0,50");
    // The pointer asks for a width of 160 and a bottom below the image, which has to stop at 0.
    // Limiting each side separately would give 160 to 50, a ratio of 3.2, so the proportions must
    // be restored after or along with the limits.
    gesture(100, 0, _Point2D{160, -40}, true);  // the lower right corner
    const VQBoundingRange x = image->range("Crop X").range(), y = image->range("Crop Y").range();
    EXPECT_NEAR((x.maxR - x.minR) / (y.maxR - y.minR), 2, 1e-9);
}

TEST_F(CropEditorFixture, AClickOutsideTheCropRemovesIt) {
    crop("40,120", "20,80");
    // The press is 30 left of the crop and 10 below it, beyond the 8 points at which a handle
    // would catch. Both ranges are cleared together, as one left behind would still crop the
    // image.
    gesture(10, 10, std::nullopt);
    EXPECT_EQ(text("Crop X"), "-∞,∞");
    EXPECT_EQ(text("Crop Y"), "-∞,∞");
}

