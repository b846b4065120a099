// The picture setting's line and its crop sheet's window as a user meets
// them: Select… opens the open panel, whose file becomes the well's
// thumbnail; the sheet's window takes a drag of the crop's edge from the
// window's own events, OK records one undo step and Cancel or Escape puts
// the crop back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Button.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using platform::Event;
using platform::EventType;

namespace {

// Writes a PNG in which only the blue and alpha bytes are set; red and green keep the values of a
// new bitmap. Each call asks for the directory afresh, so a test that needs a second file there
// should put it beside the returned path, not call this again.
fs::path blueFile(const std::string& name, int width, int height) {
    auto bitmap = platform::BitmapImage::createRGBA(width, height);
    uint8_t* p = bitmap->mutableBitmapData();
    // The width is widened to 64 bits before the product is formed, so a large picture cannot
    // overflow int.
    for (int64_t i = 0; i < int64_t(width) * height; ++i) {
        p[4 * i + 2] = 200;
        p[4 * i + 3] = 255;
    }
    const fs::path file = ambrel_test::freshDir("image-line") / name;
    const auto bytes = *platform::ImageIO::encodePNG(*bitmap);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

// The window, the content view and the setting line are wired as in a document window. The
// pointers with initialisers at the end of the struct are ready before the constructor body runs;
// image and line are null until it sets them.
struct SettingLine : style_test::StyleFixture {
    SettingLine() {
        // The event queue is shared by the whole process, so events left by an earlier test must
        // be dropped before a drag is played.
        platform::EventTracking::resetForTesting();
        image = inPlot(std::make_shared<KRImageInputController>(), "Graphic");
        window->setContentView(content);
        content->setFrame({0, 0, 400, 100});
        line = image->settingLine();
        line->setFrame({20, 40, 300, 18});
        // The line has to be inside the window: the open panel and the crop sheet attach
        // themselves to the window in which the line lies.
        content->addSubview(line);
    }
    // The line's subviews are, in order, the well (0), Select… (1), Crop… (2) and the gear button
    // (3). The cast is to a reference, so a subview of another class throws and does not return
    // null.
    platform::Button& button(size_t index) { return dynamic_cast<platform::Button&>(*line->subviews().at(index)); }
    // A press at the point of the sheet's window, dragged to the other and released there.
    void dragInSheet(platform::GraphicsPoint from, platform::GraphicsPoint to) {
        // The drag and the release are queued before the press is sent, because the view takes
        // them from the queue while it is still handling the press. Sent afterwards, they would
        // come too late for its tracking.
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, to));
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, to));
        image->cropSheet()->window()->sendEvent(Event::mouse(EventType::LeftMouseDown, from));
    }
    // The sheet's crop view in its window's coordinates.
    platform::GraphicsPoint inSheet(double x, double y) {
        // Only the origin of the crop view's frame is added, which is enough because the view is
        // neither scaled nor nested in a shifted parent.
        const platform::GraphicsRect f = image->cropSheet()->cropView().frame();
        return {f.x + x, f.y + y};
    }
    std::shared_ptr<KRImageInputController> image;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> line;
};

// Crops made by dragging come from dividing points by the picture's drawn size, so they are
// compared with a small tolerance.
void expectCrop(const VQRect& got, const VQRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.width, want.width, 1e-9);
    EXPECT_NEAR(got.height, want.height, 1e-9);
}

}  // namespace

