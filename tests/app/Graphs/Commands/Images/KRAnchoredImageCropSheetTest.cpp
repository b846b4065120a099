// The anchored image's crop and alignment sheet: drags in the sheet's
// window set the crop live, OK records them as one undo step, Cancel puts
// them back; the crop is what the exported graph shows (a picture of four
// coloured quadrants), a saved command reads it back, and a stored command
// without a crop draws the whole picture.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/View.h"
#include "tests/app/Graphs/Commands/Images/AnchoredImageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;
using platform::Event;
using platform::EventType;
using namespace anchored_test;

namespace {

enum Quadrant { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
constexpr std::array<std::array<uint8_t, 3>, 4> kColours{{{230, 20, 20}, {20, 200, 20}, {20, 20, 230}, {240, 200, 0}}};

// A 40 x 40 picture: red at the top left, green at the top right, blue at the bottom left, yellow at the bottom right.
fs::path quadrants() {
    auto bitmap = platform::BitmapImage::createRGBA(40, 40);
    uint8_t* p = bitmap->mutableBitmapData();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto& c = kColours[(y < 20 ? 0 : 2) + (x < 20 ? 0 : 1)];
            uint8_t* px = p + 4 * (y * 40 + x);
            px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
        }
    const fs::path file = ambrel_test::freshDir("anchored-crop") / "quadrants.png";
    const auto bytes = *platform::ImageIO::encodePNG(*bitmap);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

struct AnchoredCropSheet : AnchoredImageFixture {
    AnchoredCropSheet() {
        platform::EventTracking::resetForTesting();
        image->setImageFromFile(quadrants());
    }
    // The sheet's crop view point of an image point: the 40 x 40 image is
    // centred in the 360 x 240 crop view, at (160, 100).
    platform::GraphicsPoint at(double x, double y) {
        const platform::GraphicsRect f = image->cropSheet()->cropView().frame();
        return {f.x + 160 + x, f.y + 100 + y};
    }
    void drag(platform::GraphicsPoint from, platform::GraphicsPoint to) {
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, to));
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, to));
        image->cropSheet()->window()->sendEvent(Event::mouse(EventType::LeftMouseDown, from));
    }
    // How many exported pixels have each quadrant's colour.
    // A press and its release with no move between them.
    void click(platform::GraphicsPoint point) {
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, point));
        image->cropSheet()->window()->sendEvent(Event::mouse(EventType::LeftMouseDown, point));
    }
    std::array<int, 4> colourCounts(DataDocumentDrawingGraph& shown) {
        platform::RunLoop::main().drain();
        KRGraphExporter exporter(KRGraphExportSource::ofGraph(&shown, KRSize{300, 240}));
        const auto png = exporter.pngData(1, false, false, false);
        std::array<int, 4> counts{};
        EXPECT_TRUE(png);
        if (!png) return counts;
        auto bitmap = platform::ImageIO::decode(*png);
        EXPECT_TRUE(bitmap);
        if (!bitmap) return counts;
        const uint8_t* p = bitmap->bitmapData();
        for (int64_t i = 0; i < int64_t(bitmap->pixelsWide()) * bitmap->pixelsHigh(); ++i)
            for (size_t q = 0; q < 4; ++q)
                if (std::abs(p[4 * i] - kColours[q][0]) < 12 && std::abs(p[4 * i + 1] - kColours[q][1]) < 12 &&
                    std::abs(p[4 * i + 2] - kColours[q][2]) < 12)
                    ++counts[q];
        return counts;
    }
};

}  // namespace

TEST_F(AnchoredCropSheet, DragsInTheSheetCropLiveAndOKIsOneUndoStep) {
    image->cropImage();
    ASSERT_TRUE(image->cropSheetIsOpen());
    EXPECT_TRUE(image->cropSheet()->window()->isVisible());
    // Without a crop a drag spans a new one: here the top left quadrant and a little more.
    drag(at(0, 16), at(24, 40));
    EXPECT_EQ(image->range("Crop X").currentString(), "0,24");
    EXPECT_EQ(image->range("Crop Y").currentString(), "16,40");
    // Its right edge dragged 4 points left, its bottom 4 points up.
    drag(at(24, 30), at(20, 30));
    drag(at(10, 16), at(10, 20));
    EXPECT_EQ(image->range("Crop X").currentString(), "0,20");
    EXPECT_EQ(image->range("Crop Y").currentString(), "20,40");
    const size_t steps = doc.undo.undoCount();
    image->cropSheet()->okButton().click();
    EXPECT_FALSE(image->cropSheetIsOpen());
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Crop Image");
    doc.undo.undo();
    EXPECT_EQ(image->range("Crop X").currentString(), "-∞,∞");
    EXPECT_EQ(image->range("Crop Y").currentString(), "-∞,∞");
    doc.undo.redo();
    EXPECT_EQ(image->range("Crop X").currentString(), "0,20");
    EXPECT_EQ(image->range("Crop Y").currentString(), "20,40");
}

