// The anchored image's actions and views: the LZW TIFFs it writes (judged
// by tiffinfo), JPEG 2000 content, the import panel, the dropped picture,
// the graph's context menu, clicks handed to a shown graph, the click
// options, the settings view, the previews, the compression floater, the
// package fallback and the older graphic fills of other commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "tests/app/Graphs/Commands/Images/AnchoredImageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;
using namespace anchored_test;

namespace {

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// another program opens it.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Uses EXPECT because ASSERT can only leave functions that return void; a failed run still returns
// its output for the caller's message.
std::string tiffinfo(const fs::path& path) {
    EXPECT_TRUE(fs::exists("/usr/bin/tiffinfo")) << "tiffinfo is missing: run scripts/install-deps";
    auto result = ambrel_test::run("/usr/bin/tiffinfo " + path.string());
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

// Separators have no title of their own and appear as "-", so a menu can be compared as one list.
std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
    return out;
}

// Searches depth first and returns the first bitmap found. The pointer belongs to the drawing tree
// and is valid only as long as the caller keeps that tree.
const VQDrawingBitmap* findBitmap(const VQDrawingBasic& node) {
    if (auto* b = dynamic_cast<const VQDrawingBitmap*>(&node)) return b;
    if (auto* g = dynamic_cast<const VQDrawingGroup*>(&node))
        for (const auto& child : g->children())
            if (const VQDrawingBitmap* found = findBitmap(*child)) return found;
    return nullptr;
}

// A document whose graphs have a window, for the open panel.
class WindowedDocument : public PackageDocument {
public:
    // Tests reset the field to get a document without a window.
    std::shared_ptr<platform::Window> window() override { return shown; }
    std::shared_ptr<platform::Window> shown = std::make_shared<platform::Window>();
};

}  // namespace

