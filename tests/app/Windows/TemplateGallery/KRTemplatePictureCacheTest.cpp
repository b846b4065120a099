// The gallery cards' pictures kept at the display's scale: the same pixels
// as the template's graph drawn at once, made again when the model's
// picture changes, and on the screen a card's first drawing leaves the
// picture to the turn after it.
#include "app/Windows/TemplateGallery/KRTemplatePictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KRTemplateEntry.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "app/Windows/TemplateGallery/KRTemplateCardView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A PNG of the size in one colour.
fs::path picture(const fs::path& folder, const std::string& name, uint8_t red, uint8_t green) {
    auto image = platform::BitmapImage::createRGBA(120, 80);
    uint8_t* pixel = image->mutableBitmapData();
    for (int i = 0; i < 120 * 80; ++i, pixel += 4) {
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = 40;
        pixel[3] = 255;
    }
    const fs::path file = folder / name;
    const std::vector<uint8_t> bytes = *platform::ImageIO::encodePNG(*image);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

std::vector<uint8_t> pixels(platform::GraphicsContext& context) {
    auto image = context.bitmapImage();
    return {image->bitmapData(), image->bitmapData() + image->bytesPerPlane()};
}

// The colour at a point of a context (y up, points).
std::array<int, 3> colourAt(platform::GraphicsContext& context, double x, double y) {
    auto image = context.bitmapImage();
    const double scale = image->pixelsWide() / context.pointWidth();
    uint8_t p[4];
    image->rgbaAt(int(x * scale), int((context.pointHeight() - y) * scale), p);
    return {p[0], p[1], p[2]};
}

struct PictureCache : ::testing::Test {
    void SetUp() override {
        folder = ambrel_test::freshDir("template-picture-cache");
        gallery = KROpenTemplateController::create();
        red = KRTemplateEntry::initInstalled((folder / "a.ambrel").string(), "Red", "", picture(folder, "red.png", 220, 20).string());
        green = KRTemplateEntry::initInstalled((folder / "b.ambrel").string(), "Green", "", picture(folder, "green.png", 20, 200).string());
        model = KRTemplateView::create(*gallery);
        model->setEntry(red.get(), {});
    }
    void TearDown() override {
        if (model) model->setEntry(nullptr, {});
    }
    // The model's picture drawn at once into a bitmap of the scale.
    std::unique_ptr<platform::GraphicsContext> drawn(double scale) {
        auto context = platform::GraphicsContext::createBitmap(int(180 * scale), int(120 * scale), 180, 120);
        model->previewImage().drawRect(*context, {0, 0, 180, 120});
        return context;
    }
    fs::path folder;
    std::shared_ptr<KROpenTemplateController> gallery;
    std::unique_ptr<KRTemplateEntry> red, green;
    std::shared_ptr<KRTemplateView> model;
    KRTemplatePictureCache cache;
};

}  // namespace

TEST_F(PictureCache, KeptPicturesMatchTheGraphDrawnAtEachScale) {
    for (const double scale : {1.0, 2.0}) {
        platform::GraphicsContext* kept = cache.make(model, scale);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->bitmapImage()->pixelsWide(), int(180 * scale));
        // The template's picture is in it, framed on the white card face.
        const std::array<int, 3> middle = colourAt(*kept, 90, 60);
        EXPECT_GT(middle[0], 200) << scale;
        EXPECT_LT(middle[1], 60) << scale;
        EXPECT_EQ(pixels(*kept), pixels(*drawn(scale))) << scale;
        EXPECT_EQ(cache.picture(model, scale), kept);
        EXPECT_EQ(cache.picture(model, 3 - scale), nullptr) << "kept for another scale";
    }
}

TEST_F(PictureCache, AChangedPictureOrAGoneModelIsNotKept) {
    platform::GraphicsContext* kept = cache.make(model, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cache.picture(model, 1), kept);
    // Another record on the same card: its picture, not the one kept, not even meanwhile.
    model->setEntry(green.get(), {});
    EXPECT_EQ(cache.picture(model, 1), nullptr);
    EXPECT_EQ(cache.earlier(model, 1), nullptr);
    kept = cache.make(model, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_GT(colourAt(*kept, 90, 60)[1], 150);
    // The model says its picture changed (a thumbnail's next slide): the
    // record's earlier picture stands in until the new one is made.
    model->graphicChanged();
    EXPECT_EQ(cache.picture(model, 1), nullptr);
    EXPECT_EQ(cache.earlier(model, 1), kept);
    EXPECT_EQ(cache.earlier(model, 2), nullptr);
    ASSERT_NE(cache.make(model, 1), nullptr);
    EXPECT_EQ(cache.size(), 1u);
    // A model gone takes its picture with it, even if another is made at its address.
    model->setEntry(nullptr, {});
    model.reset();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.picture(nullptr, 1), nullptr);
    EXPECT_EQ(cache.make(nullptr, 1), nullptr);
}

// On the screen the card shows first without the picture, then, a turn of
// the run loop later, with the same pixels as the card drawn elsewhere.
TEST_F(PictureCache, ACardOnTheScreenDrawsItsPictureAfterItsFirstFrame) {
    KRTemplateCardView card(model);
    auto shown = [&](bool screen) {
        auto context = platform::GraphicsContext::createBitmap(int(card.width()), int(card.height()), card.width(),
                                                               card.height());
        context->setDrawingToScreen(screen);
        card.drawRect(*context, card.bounds());
        return context;
    };
    auto elsewhere = shown(false);
    const double pictureY = card.height() - 8 - 120 + 60;
    // The red picture's green is low; the card's face under it is not.
    ASSERT_LT(colourAt(*elsewhere, card.width() / 2, pictureY)[1], 60);
    auto first = shown(true);
    EXPECT_GT(colourAt(*first, card.width() / 2, pictureY)[1], 150) << "the graph was drawn in the first frame";
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return KRTemplatePictureCache::shared().picture(model, 1) != nullptr; }));
    EXPECT_EQ(pixels(*shown(true)), pixels(*elsewhere));
}