TEST_F(AnchoredCropSheet, CancelPutsTheCropBackAndAClickOutsideRemovesIt) {
    image->range("Crop X").setRangeStringRecordUndo("0,20", false);
    image->cropImage();
    const size_t steps = doc.undo.undoCount();
    drag(at(20, 10), at(30, 10));
    EXPECT_EQ(image->range("Crop X").currentString(), "0,30");
    image->cropSheet()->cancelButton().click();
    EXPECT_EQ(image->range("Crop X").currentString(), "0,20");
    EXPECT_EQ(doc.undo.undoCount(), steps);
    // A click outside the crop, then OK: the crop goes, in one undo step.
    image->cropImage();
    click(at(35, 10));
    EXPECT_EQ(image->range("Crop X").currentString(), "-∞,∞");
    image->cropSheet()->okButton().click();
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    doc.undo.undo();
    EXPECT_EQ(image->range("Crop X").currentString(), "0,20");
}

TEST_F(AnchoredCropSheet, TheGraphShowsTheCropAndASavedCommandReadsItBack) {
    const std::array<int, 4> whole = colourCounts(*graph);
    for (int q = 0; q < 4; ++q) EXPECT_GT(whole[q], 300) << q;
    image->cropImage();
    drag(at(0, 20), at(20, 40));
    image->cropSheet()->okButton().click();
    const std::array<int, 4> cropped = colourCounts(*graph);
    EXPECT_GT(cropped[kTopLeft], 300);
    for (int q : {kTopRight, kBottomLeft, kBottomRight}) EXPECT_LT(cropped[q], 10) << q;

    const PL saved = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    // A copy read from the saved form shows the same crop.
    auto graph2 = doc.addGraph();
    auto copy = KRAnchoredImageCommand::createNewFor(graph2.get());
    graph2->appendCommand(copy);
    copy->fillFromPropertyListDataFile(saved, nullptr);
    EXPECT_EQ(copy->range("Crop X").currentString(), "0,20");
    EXPECT_EQ(colourCounts(*graph2), cropped);
    // One stored before crops existed draws the whole picture.
    PL older = saved;
    older.remove("Crop X");
    older.remove("Crop Y");
    auto graph3 = doc.addGraph();
    auto old = KRAnchoredImageCommand::createNewFor(graph3.get());
    graph3->appendCommand(old);
    old->fillFromPropertyListDataFile(older, nullptr);
    EXPECT_EQ(colourCounts(*graph3), whole);
}

TEST_F(AnchoredCropSheet, TheSettingsAreaShowsThePictureLine) {
    image->containingView();
    std::shared_ptr<platform::View> area = image->insideToggleView();
    ASSERT_TRUE(area);
    ASSERT_TRUE(image->imageWell());
    EXPECT_TRUE(image->imageWell()->isDescendantOf(area.get()));
    ASSERT_TRUE(image->imageWell()->image());
    EXPECT_EQ(image->imageWell()->image()->size.x, 40);
    ASSERT_TRUE(image->cropButton());
    EXPECT_TRUE(image->cropButton()->isEnabled());
    image->cropButton()->click();
    EXPECT_TRUE(image->cropSheetIsOpen());
    image->cropSheet()->window()->sendEvent(Event::key(platform::KeyCode::kEscape));
    EXPECT_FALSE(image->cropSheetIsOpen());
}

TEST_F(AnchoredCropSheet, TheAlignmentPointFollowsThePointerInTheSheet) {
    // At a graph coordinate the alignment lines show; "At the anchor" puts the vertical one at "X Anchor".
    tag("Position", KRAnchoredImageCommand::kCoordinate);
    tag("X Alignment", 10);
    number("X Anchor", "10");
    image->cropImage();
    ASSERT_TRUE(image->cropSheetIsOpen());
    // A press 3 points beside the line takes it; the anchor goes where the pointer is let go.
    drag(at(13, 30), at(33, 30));
    EXPECT_EQ(image->number("X Anchor").stringValue(), "33");
    EXPECT_EQ(image->range("Crop X").currentString(), "-∞,∞");
    const size_t steps = doc.undo.undoCount();
    image->cropSheet()->window()->sendEvent(Event::key(platform::KeyCode::kReturn));
    EXPECT_FALSE(image->cropSheetIsOpen());
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    doc.undo.undo();
    EXPECT_EQ(image->number("X Anchor").stringValue(), "10");
}