TEST_F(AnchoredImageFixture, BitmapsWithoutBytesAreKeptAndCopiedAsLZWTIFFs) {
    auto picture = bitmap(30, 20);
    // Fills all 2400 bytes (30 by 20 pixels of four bytes) with a changing pattern, so the
    // compression has real content to work on.
    for (int i = 0; i < 30 * 20 * 4; ++i) picture->mutableBitmapData()[i] = uint8_t(i % 251);
    image->setImageFromBitmap(picture);
    // A picture set from a bitmap brings no file bytes; this call writes the file that the checks
    // below read.
    image->makeSureStoredFileExists();
    ASSERT_TRUE(image->storedFile());
    const fs::path stored = image->storedFile()->fileName();
    EXPECT_EQ(stored.extension(), ".tiff");
    const std::string info = tiffinfo(stored);
    EXPECT_NE(info.find("Image Width: 30 Image Length: 20"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;

    // The copy of a bitmap puts an LZW TIFF on the pasteboard as its only flavour.
    ASSERT_TRUE(image->copyImage());
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    ASSERT_EQ(pasteboard->types(), std::vector<std::string>{KRDrawingView::kTIFFType});
    const auto tiff = pasteboard->dataForType(KRDrawingView::kTIFFType);
    ASSERT_TRUE(tiff);
    // The pasteboard holds only bytes, and tiffinfo reads files, so the copy is written out first.
    const fs::path copied = ambrel_test::freshDir("anchored-tiff") / "copy.tiff";
    writeFile(copied, *tiff);
    EXPECT_NE(tiffinfo(copied).find("Compression Scheme: LZW"), std::string::npos);
}

TEST_F(AnchoredImageFixture, JPEG2000FilesAreContent) {
    ASSERT_TRUE(fs::exists("/usr/bin/opj_compress")) << "opj_compress is missing: run scripts/install-deps";
    const fs::path dir = ambrel_test::freshDir("anchored-jp2");
    {
        std::ofstream ppm(dir / "p.ppm", std::ios::binary);
        // A binary PPM: a text header with size and maximum, then three bytes for each pixel. Red
        // is 200 throughout, which is what the check on the decoded row relies on.
        ppm << "P6\n24 16\n255\n";
        for (int i = 0; i < 24 * 16; ++i) ppm.put(char(200)).put(char(i % 256)).put(char(40));
    }
    // Three resolutions suit the small picture: each one halves it, from 24 by 16 to 12 by 8 and 6
    // by 4. The tool's default of six would be too many for 16 rows. Without a rate it compresses
    // losslessly, so red comes back as exactly 200.
    auto made = ambrel_test::run("/usr/bin/opj_compress -n 3 -i " + (dir / "p.ppm").string() + " -o " + (dir / "p.jp2").string());
    ASSERT_EQ(made.status, 0) << made.output;
    image->setImageFromFile(dir / "p.jp2");
    ASSERT_TRUE(image->asBitmap());
    EXPECT_TRUE(same(image->graphicSizeFromFile(), _Point2D{24, 16}));
    EXPECT_EQ(image->asBitmap()->row(3)[0], 200);
    EXPECT_TRUE(image->asBitmapDataImage());  // the file's bytes are kept for saving
}

// Builds its own document instead of using the fixture, because the panel needs a graph that has a
// window.
TEST(AnchoredImageImport, TheOpenPanelTakesOneImageAsOneUndoStep) {
    WindowedDocument doc;
    auto graph = doc.addGraph();
    auto image = KRAnchoredImageCommand::createNewFor(graph.get());
    graph->appendCommand(image);
    const fs::path dir = ambrel_test::freshDir("anchored-import");
    writeFile(dir / "a.png", *platform::ImageIO::encodePNG(*bitmap(14, 9)));
    // The rotation is set without undo, so the only step on the undo stack is the import, and
    // undoing it has to bring back 3.
    image->menu("Rotation").setTagRecordUndo(3, false);

    image->importImage();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sheetWindow(), doc.shown);
    EXPECT_FALSE(panel->allowsMultipleSelection());
    for (const char* type : {"png", "jpg", "jp2", "tiff", "pdf", "qxg", "mov"})
        EXPECT_NE(std::find(panel->allowedFileTypes().begin(), panel->allowedFileTypes().end(), type),
                  panel->allowedFileTypes().end())
            << type;
    // The choice is made after importImage has returned: the sheet does not block, and the content
    // arrives when the user chooses.
    panel->userChooses({(dir / "a.png").string()});
    EXPECT_TRUE(same(image->graphicSizeFromFile(), _Point2D{14, 9}));
    // New content starts unrotated, so the import also resets the rotation to 1, within the same
    // undo step.
    EXPECT_EQ(image->tag("Rotation"), 1);
    // One undo step brings back the empty command and its rotation.
    ASSERT_TRUE(doc.undoManager());
    EXPECT_EQ(doc.undoManager()->undoActionName(), "Import Image");
    doc.undoManager()->undo();
    EXPECT_FALSE(image->hasImageContent());
    EXPECT_EQ(image->tag("Rotation"), 3);

    // Cancelled, nothing changes; without a window no panel is shown.
    image->importImage();
    platform::OpenPanel::shownSheet()->userCancels();
    EXPECT_FALSE(image->hasImageContent());
    // The document now reports no window for the sheet to hang on.
    doc.shown.reset();
    image->importImage();
    EXPECT_FALSE(platform::OpenPanel::shownSheet());
}

TEST_F(AnchoredImageFixture, APictureDroppedOnTheImageWellBecomesTheContent) {
    // The image well belongs to the settings view, so the view has to be built before the well can
    // be asked for.
    image->containingView();
    ASSERT_TRUE(image->imageWell());
    tag("Rotation", 2);
    auto shown = std::make_shared<KRShownImage>();
    shown->bitmap = bitmap(12, 30);
    // The size is half the pixel size, as for a picture of twice the usual resolution. The content
    // must take this size, not the 12 by 30 pixels.
    shown->size = {6, 15};
    image->imageWell()->setImage(shown);
    // Setting the well's image alone does not reach the command; the action does, as after a real
    // drop.
    ASSERT_TRUE(image->imageWell()->sendAction());
    EXPECT_EQ(image->asBitmap(), shown->bitmap);
    EXPECT_FALSE(image->asBitmapDataImage());  // no bytes are kept
    EXPECT_TRUE(same(image->graphicSizeFromFile(), _Point2D{6, 15}));
    EXPECT_EQ(image->tag("Rotation"), 1);
    // A well without a picture changes nothing.
    image->imageWell()->setImage(std::make_shared<KRShownImage>());
    image->imageWell()->sendAction();
    EXPECT_EQ(image->asBitmap(), shown->bitmap);
}

TEST_F(AnchoredImageFixture, TheContextMenuOffersThePositionAndItsAnchor) {
    image->setImageFromBitmap(bitmap(40, 30));
    // The case with the settings view stands last because the view, once built, stays with the
    // image and would change the menus of the cases before it.
    struct Case {
        int32_t position;
        bool settingsView;
        std::vector<std::string> items;
    } cases[] = {{1, false, {"Copy", "-", "Where", "Anchor"}},
                 {2, false, {"Copy", "-", "Where"}},
                 {3, false, {"Copy", "-", "Where"}},  // the band anchor has no menu of its own
                 {3, true, {"Copy", "-", "Where", "Anchor"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        if (c.settingsView) image->containingView();
        tag("Position", c.position);
        auto info = layoutInfo();
        KRClickRegions regions;
        // Drawing comes before the question of where the graphic lies, and it has to follow the
        // change of position so that the click is judged by the new place.
        image->drawingObjectForScale(info, 1, regions);
        const VQRect placed = image->positionOfGraphicFor(*info);
        platform::Menu menu;
        menu.addItem(platform::MenuItem::create("Copy"));
        ASSERT_TRUE(image->addToContextMenuIfPointMatches(menu, {placed.x + 5, placed.y + 5}));
        EXPECT_EQ(titles(menu), c.items);
        if (c.items.back() == "Anchor") {
            ASSERT_TRUE(menu.items().back()->submenu());
            EXPECT_GT(menu.items().back()->submenu()->numberOfItems(), 0);
        }
        // Outside the graphic nothing is added.
        platform::Menu outside;
        // A miss must return false and leave the menu empty, so that the click can go to something
        // else.
        EXPECT_FALSE(image->addToContextMenuIfPointMatches(outside, {placed.x - 5, placed.y - 5}));
        EXPECT_EQ(outside.numberOfItems(), 0);
    }
    // Choosing an entry of "Where" sets the position.
    platform::Menu menu;
    auto info = layoutInfo();
    KRClickRegions regions;
    image->drawingObjectForScale(info, 1, regions);
    const VQRect placed = image->positionOfGraphicFor(*info);
    ASSERT_TRUE(image->addToContextMenuIfPointMatches(menu, {placed.x + 5, placed.y + 5}));
    // This menu starts empty, so "Where" is its first item; in the cases above, a separator came
    // between it and "Copy".
    auto where = menu.itemAtIndex(0)->submenu();
    // The entry is found by its tag, not its title; the tag is also the value the position takes
    // when the entry is chosen.
    const int figure = where->indexOfItemWithTag(11);
    ASSERT_GE(figure, 0);
    where->itemAtIndex(figure)->choose();
    EXPECT_EQ(image->position(), 11);
}

// ---- clicks handed to a shown graph ----

struct ClickForwardingFixture : AnchoredImageFixture {
    // The shown graph lives in the same document as the graph that shows it. Two commands take
    // part: image, which displays the whole graph, and inner, the picture inside that graph which
    // a forwarded drag should move.
    std::shared_ptr<DataDocumentDrawingGraph> shownGraph = doc.addGraph();
    std::shared_ptr<KRAnchoredImageCommand> inner = KRAnchoredImageCommand::createNewFor(shownGraph.get());
    VQRect placed;

    ClickForwardingFixture() {
        // Posted events are held in static state that tests share, so each test starts by
        // resetting it.
        platform::EventTracking::resetForTesting();
        graph_test::readGraph(*shownGraph, {});
        shownGraph->setDrawingViewSize(500, 400);
        shownGraph->appendCommand(inner);
        inner->setImageFromBitmap(bitmap(40, 20));
        // Anchored at the lower left with no offset, the inner image lies at the corner of the
        // plot region, (50, 40), which the presses below count on.
        inner->menu("Inside Anchor").setTagRecordUndo(3, false);  // lower left
        inner->point("Inside Offset").setPointStringRecordUndo("0,0", false);
        image->setGraphAtConstruction(shownGraph.get());
        // At half size, a distance in the shown graph is twice the same distance in this graph's
        // drawing.
        number("Scale", "0.5");
        auto info = layoutInfo();
        KRClickRegions regions;
        image->drawingObjectForScale(info, 1, regions);
        placed = image->positionOfGraphicFor(*info);
        // The shown graph's last drawing, which its command judges presses by:
        // its image at (50, 40, 40, 20).
        inner->drawingObjectForScale(layoutInfo(), 1, regions);
    }
    // Forwarding needs both: the click action switched on and its "Redirect Click" option
    // selected.
    void redirect() {
        image->toggleClickAction();
        image->button("Redirect Click").setSelectionRecordUndo(true, false);
    }
    // Where a point of the shown graph lies in this graph's drawing.
    _Point2D outer(double x, double y) const { return {placed.x + x * 0.5, placed.y + y * 0.5}; }
};

// A window distance is divided by the view scale and then by the image scale 0.5. Moving by (10,
// 6) at view scale 1 gives (20, 12); moving by (20, 12) at view scale 2 gives (10, 6) and then
// again (20, 12).
TEST_F(ClickForwardingFixture, APressOnTheShownGraphDragsItsCommandAtItsOwnScale) {
    ASSERT_GT(placed.width, 0);
    redirect();
    struct Case {
        double viewScale;
        std::vector<std::pair<double, double>> windowMoves;  // from the press, window points
        const char* offset;
    } cases[] = {{1, {{1, 0}, {10, 6}}, "20,12"},  // the first move is within the click slack
                 {2, {{20, 12}}, "20,12"},          // a view at 200 %: window points are half drawing points
                 {1, {{1, 1}}, "0,0"}};             // a click: nothing moves
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewScale);
        // Each case starts from offset 0 and redraws the inner image, because presses are judged
        // by its last drawing and the case before may have moved it.
        inner->point("Inside Offset").setPointStringRecordUndo("0,0", false);
        KRClickRegions regions;
        inner->drawingObjectForScale(layoutInfo(), 1, regions);
        const _Point2D press = outer(60, 45);  // inside the shown graph's image at (50, 40, 40, 20)
        // The view's shift of (7, 3) is added after scaling. The same shift and scale go into the
        // data below, from which the command works its way back.
        const platform::GraphicsPoint window{press.x * c.viewScale + 7, press.y * c.viewScale + 3};
        for (auto [dx, dy] : c.windowMoves)
            platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged,
                                                                 {window.x + dx, window.y + dy}));
        // The events are posted before the press, because handling the press takes them from the
        // queue until the button is released. The release lies back at the press point, so the
        // final offset must come from the drags.
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, window));
        PL data = PL::dictionary({{"Scale", PL::real(c.viewScale)},
                                  {"Shift View By", PL::string("{7, 3}")},
                                  {"View Origin", PL::string("{0, 0}")}});
        ASSERT_TRUE(image->respondToMouseDownAt(press, data));
        // The reply is written into the dictionary the caller passed; this entry tells it that the
        // press has been dealt with completely.
        EXPECT_EQ(data.get("Handled click")->asString(), "YES");
        EXPECT_EQ(inner->point("Inside Offset").currentString(), c.offset);
    }
}

