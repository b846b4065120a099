// The preview panel of the template menus: what a highlighted item shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/UI/MenuPreview.h"
#include "platform/UI/Presenter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

std::vector<uint8_t> png(int width, int height, Rgb colour) {
    auto image = platform::BitmapImage::createRGBA(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The offset counts from the start of row y, four bytes to a pixel: x = 3 begins at
            // byte 12. Alpha is fixed at 255, so no background shows through the colour.
            uint8_t* p = image->mutableRow(y) + 4 * x;
            p[0] = uint8_t(colour.r), p[1] = uint8_t(colour.g), p[2] = uint8_t(colour.b), p[3] = 255;
        }
    return *platform::ImageIO::encodePNG(*image);
}

// A single-file document holding the picture as its "QuickLook" block (none: no picture).
void singleFileTemplate(const fs::path& path, const std::optional<std::vector<uint8_t>>& picture) {
    // The assertion below returns from this helper only, so SetUp goes on with the next file after
    // a failure here.
    auto file = VQDataFile::openNewFileWithName(path.string());
    ASSERT_TRUE(file);
    const std::string plist = "<plist/>";
    // This block is written with or without a picture, so "Bare" differs from "Red" only in
    // lacking the "QuickLook" block.
    file->writeDataBlock(VQData(reinterpret_cast<const uint8_t*>(plist.data()), plist.size()), "plist");
    if (picture) file->writeDataBlock(VQData(picture->data(), picture->size()), "QuickLook");
    file->addIndexBlock();
    file->closeFile();
}

Rgb pixel(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, y, p);
    return {p[0], p[1], p[2]};
}

// The limit is strict and holds for each channel by itself: 248 against 255 differs by 7 and
// passes, 247 differs by 8 and fails. It leaves room for small changes from scaling and drawing.
bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8; }

class Watcher : public platform::Presenter {
public:
    void menuPreviewChanged(platform::MenuPreview& preview) override {
        // A closed panel is told apart first; "empty" therefore means a panel that is up without a
        // picture.
        heard.push_back(preview.isShown() ? (preview.picture() ? "picture" : "empty") : "closed");
    }
    std::vector<std::string> heard;
};

class TemplateMenuPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = ambrel_test::freshDir("template-menu-preview");
        fs::create_directories(root / "Templates/Folder");
        singleFileTemplate(root / "Templates/Red.ambrls", png(40, 30, {255, 0, 0}));
        singleFileTemplate(root / "Templates/Bare.ambrls", std::nullopt);
        singleFileTemplate(root / "Templates/Folder/Inner.ambrls", png(20, 20, {0, 160, 0}));
        // A package is a folder, so its picture is a plain file at this path instead of a block
        // inside the document.
        fs::create_directories(root / "Templates/Large.ambrl/QuickLook");
        const auto blue = png(640, 480, {0, 0, 255});
        std::ofstream(root / "Templates/Large.ambrl/QuickLook/Preview.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(blue.data()), std::streamsize(blue.size()));
        std::ofstream(root / "Templates/Notes.txt") << "n";
        controller.setBaseDirectory((root / "Templates").string());
        menu.setDelegate(&controller);
        // Opened after the files exist and the delegate is set, but before the watcher is
        // installed, so what it hears starts with the test's own highlights.
        menu.open();
        // The panel is one shared object; without the reset, a picture left by an earlier test
        // could still be up.
        platform::MenuPreview::resetForTesting();
        platform::Presenter::setCurrent(&watcher);
    }
    void TearDown() override {
        // The presenter is held by pointer, so it is unset before the fixture and its watcher are
        // destroyed.
        platform::Presenter::setCurrent(nullptr);
        platform::MenuPreview::resetForTesting();
    }
    void highlight(const std::string& title) {
        const int at = menu.indexOfItemWithTitle(title);
        // A negative index must not reach the menu: highlighting -1 means leaving it, which would
        // close the panel instead of failing.
        ASSERT_GE(at, 0) << title;
        menu.highlight(at);
    }
    const platform::MenuPreview& panel() const { return platform::MenuPreview::shared(); }

    fs::path root;
    // Declared before the menu, hence destroyed after it: the menu's delegate outlives the menu.
    MBScriptTemplateController controller;
    platform::Menu menu{"Templates"};
    Watcher watcher;
};

