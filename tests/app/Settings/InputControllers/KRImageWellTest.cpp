// Image wells and the picture setting's interface: what a well passes to its
// target, the basic view's redraws, the gear menu and its checks, pictures
// pasted, copied, cut and dropped (with their undo steps), the open panel,
// a damaged drawing payload, read-only documents and the mini panel's well.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// A target that takes every message of a well and notes it.
struct Recorder : platform::ControlTarget, KRImageViewTarget {
    // Notes the plain control action by its name, next to the short words that the methods below
    // write for the image messages. One list thus holds both kinds in the order in which they
    // arrive.
    void performAction(const std::string& action, platform::ActionSender&) override { log.push_back(action); }
    // The undo flag goes into the note, so a test can tell whether the well asked for an undoable
    // paste.
    void setGraphicFromClipboardRecordUndo(bool undo) override { log.push_back(undo ? "paste+undo" : "paste"); }
    void copyFigure() override { log.push_back("copy"); }
    void deleteImage(KRImageView&) override { log.push_back("delete"); }
    void mouseDownInImageView(KRImageView&, const platform::Event&) override { log.push_back("click"); }
    void doubleClickInImageView(KRImageView&) override { log.push_back("double"); }
    // With no tip set this returns an empty optional, and the well then shows its own tooltip.
    std::optional<std::string> toolTipForView(KRImageView&) override { return tip; }
    std::vector<std::string> log;
    std::optional<std::string> tip;
};

// A target that knows none of the well's messages.
struct Plain : platform::ControlTarget {
    // It implements ControlTarget alone, so the well can send it only its action, not the paste,
    // delete or click messages.
    void performAction(const std::string& action, platform::ActionSender&) override { log.push_back(action); }
    std::vector<std::string> log;
};

platform::Event click(int count) {
    platform::Event e;
    e.type = platform::EventType::LeftMouseDown;
    e.clickCount = count;
    return e;
}

// Only the key code is filled in; the well picks its action by that code, not by any character.
platform::Event key(uint16_t code) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    return e;
}

// PNG bytes of a width x height opaque red bitmap.
std::vector<uint8_t> pngBytes(int width, int height) {
    auto bitmap = platform::BitmapImage::createRGBA(width, height);
    uint8_t* p = bitmap->mutableBitmapData();
    for (int64_t i = 0; i < int64_t(width) * height; ++i) {
        p[4 * i] = 255;
        p[4 * i + 3] = 255;
    }
    // One point per pixel, so a 30 x 20 bitmap reads back as 30 x 20 points in the tests below.
    bitmap->setSize(width, height);
    return *platform::ImageIO::encodePNG(*bitmap);
}

// Connects one controller to a separate well and crop button, without a setting line, so that
// tests can call the controller's methods directly and watch both views follow.
struct Interface : style_test::StyleFixture {
    Interface() {
        // The pasteboards and the application's beep count are shared by the whole process.
        // Clearing them first keeps the results independent of the order in which the tests run.
        platform::Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
        image = inPlot(std::make_shared<KRImageInputController>(), "Graphic");
        // Both views are made by their member initialisers, which run before this body, so they
        // exist when the controller takes them.
        image->setImageWell(well);
        image->setCropButton(crop);
    }
    void putOnPasteboard(const std::string& type, std::vector<uint8_t> bytes) {
        auto pb = platform::Pasteboard::generalPasteboard();
        // Declaring the types starts new contents, so the one type given here is all that the
        // pasteboard offers afterwards.
        pb->declareTypes({type});
        pb->setDataForType(std::move(bytes), type);
    }
    std::map<std::string, bool> enabledItems() {
        std::map<std::string, bool> out;
        // The menu is kept in a local because the loop runs over its items. Called inside the
        // loop's header, the temporary menu could be destroyed before the first item is read.
        const auto menu = image->gearMenu();
        for (const auto& item : menu->items())
            if (!item->isSeparator()) out[item->title()] = item->isEnabled();
        return out;
    }
    std::shared_ptr<KRImageInputController> image;
    std::shared_ptr<KRImageView> well = std::make_shared<KRImageView>();
    std::shared_ptr<platform::Button> crop = std::make_shared<platform::Button>();
};

}  // namespace