TEST_F(ClickForwardingFixture, WithoutTheClickActionThePressDragsTheImage) {
    EXPECT_TRUE(image->allowClickAction());  // a shown graph offers the action
    PL data = PL::dictionary();
    // The same point as in the forwarded press, but without redirect() the image takes the press
    // itself and asks for an ordinary drag of its middle.
    ASSERT_TRUE(image->respondToMouseDownAt(outer(60, 45), data));
    EXPECT_FALSE(data.contains("Handled click"));
    EXPECT_EQ(data.get("Drag")->asString(), "Middle");
    // The click options connect "Redirect Click" to the box with tag 100.
    image->loadViewForClickOptions();
    auto box = std::dynamic_pointer_cast<platform::Button>(image->clickOptionControl(100));
    ASSERT_TRUE(box);
    // Setting the state only changes the box; sending the action is what passes the choice on to
    // the command.
    box->setState(platform::Button::kOn);
    box->sendAction();
    EXPECT_TRUE(image->clickOptionIsActive());
    image->disconnectViewForClickOptions();
    EXPECT_FALSE(image->viewForPopOver());
    // With this graphic type the command no longer shows a graph, so there is nothing to hand a
    // click to.
    tag("Graphic Type", 1);
    EXPECT_FALSE(image->allowClickAction());
}