TEST_F(TemplateMenuPreviewTest, HighlightedTemplatesShowTheirOwnPictures) {
    const double w = platform::MenuPreview::kSize.width, h = platform::MenuPreview::kSize.height;
    // A small picture is not enlarged: centred on white.
    highlight("Red");
    ASSERT_TRUE(panel().isShown());
    EXPECT_EQ(panel().menu(), &menu);
    ASSERT_TRUE(panel().picture());
    const platform::BitmapImage& red = *panel().picture();
    ASSERT_EQ(red.pixelsWide(), int(w));
    ASSERT_EQ(red.pixelsHigh(), int(h));
    EXPECT_TRUE(near(pixel(red, int(w / 2), int(h / 2)), {255, 0, 0}));
    // The red picture is 40 wide, so it reaches 20 pixels left of the centre; 25 pixels left is
    // already white margin. An enlarged picture would be red here.
    EXPECT_TRUE(near(pixel(red, int(w / 2) - 25, int(h / 2)), {255, 255, 255}));
    EXPECT_TRUE(near(pixel(red, 2, 2), {255, 255, 255}));
    // A package's large picture is shrunk to the whole panel.
    highlight("Large");
    ASSERT_TRUE(panel().picture());
    // Two opposite corners and the centre are sampled: blue in both corners rules out a white
    // margin around the shrunk picture.
    for (auto [x, y] : {std::pair{2, 2}, {int(w) - 3, int(h) - 3}, {int(w / 2), int(h / 2)}})
        EXPECT_TRUE(near(pixel(*panel().picture(), x, y), {0, 0, 255})) << x << "," << y;
    // A template without a picture and a note empty the panel; it stays up.
    highlight("Bare");
    EXPECT_TRUE(panel().isShown());
    EXPECT_FALSE(panel().picture());
    // "Red" comes first so that there is a picture for the note to clear; a note highlighted with
    // no panel up opens none.
    highlight("Red");
    highlight("Notes");
    EXPECT_TRUE(panel().isShown());
    EXPECT_FALSE(panel().picture());
    // The highlight leaving the menu closes it.
    menu.highlight(-1);
    EXPECT_FALSE(panel().isShown());
    // One notice for each of the six highlights in order: Red, Large, Bare, Red, Notes, and -1.
    EXPECT_EQ(watcher.heard,
              (std::vector<std::string>{"picture", "picture", "empty", "picture", "empty", "closed"}));
}

TEST_F(TemplateMenuPreviewTest, OtherItemsOpenNoPanelAndClosingTheMenuDropsIt) {
    highlight("Notes");
    highlight("Folder");
    EXPECT_FALSE(panel().isShown());
    // Checking the notices as well rules out a panel that opened and closed again in between.
    EXPECT_TRUE(watcher.heard.empty());
    highlight("Red");
    EXPECT_TRUE(panel().isShown());
    menu.close();
    EXPECT_FALSE(panel().isShown());
    EXPECT_FALSE(panel().picture());
}

// A folder's submenu previews its own templates beside itself.
TEST_F(TemplateMenuPreviewTest, SubmenusPreviewBesideThemselves) {
    const auto folder = menu.itemAtIndex(menu.indexOfItemWithTitle("Folder"))->submenu();
    ASSERT_TRUE(folder);
    folder->open();
    folder->highlight(folder->indexOfItemWithTitle("Inner"));
    ASSERT_TRUE(panel().picture());
    // The panel names the menu it stands beside, here the submenu although the parent menu is
    // still open.
    EXPECT_EQ(panel().menu(), folder.get());
    const int w = int(platform::MenuPreview::kSize.width), h = int(platform::MenuPreview::kSize.height);
    EXPECT_TRUE(near(pixel(*panel().picture(), w / 2, h / 2), {0, 160, 0}));
    // The parent takes the panel over directly, with no closing of the submenu in between.
    highlight("Red");
    EXPECT_EQ(panel().menu(), &menu);
    EXPECT_TRUE(near(pixel(*panel().picture(), w / 2, h / 2), {255, 0, 0}));
}

TEST_F(TemplateMenuPreviewTest, BytesThatAreNoPictureDrawNothing) {
    // The three letters alone are not a PNG: a real file's signature starts with a byte before
    // them.
    EXPECT_FALSE(MBScriptTemplateController::drawPreview({'P', 'N', 'G'}));
    EXPECT_FALSE(MBScriptTemplateController::drawPreview({}));
    // The smallest real picture must draw; otherwise the two refusals above would also pass with a
    // function that refuses everything.
    ASSERT_TRUE(MBScriptTemplateController::drawPreview(png(1, 1, {0, 255, 0})));
}

}  // namespace
