// Every kind of fill drawn through the graphics context and compared with a
// reference picture that was checked by eye once: hatch patterns in several
// directions and densities, gradients of two and three colours along both
// directions, the noise texture, and a picture at each of its six positions,
// cropped to its area. Set AMBREL_WRITE_FILL_REFERENCES=1 to write the
// picture again after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr double kTileWidth = 80, kTileHeight = 50, kGap = 10;
constexpr int kColumns = 4, kRows = 4;
constexpr double kSheetWidth = kColumns * (kTileWidth + kGap) + kGap, kSheetHeight = kRows * (kTileHeight + kGap) + kGap;

// The area of tile k, counted from the top left.
VQRect tile(int k) {
    const int column = k % kColumns, row = k / kColumns;
    return VQRect{kGap + column * (kTileWidth + kGap), kSheetHeight - (row + 1) * (kTileHeight + kGap), kTileWidth,
                  kTileHeight};
}

// A 40 x 20 picture: a green frame with an orange disc touching its left side,
// so that the positions and scalings can be told apart.
VQDrawingGroup::Ptr picture() {
    auto frame = VQDrawingPathRectangle::createWithRect(VQRect{1, 1, 38, 18});
    frame->setCurveStyle(VQDrawingStyleCurve::color(VQColor::rgb(0, 0.5, 0.1), true));
    auto disc = VQDrawingPathEllipse::createWithCenter(_Point2D{9, 10}, 7, 7, 0);
    disc->setCurveStyle(VQDrawingStyleCurve::color(VQColor::rgb(1, 0.55, 0), true));
    auto group = VQDrawingGroup::createWithDrawingObject(frame);
    group->addObject(disc);
    return group;
}

struct FillRender : style_test::StyleFixture {
    std::vector<std::shared_ptr<KRFillStyleInputController>> fills;

    KRFillStyleInputController& fill(int32_t tag) {
        auto f = std::make_shared<KRFillStyleInputController>(tag, VQColor::rgb(0.2, 0.4, 0.6));
        f->setMenuDescription(std::make_shared<std::vector<KRMenuEntry>>(std::vector<KRMenuEntry>{
            {"Nothing", 1}, {"Color", 2}, {"Pattern", 3}, {"Graphic", 4}, {"Gradient", 5}, {"Noise", 6}}));
        fills.push_back(inPlot(f, "Fill " + std::to_string(fills.size())));
        return *f;
    }
    void pattern(KRFillStyleInputController& f, int32_t tag) {
        f.pattern().establishDependencyConnections();
        f.pattern().patternType().setTagRecordUndo(tag, false);
        f.pattern().foreground().setColorRecordUndo(VQColor::rgb(0.1, 0.1, 0.5), false);
        f.pattern().background().setColorRecordUndo(VQColor::rgb(1, 1, 0.85), false);
    }
    void gradient(KRFillStyleInputController& f, bool three) {
        KRColorGradientSelectorController& g = f.fillGradient();
        if (three) {
            g.gradientType().setTagRecordUndo(KRColorGradientSelectorController::kThreeColors, false);
            g.firstOfThreeColor().setColorRecordUndo(VQColor::rgb(0.9, 0, 0), false);
            g.secondOfThreeColor().setColorRecordUndo(VQColor::rgb(1, 1, 1), false);
            g.thirdOfThreeColor().setColorRecordUndo(VQColor::rgb(0, 0, 0.8), false);
            g.locationOfMiddleColor().setNumberRecordUndo(0.25, false);
        } else {
            g.gradientType().setTagRecordUndo(KRColorGradientSelectorController::kTwoColors, false);
            g.firstColor().setColorRecordUndo(VQColor::rgb(1, 0.9, 0.2), false);
            g.secondColor().setColorRecordUndo(VQColor::rgb(0.2, 0.1, 0.6), false);
        }
    }

    // Tiles: solid, three patterns, gradients up and across, three colours
    // across and up, noise, then the picture at positions 1 to 6.
    VQDrawingGroup::Ptr sheet() {
        auto out = VQDrawingGroup::create();
        out->setGroupFrame(VQRect{0, 0, kSheetWidth, kSheetHeight});
        const VQRect everything = out->groupFrame();
        int k = 0;
        auto place = [&](KRFillStyleInputController& f) {
            const VQRect R = tile(k++);
            VQDrawingBasic::Ptr drawn = f.graphicForRectangle(R, everything, false, true, false);
            EXPECT_TRUE(drawn) << "tile " << k - 1;
            if (drawn) out->addObject(drawn);
        };
        place(fill(KRFillStyleInputController::kSolid));
        for (int32_t tag : {1, 14, 26}) {
            KRFillStyleInputController& f = fill(KRFillStyleInputController::kPattern);
            pattern(f, tag);
            place(f);
        }
        for (int32_t tag : {KRFillStyleInputController::kGradientUp, KRFillStyleInputController::kGradientAcross}) {
            KRFillStyleInputController& f = fill(tag);
            gradient(f, false);
            place(f);
        }
        for (int32_t tag : {KRFillStyleInputController::kGradientAcross, KRFillStyleInputController::kGradientUp}) {
            KRFillStyleInputController& f = fill(tag);
            gradient(f, true);
            place(f);
        }
        place(fill(KRFillStyleInputController::kNoise));
        k = 2 * kColumns + 2;  // the pictures start on a row of their own after the noise
        for (int32_t position = 1; position <= 6; ++position) {
            KRFillStyleInputController& f = fill(KRFillStyleInputController::kGraphic);
            EXPECT_TRUE(f.imageSelector()->setImage(KRImageInputController::drawingFileForm(*picture(), _Point2D{40, 20})));
            f.imagePosition()->setTagRecordUndo(position, false);
            place(f);
        }
        return out;
    }
};

std::shared_ptr<platform::BitmapImage> render(const VQDrawingGroup& sheet, int scale) {
    const VQRect f = sheet.groupFrame();
    auto context = platform::GraphicsContext::createBitmap(int(f.width) * scale, int(f.height) * scale, f.width, f.height);
    sheet.drawIntoGraphicsContext(*context, 0, true);
    return context->bitmapImage();
}

// Pixels differing by more than a shade in any channel.
int differingPixels(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    int differing = 0;
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            a.rgbaAt(x, y, p);
            b.rgbaAt(x, y, q);
            for (int c = 0; c < 4; ++c)
                if (std::abs(p[c] - q[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    return differing;
}

}  // namespace

TEST_F(FillRender, EveryKindOfFillMatchesItsReference) {
    auto image = render(*sheet(), 2);
    ASSERT_TRUE(image);
    auto png = platform::ImageIO::encodePNG(*image);
    ASSERT_TRUE(png);
    const auto path = ambrel_test::dataDir() / "app" / "fills" / "fill-kinds.png";
    if (std::getenv("AMBREL_WRITE_FILL_REFERENCES")) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    auto reference = platform::ImageIO::decodeFile(path);
    ASSERT_TRUE(reference) << path << " is missing";
    ASSERT_EQ(reference->pixelsWide(), image->pixelsWide());
    ASSERT_EQ(reference->pixelsHigh(), image->pixelsHigh());
    // Anti-aliasing may differ by a shade between library versions; shapes may not.
    const int differing = differingPixels(*image, *reference);
    EXPECT_LE(differing, image->pixelsWide() * image->pixelsHigh() / 500);
    if (differing > image->pixelsWide() * image->pixelsHigh() / 500) {
        auto out = ambrel_test::freshDir("fills") / "fill-kinds.png";
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        ADD_FAILURE() << "current picture: " << out;
    }
    for (auto& f : fills) f->setDocument(nullptr);
}