// ---- the settings view and the previews ----

TEST_F(AnchoredImageFixture, TheSettingsViewShowsTheSettingsAndTheCropEditor) {
    // Before the view is built no setting counts as shown, even though the settings exist.
    EXPECT_FALSE(image->settingShown("Inside Offset"));
    image->containingView();
    ASSERT_TRUE(image->panelExists());
    for (const char* key : {"Position", "Inside Anchor", "Inside Offset", "Left/Right Anchor", "Scale"})
        EXPECT_TRUE(image->settingShown(key)) << key;
    ASSERT_TRUE(image->cropEditor());
    // Rebuilds asked for while the loop is busy are folded into one.
    image->setImageFromBitmap(bitmap(50, 40));
    tag("Figure Scale", 2);
    // Both changes above ask for a rebuild, but the crop editor is only marked out of date; the
    // rebuild itself runs when the main loop is drained.
    EXPECT_TRUE(image->drawingViewUpdatePending());
    EXPECT_TRUE(image->cropEditor()->outOfDate);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(image->drawingViewUpdatePending());
    EXPECT_FALSE(image->cropEditor()->outOfDate);
    EXPECT_DOUBLE_EQ(image->cropEditor()->scale, 2);
    // After disconnecting, the panel is gone and settings count as hidden again, as before the
    // view was built.
    image->disconnectUI();
    EXPECT_FALSE(image->panelExists());
    EXPECT_FALSE(image->settingShown("Position"));
}