TEST_F(SettingLine, SelectTakesAFileThatTheWellShowsAsAThumbnail) {
    auto* well = dynamic_cast<KRImageView*>(line->subviews().at(0).get());
    ASSERT_TRUE(well);
    EXPECT_EQ(image->imageWell().get(), well);
    EXPECT_EQ(button(1).title(), "Select…");
    EXPECT_EQ(button(2).title(), "Crop…");
    // Without a picture there is nothing to crop, so the button stays disabled until a picture is
    // chosen and is disabled again once it is deleted.
    EXPECT_FALSE(button(2).isEnabled());
    EXPECT_TRUE(dynamic_cast<KRGearButton*>(line->subviews().at(3).get()));
    button(1).click();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sheetWindow(), window);
    // Stands for the user's choice: the panel's completion runs within this call, so the picture
    // can be checked on the next line.
    panel->userChooses({blueFile("wide.png", 400, 200).string()});
    ASSERT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(doc.undo.undoActionName(), "Change Image");
    // The thumbnail's shorter side is 100 points; the well fits it into its 40 x 18 points, centred.
    ASSERT_TRUE(well->image());
    EXPECT_EQ(well->image()->size.x, 200);
    EXPECT_EQ(well->image()->size.y, 100);
    const platform::GraphicsRect shown = well->pictureRect();
    // The picture is twice as wide as it is high, so 12 points of height give 24 of width. Centred
    // in the 40 points of the well, it starts at (40 - 24) / 2 = 8.
    EXPECT_NEAR(shown.width, 24, 1e-9);
    EXPECT_NEAR(shown.height, 12, 1e-9);
    EXPECT_NEAR(shown.x, 8, 1e-9);
    EXPECT_TRUE(button(2).isEnabled());
    // Delete in the well clears the picture and the thumbnail.
    Event del;
    del.type = EventType::KeyDown;
    del.keyCode = KRImageView::kDeleteKey;
    well->keyDown(del);
    EXPECT_FALSE(image->hasPicture());
    EXPECT_FALSE(well->image());
    EXPECT_FALSE(button(2).isEnabled());
}

TEST_F(SettingLine, TheSheetsWindowTakesADragAndOKIsOneUndoStep) {
    ASSERT_TRUE(image->setImageFromFile(blueFile("wide.png", 400, 200)));
    button(2).click();
    ASSERT_TRUE(image->cropSheetIsOpen());
    ASSERT_TRUE(image->cropSheet());
    // The window is held here so that its visibility can still be asked after OK has closed the
    // sheet.
    const auto sheet = image->cropSheet()->window();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(image->cropSheet()->sheetParent(), window);
    // The crop view draws the picture area {10.5, 65.5, 460, 230}: the left
    // edge dragged 115 points right takes a quarter off the left.
    dragInSheet(inSheet(10.5, 180), inSheet(125.5, 180));
    // 115 of the 460 points drawn are 0.25 of the picture. The left edge moves there and the right
    // edge stays, so the width falls to 0.75, and 400 * 0.75 gives the 300 points checked next.
    expectCrop(image->croppingRectangle(), {0.25, 0, 0.75, 1});
    EXPECT_EQ(image->graphicSize().x, 300);
    // The top edge dragged down by half the picture.
    dragInSheet(inSheet(200, 295.5), inSheet(200, 180.5));
    expectCrop(image->croppingRectangle(), {0.25, 0, 0.75, 0.5});
    // Counted after both drags, so the step added by OK is the only one expected from here on.
    // Undoing it returns straight to the full crop, which shows that the two drags are undone
    // together.
    const size_t steps = doc.undo.undoCount();
    image->cropSheet()->okButton().click();
    EXPECT_FALSE(image->cropSheetIsOpen());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    doc.undo.undo();
    expectCrop(image->croppingRectangle(), {0, 0, 1, 1});
    doc.undo.redo();
    expectCrop(image->croppingRectangle(), {0.25, 0, 0.75, 0.5});
}