TEST(ImageWell, PassesTheUsersActionsToItsTarget) {
    KRImageView well;
    Recorder target;
    well.setTarget(&target);
    well.setToolTip("own");
    // An empty well takes no clicks (a double click opens no file panel).
    well.mouseDown(click(2));
    EXPECT_TRUE(target.log.empty());

    // An image with neither a bitmap nor a PDF in it is enough for the well to count as filled and
    // pass on clicks.
    well.setImage(std::make_shared<KRShownImage>());
    well.paste();
    well.copy();
    // Codes 51 and 117 each send a delete; 36 and 0 send nothing. In the next loop one click gives
    // "click", two give "double" and three give nothing, so the nine calls leave six entries.
    for (uint16_t code : {uint16_t(51), uint16_t(117), uint16_t(36), uint16_t(0)}) well.keyDown(key(code));
    for (int count : {1, 2, 3}) well.mouseDown(click(count));
    EXPECT_EQ(target.log, (std::vector<std::string>{"paste+undo", "copy", "delete", "delete", "click", "double"}));

    EXPECT_EQ(well.toolTip(), "own");
    // The target is asked each time the tooltip is wanted, so a tip set later replaces the well's
    // own text without telling the well.
    target.tip = "from the target";
    EXPECT_EQ(well.toolTip(), "from the target");

    // A target that takes none of these: nothing happens, the own tooltip shows.
    Plain plain;
    well.setTarget(&plain);
    well.paste();
    well.keyDown(key(51));
    well.mouseDown(click(1));
    EXPECT_TRUE(plain.log.empty());
    EXPECT_EQ(well.toolTip(), "own");
}

TEST(ImageWell, ADropIsTakenAndSendsTheAction) {
    KRImageView well;
    Plain target;
    well.setTarget(&target);
    well.setAction("imageChanged:");
    auto pb = platform::Pasteboard::pasteboardWithName("drop test");
    platform::DraggingInfo info;
    info.pasteboard = pb;
    pb->declareTypes({"public.utf8-plain-text"});
    pb->setStringForType("words", "public.utf8-plain-text");
    // The well refuses text both while the drag hovers and when it is dropped, so a drop without a
    // proper hover check gets no further.
    EXPECT_EQ(well.draggingEntered(info), platform::DragOperation::kNone);
    EXPECT_FALSE(well.performDragOperation(info));

    pb->declareTypes({KRImageView::kPNGType});
    pb->setDataForType(pngBytes(30, 20), KRImageView::kPNGType);
    EXPECT_EQ(well.draggingEntered(info), platform::DragOperation::kCopy);
    ASSERT_TRUE(well.performDragOperation(info));
    ASSERT_TRUE(well.image() && well.image()->bitmap);
    EXPECT_EQ(well.image()->size.x, 30);
    // The one action comes from the PNG; the text drop refused before it sent none. The well shows
    // the new picture before it sends the action, so a target can read it from the well.
    EXPECT_EQ(target.log, (std::vector<std::string>{"imageChanged:"}));

    // A damaged picture is refused and the well keeps what it showed.
    const auto shown = well.image();
    pb->declareTypes({KRImageView::kTIFFType});
    // These five bytes are too few for a picture, although the type says TIFF. The type passes, so
    // the refusal has to come from decoding.
    pb->setDataForType({'I', 'I', 42, 0, 1}, KRImageView::kTIFFType);
    EXPECT_FALSE(well.performDragOperation(info));
    // Compares pointers: the well keeps the very same image object and not a copy.
    EXPECT_EQ(well.image(), shown);
}

TEST(ImageWell, TheBasicViewRedrawsOnlyForAnotherImage) {
    KRImageViewBasic view;
    auto a = platform::BitmapImage::createRGBA(4, 4);
    view.setImage(a);
    EXPECT_EQ(view.dirtyRects().size(), 1u);
    view.setImage(a);
    EXPECT_EQ(view.dirtyRects().size(), 1u);
    // A new bitmap of the same size counts as another image, so the view compares the objects and
    // not their measurements.
    view.setImage(platform::BitmapImage::createRGBA(4, 4));
    EXPECT_EQ(view.dirtyRects().size(), 2u);
}