TEST_F(AnchoredImageFixture, PreviewsShowTheGraphicOrTheIcon) {
    // No content: the icon, at scale 1 in the middle of the view.
    auto icon = image->updateMBGraphicView(100, 60);
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->boundingRectangle().x + icon->boundingRectangle().width / 2, 50, 2);
    // Without content the computing preview is a group that exists but has no children; with a QR
    // code whose text is empty it is null instead.
    EXPECT_EQ(image->computeGraphicForView(100, 60)->count(), 0u);

    // An image 800 points high comes from a bitmap 400 pixels high; one 300 high and narrow is not reduced.
    struct Case {
        int w, h;
        int pixelsHigh;
    } cases[] = {{100, 800, 400}, {40, 300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        image->setImageFromBitmap(bitmap(c.w, c.h));
        auto preview = image->updateMBGraphicView(100, 60);
        ASSERT_TRUE(preview);
        // The preview nests its bitmap in groups, so it is searched for; the pixel height shows
        // whether the picture was reduced before drawing.
        const VQDrawingBitmap* leaf = findBitmap(*preview);
        ASSERT_TRUE(leaf && leaf->cgBitmap());
        EXPECT_EQ(leaf->cgBitmap()->pixelsHigh(), c.pixelsHigh);
        const VQRect r = preview->boundingRectangle();
        // The height limits both pictures: 100 by 800 becomes 7.5 by 60, and 40 by 300 becomes 8
        // by 60, far below the width of 100.
        EXPECT_NEAR(r.height, 60, 0.5);  // fitted into the view, proportions kept
        EXPECT_NEAR(r.width, 60.0 * c.w / c.h, 0.5);
        // The computing preview shows the graphic at its own size.
        EXPECT_NEAR(image->computeGraphicForView(100, 60)->boundingRectangle().height, c.h, 0.5);
    }

    // A QR code: a 32-point square with a 26-point code inside.
    tag("Graphic Type", 3);
    image->text("QR Text").setStringValueRecordUndo("https://example.org", false);
    auto code = image->computeGraphicForView(40, 40);
    ASSERT_TRUE(code);
    const VQRect square = code->boundingRectangle();
    EXPECT_NEAR(square.x, 2, 0.01);
    EXPECT_NEAR(square.width, 32, 0.01);
    image->text("QR Text").setStringValueRecordUndo("", false);
    // No text means no code to draw, so the computing preview is null while the other preview
    // falls back to the icon.
    EXPECT_FALSE(image->computeGraphicForView(40, 40));
    EXPECT_TRUE(image->updateMBGraphicView(40, 40));  // the icon
}

