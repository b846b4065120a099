/*
 * Checks a panel that shows a file as an icon to drag out, from fitting and drawing the image to
 * what a drop target receives. The panel tests write a real file of 2500 bytes and reset the drag
 * session and pasteboard, which are shared by the whole process. Mouse events go to the panel and
 * reach the icon's view through it. A drag has to be scripted before the press, because the press
 * runs it to its end before sendEvent returns.
 */
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFilePanel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileController.h"
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "shared/Variables/0D/FileName/VQContainerFolder.h"
#include "tests/support/TestSupport.h"

namespace {

// A solid red image of the size.
std::shared_ptr<platform::BitmapImage> redImage(int w, int h) {
    auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
    context->setFillColor({1, 0, 0, 1});
    context->fillRect({0, 0, double(w), double(h)});
    return context->bitmapImage();
}

TEST(VQDraggableFileView, AWideImageIsFittedAndCentred) {
    VQDraggableFileView view;
    view.setFrame({0, 0, 100, 100});
    view.setImage(redImage(1000, 500));
    ASSERT_TRUE(view.imageToDraw());
    // The width sets the scale: 1000 to 100 is a tenth, so 500 becomes 50. The 50 left over in
    // height are split evenly, which puts the image at y = 25.
    EXPECT_EQ(view.imageToDraw()->pixelsWide(), 100);
    EXPECT_EQ(view.imageToDraw()->pixelsHigh(), 50);
    const platform::GraphicsRect r = view.imageRect();
    EXPECT_DOUBLE_EQ(r.x, 0);
    EXPECT_DOUBLE_EQ(r.y, 25);
    EXPECT_DOUBLE_EQ(r.width, 100);
    EXPECT_DOUBLE_EQ(r.height, 50);

    auto context = platform::GraphicsContext::createBitmap(100, 100, 100, 100);
    view.drawRect(*context, view.bounds());
    auto drawn = context->bitmapImage();
    uint8_t inside[4], above[4];
    // The image covers rows 25 to 75. Row 50 lies inside it and must be opaque red; row 10 lies
    // above it and must stay transparent, so the view paints no background of its own.
    drawn->rgbaAt(50, 50, inside);
    drawn->rgbaAt(50, 10, above);  // rows count from the top: in the empty band
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(above[3], 0);
}

struct PanelTest : ::testing::Test {
    // Declared before file, which is built from it: members are initialised in the order of
    // declaration.
    std::filesystem::path dir = ambrel_test::freshDir("draggable_file");
    std::filesystem::path file = dir / "My Graphs.zip";
    PanelTest() {
        // The stream is a temporary, closed at the end of this statement, so all 2500 bytes are on
        // disk before a panel asks for the size. The space in the file's name matters for the URL
        // check.
        std::ofstream(file, std::ios::binary) << std::string(2500, 'z');
        platform::DragSession::resetForTesting();
        platform::Pasteboard::resetForTesting();
    }
};

TEST_F(PanelTest, ThePanelShowsTheNameAndSizeAndKeepsTheFolder) {
    auto folder = VQContainerFolder::createWithFolderDeleteWhenReleased(dir.string(), false);
    std::weak_ptr<VQContainerFolder> watch = folder;
    auto panel = VQDraggableFilePanel::openWindowForFolder(folder, VQContainerFileName::createWithName(file.string()),
                                                           redImage(64, 64));
    // Gives up the test's own reference, so from here on only the panel side can keep the folder
    // alive.
    folder.reset();
    ASSERT_TRUE(panel && panel->controller());
    VQDraggableFileController& c = *panel->controller();
    // The panel was given the full path but shows only the last part of it.
    EXPECT_EQ(c.fileNameField()->stringValue(), "My Graphs.zip");
    EXPECT_EQ(c.sizeField()->stringValue(), VQNumberFormatter::sizeString(2500));
    EXPECT_FALSE(watch.expired());
    std::weak_ptr<VQDraggableFilePanel> gone = panel;
    // Do not use c after this line: it refers to the controller reached through the panel being
    // released.
    panel.reset();
    EXPECT_TRUE(gone.expired());  // the panel and its controller hold no cycle
    EXPECT_TRUE(watch.expired());
}

TEST_F(PanelTest, APressOnTheIconDragsTheFileOut) {
    // A panel also opens without a folder; dragging needs only the file name.
    auto panel = VQDraggableFilePanel::openWindowForFolder(nullptr, VQContainerFileName::createWithName(file.string()),
                                                           redImage(64, 64));
    // The drop target sees the file's names and URL while the drag lasts.
    struct Target : platform::View {
        std::vector<std::string> names;
        std::string url;
        unsigned draggingEntered(platform::DraggingInfo&) override { return platform::DragOperation::kCopy; }
        bool performDragOperation(platform::DraggingInfo& info) override {
            // The pasteboard has to be read during the drop, since it is emptied once the drag is
            // over. Missing or unreadable data leaves names empty, so the comparison below fails
            // instead of the test crashing.
            auto bytes = info.pasteboard->dataForType(VQDraggableFileView::kFileNamesType);
            auto list = bytes ? platform::PropertyListCodec::fromBinary(bytes->data(), bytes->size()) : std::nullopt;
            if (list && list->isArray())
                for (const auto& item : list->asArray()) names.push_back(item.asString());
            url = info.pasteboard->stringForType(VQDraggableFileView::kURLType).value_or("");
            return true;
        }
    } target;
    target.registerForDraggedTypes({VQDraggableFileView::kFileNamesType});
    // Scripts one move over target followed by a drop.
    platform::DragSession::scriptNextDrag({{&target, {5, 5}, 0}}, platform::DragEnding::Drop);
    VQDraggableFileController& c = *panel->controller();
    const platform::GraphicsRect icon = c.view()->frame();
    // Aims at the centre of the icon, taken from its frame, so the press does not depend on the
    // panel's layout.
    panel->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown,
                                            {icon.x + icon.width / 2, icon.y + icon.height / 2}));
    EXPECT_EQ(platform::DragSession::dragCount(), 1);
    EXPECT_EQ(target.names, (std::vector<std::string>{file.string()}));
    // The space is escaped as %20 in the URL, while the list of names above carries the plain
    // path.
    EXPECT_EQ(target.url, "file://" + dir.string() + "/My%20Graphs.zip");
    // Afterwards the drag pasteboard offers nothing.
    EXPECT_TRUE(platform::Pasteboard::dragPasteboard()->types().empty());
    // A press beside the icon drags nothing.
    panel->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {200, 10}));
    EXPECT_EQ(platform::DragSession::dragCount(), 1);
}

}  // namespace