TEST_F(Interface, TheGearMenuAndItsChecks) {
    std::vector<std::string> titles;
    const auto menu = image->gearMenu();
    for (const auto& item : menu->items()) titles.push_back(item->isSeparator() ? "-" : item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Select Image On Disk...", "-", "Cut Image", "Copy Image",
                                                "Paste Image", "Clear Image", "-", "Crop Image..."}));
    using Enabled = std::map<std::string, bool>;
    // With no picture and an empty pasteboard only choosing a file makes sense. Paste depends on
    // the pasteboard; cut, copy, clear and crop depend on the picture.
    EXPECT_EQ(enabledItems(), (Enabled{{"Select Image On Disk...", true}, {"Cut Image", false}, {"Copy Image", false},
                                       {"Paste Image", false}, {"Clear Image", false}, {"Crop Image...", false}}));
    putOnPasteboard(KRImageView::kPNGType, pngBytes(30, 20));
    // The paste fills the setting and leaves the pasteboard as it was, so both conditions now hold
    // and all six items are enabled.
    image->setGraphicFromClipboardRecordUndo(true);
    EXPECT_EQ(enabledItems(), (Enabled{{"Select Image On Disk...", true}, {"Cut Image", true}, {"Copy Image", true},
                                       {"Paste Image", true}, {"Clear Image", true}, {"Crop Image...", true}}));

    platform::Menu context;
    image->addToContextMenuWithTitle(context, "Image");
    ASSERT_EQ(context.numberOfItems(), 1);
    EXPECT_EQ(context.itemAtIndex(0)->title(), "Image");
    ASSERT_TRUE(context.itemAtIndex(0)->submenu());
    // The submenu has the six commands and the two separators of the gear menu.
    EXPECT_EQ(context.itemAtIndex(0)->submenu()->numberOfItems(), 8);
}

TEST_F(Interface, PastedPicturesAreShownAndUndoable) {
    EXPECT_FALSE(crop->isEnabled());
    const std::vector<uint8_t> png = pngBytes(300, 150);
    putOnPasteboard(KRImageView::kPNGType, png);
    const int changes = plot->changes;
    image->setGraphicFromClipboardRecordUndo(true);
    ASSERT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 300);
    // The setting keeps the pasted bytes as they came and does not encode the picture again.
    EXPECT_EQ(image->imageData(), png);
    EXPECT_EQ(image->imageSha().size(), 64u);
    // One paste tells the plot of exactly one change, even though the picture, the well and the
    // crop button are all updated.
    EXPECT_EQ(plot->changes, changes + 1);
    // Shown as a PDF page whose shorter side is 100 points.
    ASSERT_TRUE(image->displayedImage() && image->displayedImage()->pdf);
    // The picture is 300 x 150, so its shorter side of 150 is reduced to 100 and the page becomes
    // 200 x 100.
    EXPECT_DOUBLE_EQ(image->displayedImage()->size.y, 100);
    EXPECT_EQ(well->image(), image->displayedImage());
    EXPECT_TRUE(crop->isEnabled());

    // A drawing payload as the drawing views write it.
    auto rect = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, 40, 30});
    rect->setCurveStyle(VQDrawingStyleCurve::color(VQColor::rgb(0, 0, 1), true));
    auto drawing = VQDrawingGroup::createWithDrawingObject(rect);
    // The group's frame is set by hand to the rectangle's 40 x 30; the pasted picture is expected
    // to have that width.
    drawing->setGroupFrame(VQRect{0, 0, 40, 30});
    auto pb = platform::Pasteboard::generalPasteboard();
    const auto payload = drawing->copyOntoClipboard();
    std::vector<std::string> types;
    for (const auto& [type, bytes] : payload) types.push_back(type);
    // All the types are declared in one call before any data are set, because a second declaration
    // would start the contents over and lose what was already put there.
    pb->declareTypes(types);
    for (const auto& [type, bytes] : payload) pb->setDataForType(bytes, type);
    image->setGraphicFromClipboardRecordUndo(true);
    ASSERT_EQ(image->kind(), KRImageInputController::Kind::Drawing);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 40);

    // The first undo takes back the drawing and shows the bitmap again. The second takes back the
    // bitmap and leaves the setting empty, and the well and the crop button must follow.
    doc.undo.undo();
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 300);
    doc.undo.undo();
    EXPECT_FALSE(image->hasPicture());
    EXPECT_FALSE(crop->isEnabled());
    EXPECT_FALSE(well->image());

    // A damaged drawing payload leaves no picture; the change is still broadcast.
    putOnPasteboard(KRImageInputController::kGraphicPboardType, {1, 2, 3, 4});
    const int before = plot->changes;
    image->setGraphicFromClipboardRecordUndo(true);
    EXPECT_FALSE(image->hasPicture());
    EXPECT_EQ(plot->changes, before + 1);
}