TEST_F(AnchoredImageFixture, TheCompressionFloaterShowsTheHighlightedEncoding) {
    image->setImageFromBitmap(bitmap(24, 16));
    // The floater is placed from this origin: its right edge meets x = 500, so with the picture's
    // width of 24 it begins at 476.
    image->setGearButtonScreenOrigin({500, 300});
    // A gear menu made before another one still opens its submenu.
    auto first = image->gearMenuFor();
    auto second = image->gearMenuFor();
    auto cloud = first->itemAtIndex(first->indexOfItemWithTitle("Cloud"));
    ASSERT_TRUE(cloud && cloud->submenu());
    auto submenu = cloud->submenu();
    // The submenu is opened before its entries are counted and highlighted, as a user would do it.
    submenu->open();
    ASSERT_EQ(submenu->numberOfItems(), 10);
    submenu->highlight(2);  // the first JPEG
    ASSERT_TRUE(image->compressionFloater());
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // the beginning of the title.
    EXPECT_EQ(image->compressionFloater()->title().rfind("jpeg (", 0), 0u) << image->compressionFloater()->title();
    const platform::GraphicsRect frame = image->compressionFloater()->frame();
    EXPECT_EQ(frame.x, 500 - 24);
    EXPECT_EQ(frame.y, 300);
    EXPECT_EQ(frame.width, 24);
    ASSERT_TRUE(image->compressionFloaterView()->graphic());
    // The heading carries no data: the floater closes.
    auto window = image->compressionFloater();
    submenu->highlight(0);
    EXPECT_FALSE(image->compressionFloater());
    EXPECT_TRUE(window->isClosed());
    // Closing the menu with an encoding highlighted closes its preview too.
    submenu->highlight(2);
    ASSERT_TRUE(image->compressionFloater());
    window = image->compressionFloater();
    submenu->close();
    EXPECT_FALSE(image->compressionFloater());
    EXPECT_TRUE(window->isClosed());
}

// ---- storage ----

TEST_F(AnchoredImageFixture, WithoutATemporaryAreaThePackageGetsTheContentDirectly) {
    const fs::path package = ambrel_test::freshDir("anchored-fallback") / "doc.ambrel";
    fs::create_directories(package);
    doc.path = package.string();
    image->setImageFromBitmap(bitmap(16, 12));
    // The temporary area is gone, so no stored file can be made.
    const fs::path area = VQContainerFileName::nameOfGlobalTemporaryDirectory();
    const fs::path aside = area.string() + "-aside";
    fs::rename(area, aside);
    // The "Wrapper" entry names the package folder that the save writes into.
    PL context = PL::dictionary({{"Wrapper", PL::string(package.string())}});
    PL list = image->propertyListForSave(PL(), &context, nullptr);
    // The area is moved back before the first ASSERT: a failure there leaves the test at once and
    // would take the temporary area from the tests that follow.
    fs::rename(aside, area);
    ASSERT_TRUE(list.get("Image") && list.get("Image")->get("File"));
    const std::string name = list.get("Image")->get("File")->asString();
    EXPECT_EQ(name, image->cacheFileUUID() + ".tiff");
    EXPECT_NE(tiffinfo(package / "Graphics" / name).find("Compression Scheme: LZW"), std::string::npos);
    // A second command reads the list back. The document's path points to the package, so the file
    // name in the list is looked up in its "Graphics" folder.
    auto read = make();
    read->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_TRUE(same(read->graphicSizeFromFile(), _Point2D{16, 12}));
}