TEST_F(SettingLine, CancelAndEscapePutTheCropBack) {
    ASSERT_TRUE(image->setImageFromFile(blueFile("wide.png", 400, 200)));
    // The second round needs the first to have put the full crop back, since both play the same
    // drag from the picture's left edge and expect 0.25.
    for (bool byKey : {false, true}) {
        image->cropImage();
        ASSERT_TRUE(image->cropSheetIsOpen());
        const size_t steps = doc.undo.undoCount();
        dragInSheet(inSheet(10.5, 180), inSheet(125.5, 180));
        // The setting follows the drag while the sheet is open, so closing it without OK must
        // restore the old crop actively.
        EXPECT_NEAR(image->croppingRectangle().x, 0.25, 1e-9);
        if (byKey) image->cropSheet()->window()->sendEvent(Event::key(platform::KeyCode::kEscape));
        else image->cropSheet()->cancelButton().click();
        EXPECT_FALSE(image->cropSheetIsOpen()) << byKey;
        expectCrop(image->croppingRectangle(), {0, 0, 1, 1});
        // A cancelled crop leaves no undo step, since the setting ends as it began.
        EXPECT_EQ(doc.undo.undoCount(), steps);
    }
}

TEST_F(SettingLine, APictureFileDroppedOnTheWellBecomesTheSetting) {
    auto& well = *image->imageWell();
    EXPECT_NE(std::find(well.registeredDraggedTypes().begin(), well.registeredDraggedTypes().end(),
                        KRImageView::kFileNamesType),
              well.registeredDraggedTypes().end());
    auto pb = platform::Pasteboard::pasteboardWithName("well file drop");
    platform::DraggingInfo info;
    info.pasteboard = pb;
    const fs::path picture = blueFile("wide.png", 60, 30);
    const fs::path text = picture.parent_path() / "notes.txt";
    std::ofstream(text) << "no picture";
    // A file that is no picture is refused; a picture file is taken.
    for (const auto& [file, taken] : {std::pair{text, false}, std::pair{picture, true}}) {
        pb->declareTypes({KRImageView::kFileNamesType});
        pb->setPropertyListForType(platform::PropertyList::array({platform::PropertyList::string(file.string())}),
                                   KRImageView::kFileNamesType);
        // While the drag hovers, only the pasteboard's type counts, so even the text file is
        // offered as a copy. The file itself is judged when it is dropped.
        EXPECT_EQ(well.draggingEntered(info), platform::DragOperation::kCopy);
        EXPECT_EQ(well.draggingUpdated(info), platform::DragOperation::kCopy);
        EXPECT_EQ(well.performDragOperation(info), taken) << file;
    }
    ASSERT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 60);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_TRUE(button(2).isEnabled());
    // A well that is not editable is no drop target.
    well.setEditable(false);
    EXPECT_TRUE(well.registeredDraggedTypes().empty());
}

TEST_F(SettingLine, AUtilityViewLiesBetweenTheCropViewAndTheButtons) {
    ASSERT_TRUE(image->setImageFromFile(blueFile("wide.png", 400, 200)));
    auto utility = std::make_shared<platform::View>();
    utility->setFrame({0, 0, 300, 40});
    // The utility view is given before the sheet is opened, so that the sheet can leave room for
    // it when it lays itself out.
    image->setUtilityView(utility);
    image->cropImage();
    ASSERT_TRUE(image->cropSheetIsOpen());
    const platform::GraphicsRect crop = image->cropSheet()->cropView().frame();
    const platform::GraphicsRect place = image->viewForUtility()->frame();
    EXPECT_TRUE(utility->isDescendantOf(image->cropSheet()->window()->contentView().get()));
    // From the bottom up the sheet holds the button strip, the utility view of 40 points and then
    // the crop view. The crop view therefore begins 40 points above the place of the utility view.
    EXPECT_EQ(place.y, KRImageCropSheet::kButtonStrip);
    EXPECT_EQ(crop.y, place.y + 40);
    EXPECT_EQ(crop.width, KRImageInputController::kCropSheetWidth);
    EXPECT_GT(image->cropSheet()->okButton().frame().y + image->cropSheet()->okButton().frame().height, 0);
    // The top edge of the OK button must stay below the utility view, or the two would overlap.
    EXPECT_LT(image->cropSheet()->okButton().frame().y + image->cropSheet()->okButton().frame().height, place.y);
    // Closes the sheet, so that it isn't left open when the fixture is destroyed.
    image->cancelCrop();
}