TEST_F(Interface, CopyAndCut) {
    image->copyFigure();
    EXPECT_EQ(platform::Application::beepCount(), 1);  // nothing to copy

    putOnPasteboard(KRImageView::kPNGType, pngBytes(30, 20));
    image->setGraphicFromClipboardRecordUndo(true);
    // Emptied so that whatever is found below was written by the copy and is not left over from
    // the paste.
    platform::Pasteboard::generalPasteboard()->clearContents();
    image->copyFigure();
    auto pb = platform::Pasteboard::generalPasteboard();
    // A bitmap is offered as TIFF alone, although it was pasted as PNG.
    EXPECT_EQ(pb->types(), (std::vector<std::string>{KRImageView::kTIFFType}));
    auto tiff = platform::ImageIO::decode(*pb->dataForType(KRImageView::kTIFFType));
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff->pixelsWide(), 30);

    const size_t steps = doc.undo.undoCount();
    image->cut();
    EXPECT_FALSE(image->hasPicture());
    // Cutting copies and deletes, yet it makes one step, named "Cut", so a single undo brings the
    // picture back.
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Cut");
    doc.undo.undo();
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
}

TEST_F(Interface, ADropIntoTheWellIsOneUndoStepAndReadOnlyRefusesIt) {
    auto dropped = std::make_shared<KRShownImage>();
    dropped->bitmap = platform::ImageIO::decode(pngBytes(30, 20));
    dropped->size = _Point2D{30, 20};
    auto mini = std::make_shared<KRImageView>();
    image->connectMiniImageWell(mini);
    // Placing the image in the well and then calling imageChanged by hand repeats what a real drop
    // does: the well changes first and its action follows.
    well->setImage(dropped);
    const size_t steps = doc.undo.undoCount();
    image->imageChanged(*well);
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    // Both wells show the same image object, so a drop into one appears in the other at once.
    EXPECT_EQ(mini->image(), dropped);
    EXPECT_TRUE(crop->isEnabled());
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);

    // From here until the flag is cleared, the drop, the paste, the cut and the delete must each
    // leave the 30-point picture alone. The picture pasted is 10 wide, so a paste that got through
    // would show in the size.
    doc.readOnly = true;
    well->setImage(std::make_shared<KRShownImage>());
    image->imageChanged(*well);
    EXPECT_EQ(well->image(), dropped);  // set back to what is shown
    putOnPasteboard(KRImageView::kPNGType, pngBytes(10, 10));
    image->setGraphicFromClipboardRecordUndo(true);
    image->cut();
    image->deleteImage(*well);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 30);
    doc.readOnly = false;
    // One undo goes back to the empty setting. This also shows that the refused changes recorded
    // no steps, as an extra one would have been undone first.
    doc.undo.undo();
    EXPECT_FALSE(image->hasPicture());
}

TEST_F(Interface, ADoubleClickOnAnEmptyWellOpensThePanel) {
    const fs::path dir = ambrel_test::freshDir("image-well");
    const fs::path file = dir / "red.png";
    {
        const auto bytes = pngBytes(20, 10);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setContentView(content);
    // The well must lie in a window, as the panel opens as a sheet on it.
    content->addSubview(well);
    // The controller is called directly, because an empty well passes no clicks on to its target.
    image->doubleClickInImageView(*well);
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sheetWindow(), window);
    panel->userChooses({file.string()});
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(doc.undo.undoActionName(), "Change Image");
    // With a picture shown, a double click opens the crop sheet instead.
    image->doubleClickInImageView(*well);
    EXPECT_TRUE(image->cropSheetIsOpen());
    EXPECT_FALSE(platform::OpenPanel::shownSheet());
}

TEST_F(Interface, TheMiniPanelShowsAWellOfItsOwn) {
    putOnPasteboard(KRImageView::kPNGType, pngBytes(30, 20));
    image->setGraphicFromClipboardRecordUndo(true);
    // The panel is reached through static functions, so its state outlives a test and has to be
    // cleared before use.
    KRMiniPanel::resetForTesting();
    ASSERT_TRUE(KRMiniPanel::connectToInput(image.get(), PL()));
    ASSERT_TRUE(image->miniImageWell());
    EXPECT_EQ(image->miniImageWell()->image(), image->displayedImage());
    EXPECT_EQ(image->miniImageWell()->target(), image.get());
    // Holds the well past the closing of the panel, so that its target can still be examined.
    auto mini = image->miniImageWell();
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(image->miniImageWell());
    // Closing must clear the target as well as the controller's hold on the well. Whoever still
    // keeps the well could otherwise send messages to a controller that no longer exists.
    EXPECT_EQ(mini->target(), nullptr);
}