TEST_F(AnchoredImageFixture, PastedFlavoursTravelWithEveryStoredForm) {
    auto png = platform::ImageIO::encodePNG(*bitmap(10, 6));
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    // Two flavours are declared, in an order that the copy at the end has to repeat.
    pasteboard->declareTypes({KRAnchoredImageCommand::kPNGPasteboardType, "public.png"});
    pasteboard->setDataForType(*png, KRAnchoredImageCommand::kPNGPasteboardType);
    pasteboard->setDataForType(*png, "public.png");
    image->setGraphicFromClipboardRecordUndo(false);
    ASSERT_TRUE(image->clipboardContentFile());
    const fs::path package = ambrel_test::freshDir("anchored-clipboard") / "doc.ambrel";
    fs::create_directories(package);
    doc.path = package.string();
    // The three ways to store the content: a list meant for a dictionary, a plain list in memory,
    // and a save into a package. The last goes through propertyListForSave, which takes the
    // context by pointer, so the loop uses references that can be changed.
    struct Form {
        const char* name;
        PL info;
        bool context;
    } forms[] = {{"dictionary", PL::dictionary({{"For a Dictionary", PL::boolean(true)}}), false},
                 {"in memory", PL(), false},
                 {"package", PL::dictionary({{"Wrapper", PL::string(package.string())}}), true}};
    for (Form& f : forms) {
        SCOPED_TRACE(f.name);
        PL list = f.context ? image->propertyListForSave(PL(), &f.info, nullptr) : image->propertyList(f.info);
        auto read = make();
        read->fillFromPropertyListDataFile(list, nullptr);
        ASSERT_TRUE(read->clipboardContentFile()) << platform::PropertyListCodec::toXML(*list.get("Image"));
        // Emptied before copying, so the flavours found afterwards can only come from the command
        // that was read back.
        pasteboard->clearContents();
        ASSERT_TRUE(read->copyImage());
        EXPECT_EQ(pasteboard->types(),
                  (std::vector<std::string>{KRAnchoredImageCommand::kPNGPasteboardType, "public.png"}));
        EXPECT_EQ(pasteboard->dataForType("public.png"), *png);
    }
    // In the package the flavours lie in a property list of their own, named after the content's
    // UUID.
    EXPECT_TRUE(fs::exists(package / "Graphics" / (image->cacheFileUUID() + ".plist")));
}

TEST_F(AnchoredImageFixture, APackageThatCannotLinkToTheWorkingCopyIsLinkedFromItselfNextTime) {
    image->setImageFromBitmap(bitmap(8, 8));
    // Each save gets a fresh context and its own package folder, so the calls differ only in where
    // the package lies and what the document's path is.
    auto save = [&](const fs::path& package) {
        fs::create_directories(package);
        PL context = PL::dictionary({{"Wrapper", PL::string(package.string())}});
        return image->propertyListForSave(PL(), &context, nullptr);
    };
    // Beside the working copy (same volume): a hard link, no bookmark needed.
    save(ambrel_test::freshDir("anchored-bookmark") / "near.ambrel");
    EXPECT_FALSE(image->hasStoredFileBookmark());

    // On another volume (a memory file system) the package gets a copy, kept by a bookmark.
    ASSERT_TRUE(fs::is_directory("/dev/shm")) << "the memory file system is missing";
    // The process number keeps test runs at the same time apart; a folder left by an earlier
    // process with the same number is removed first.
    const fs::path root = fs::path("/dev/shm") / ("ambrel-bookmark-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const PL list = save(root / "one.ambrel");
    const std::string name = list.get("Image")->get("File")->asString();
    EXPECT_TRUE(image->hasStoredFileBookmark());
    // Hard links cannot cross file systems, so the file in the package is a copy with a link count
    // of 1, and the bookmark records where it is.
    EXPECT_EQ(fs::hard_link_count(root / "one.ambrel" / "Graphics" / name), 1u);
    // The next save (the document now being that package) links from the package's own file.
    doc.path = (root / "one.ambrel").string();
    save(root / "two.ambrel");
    // Both packages lie on the memory file system, so the second can link to the first one's file:
    // one file under two names gives a count of 2.
    EXPECT_EQ(fs::hard_link_count(root / "two.ambrel" / "Graphics" / name), 2u);
    EXPECT_TRUE(image->hasStoredFileBookmark());

    // Read from such a package, the working copy is a copy, kept by a bookmark too.
    doc.path = (root / "two.ambrel").string();
    auto read = make();
    read->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_TRUE(read->hasImageContent());
    EXPECT_TRUE(read->hasStoredFileBookmark());
    // Reading keeps the UUID, which names the file inside the package, so a later save uses the
    // same name.
    EXPECT_EQ(read->cacheFileUUID(), image->cacheFileUUID());
    fs::remove_all(root);
}

TEST_F(AnchoredImageFixture, ARefusedChangeIsStillDraggedWhileTheSettingsViewShowsIt) {
    image->setImageFromBitmap(bitmap(40, 30));
    auto info = layoutInfo();
    KRClickRegions regions;
    image->drawingObjectForScale(info, 1, regions);
    const VQRect placed = image->positionOfGraphicFor(*info);
    const _Point2D inside{placed.x + 5, placed.y + 5};
    // Refusal is switched on after drawing, so the press below hits a graphic that has a known
    // place and fails only because the change is not allowed.
    doc.refuseChanges = true;
    PL refused = PL::dictionary();
    EXPECT_FALSE(image->respondToMouseDownAt(inside, refused));
    platform::Menu menu;
    EXPECT_FALSE(image->addToContextMenuIfPointMatches(menu, inside));
    // The settings view shows "Inside Anchor" and "Inside Offset": the drag is offered.
    image->containingView();
    PL taken = PL::dictionary();
    // The document still refuses; what changed is that the settings view now shows the settings
    // the drag would alter.
    EXPECT_TRUE(image->respondToMouseDownAt(inside, taken));
}

TEST_F(AnchoredImageFixture, ImageActionsAreNamedUndoStepsAndLeaveReadOnlyDocumentsAlone) {
    image->setImageFromBitmap(bitmap(40, 30));
    // The turns add up, so the order of the cases matters: 90° gives tag 2, a further 180° makes
    // 270° with tag 4, and a further 270° makes 540°, that is 180°, with tag 3.
    struct Case {
        const char* action;
        const char* undoName;
        int32_t rotation;
    } cases[] = {{"rotate90:", "Rotation by 90", 2}, {"rotate180:", "Rotation by 180", 4}, {"rotate270:", "Rotation by 270", 3}};
    platform::MenuItem sender("x", 0);
    for (const Case& c : cases) {
        image->performAction(c.action, sender);
        EXPECT_EQ(image->tag("Rotation"), c.rotation) << c.action;
        EXPECT_EQ(doc.undoManager()->undoActionName(), c.undoName);
    }
    // Clearing also resets the rotation to 1, as one undo step: the single undo below brings back
    // both the picture and rotation 3.
    image->performAction("clearImage:", sender);
    EXPECT_FALSE(image->hasImageContent());
    EXPECT_EQ(image->tag("Rotation"), 1);
    EXPECT_EQ(doc.undoManager()->undoActionName(), "Clear");
    doc.undoManager()->undo();
    EXPECT_TRUE(image->hasImageContent());
    EXPECT_EQ(image->tag("Rotation"), 3);
    // In a read-only document the action must do nothing, so the rotation stays at 3 from the
    // undo.
    doc.readOnly = true;
    image->performAction("rotate90:", sender);
    EXPECT_EQ(image->tag("Rotation"), 3);
}
