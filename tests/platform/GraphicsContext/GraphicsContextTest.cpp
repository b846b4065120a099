/*
 * Draws small known shapes and checks chosen pixels or the bytes of finished PDF, PostScript and
 * SVG documents, then checks how fonts are found and measured. A typical drawing test makes its
 * own context, sets colour and state before it draws, takes a bitmap image of the result and reads
 * single pixels from it. Those reads count rows from the bottom, as drawing coordinates do, so a
 * shape and its checks can be compared directly. The font tests expect the Liberation fonts by
 * name and by their exact metrics, so they need those fonts installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

struct Pixel {
    int r, g, b, a;
};

// Image rows count from the top, so the row is turned over: in an image 10 pixels high, 1 from the
// bottom is row 8.
Pixel pixelAt(const platform::BitmapImage& image, int x, int yFromBottom) {
    uint8_t p[4];
    image.rgbaAt(x, image.pixelsHigh() - 1 - yFromBottom, p);
    return {p[0], p[1], p[2], p[3]};
}

// The same numbers serve as size in pixels and in points, so one point is one pixel and
// coordinates in the tests can be read as pixels.
std::unique_ptr<platform::GraphicsContext> bitmap(int w, int h) { return platform::GraphicsContext::createBitmap(w, h, w, h); }

} // namespace

TEST(GraphicsContext, YAxisPointsUpFromTheLowerLeftCorner) {
    auto c = bitmap(20, 10);
    c->setFillColor({1, 0, 0, 1});
    // Covers columns 0 to 4 and rows 0 to 2 from the bottom. With y pointing down it would cover
    // rows 7 to 9 instead, which the check at row 8 rules out.
    c->fillRect({0, 0, 5, 3});
    auto image = c->bitmapImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 1, 1).r, 255);
    EXPECT_EQ(pixelAt(*image, 1, 1).a, 255);
    EXPECT_EQ(pixelAt(*image, 1, 8).a, 0);
    EXPECT_EQ(pixelAt(*image, 10, 1).a, 0);
}

// The drawn pixels handed out as they lie (what the screen shows): the top
// row first, colours premultiplied by their alpha, alpha in the top byte;
// the RGBA bitmap of the same pixels undoes the premultiplication.
TEST(GraphicsContext, DrawnPixelsAreThePremultipliedWordsTopRowFirst) {
    auto c = bitmap(4, 2);
    c->setFillColor({1, 0, 0, 1});
    c->fillRect({0, 0, 2, 1});  // the lower row's left half
    c->setFillColor({0, 0, 1, 0.5});
    c->fillRect({2, 1, 2, 1});  // the upper row's right half
    const std::optional<platform::GraphicsContext::DrawnPixels> pixels = c->drawnPixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 4);
    EXPECT_EQ(pixels->height, 2);
    // Four pixels of four bytes are the least a row can take; rows may be padded, so the words
    // below are found by the stride and not by the width.
    ASSERT_GE(pixels->stride, 16);
    auto word = [&](int x, int row) {
        return reinterpret_cast<const uint32_t*>(pixels->data + row * pixels->stride)[x];
    };
    // Row 1 is the lower one here, the opposite of pixelAt's counting: opaque red has full alpha
    // and red bytes.
    EXPECT_EQ(word(0, 1), 0xFFFF0000u);
    EXPECT_EQ(word(0, 0), 0u);
    // Alpha 0.5 is stored as 0x80, and full blue multiplied by it is 0x80 too. Dividing the two
    // again gives the 255 that the RGBA bitmap holds.
    EXPECT_EQ(word(3, 0), 0x80000080u);
    EXPECT_EQ(pixelAt(*c->bitmapImage(), 3, 1).b, 255);
    EXPECT_FALSE(platform::GraphicsContext::createPDF(100, 100)->drawnPixels());
}

TEST(GraphicsContext, PixelDensityScalesPointsToPixels) {
    auto c = platform::GraphicsContext::createBitmap(40, 20, 20, 10);
    c->setFillColor({0, 0, 1, 1});
    // At two pixels a point this covers 20 by 10 pixels, so column 19 in row 9 is its upper right
    // corner and column 21 lies outside.
    c->fillRect({0, 0, 10, 5});
    auto image = c->bitmapImage();
    EXPECT_EQ(image->pixelsWide(), 40);
    EXPECT_EQ(image->pointWidth(), 20);
    EXPECT_EQ(pixelAt(*image, 19, 9).b, 255);
    EXPECT_EQ(pixelAt(*image, 21, 9).a, 0);
}

TEST(GraphicsContext, GlobalAlphaAndStateStack) {
    auto c = bitmap(10, 10);
    c->saveGState();
    c->setAlpha(0.5);
    c->setFillColor({0, 1, 0, 1});
    c->fillRect({0, 0, 5, 10});
    c->restoreGState();
    // The alpha was set after the save, so the restore must bring back the initial value.
    EXPECT_EQ(c->alpha(), 1.0);
    c->setFillColor({0, 0, 0, 1});
    c->fillRect({5, 0, 5, 10});
    auto image = c->bitmapImage();
    // Half of 255 is 127.5, so a neighbouring value is accepted for either way of rounding.
    EXPECT_NEAR(pixelAt(*image, 2, 5).a, 128, 1);
    EXPECT_EQ(pixelAt(*image, 7, 5).a, 255);
    // Restoring more often than saving changes nothing.
    c->restoreGState();
    EXPECT_TRUE(c->isValid());
}

TEST(GraphicsContext, ClipTransformAndCurrentMatrix) {
    auto c = bitmap(20, 20);
    c->translateCTM(10, 0);
    // The scale applies to coordinates before the earlier translation, so x becomes 10 + 2x and tx
    // stays 10. In the other order tx would be 20.
    c->scaleCTM(2, 2);
    auto m = c->currentCTM();
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.d, 2);
    EXPECT_EQ(m.tx, 10);
    EXPECT_EQ(m.ty, 0);
    c->beginPath();
    // Under the matrix this is pixels 10 to 13 across and 0 to 3 up. The fill below covers the
    // whole bitmap, so only the clip can keep the other pixels empty.
    c->addRect({0, 0, 2, 2});
    c->clip();
    c->setFillColor({1, 1, 1, 1});
    c->fillRect({-100, -100, 200, 200});
    auto image = c->bitmapImage();
    EXPECT_EQ(pixelAt(*image, 11, 1).a, 255);
    EXPECT_EQ(pixelAt(*image, 15, 5).a, 0);
    EXPECT_EQ(pixelAt(*image, 5, 1).a, 0);
}

TEST(GraphicsContext, BadArgumentsDoNotBreakTheContext) {
    // cairo keeps its first error and then ignores further drawing, so the single validity check
    // at the end covers all the bad calls before it.
    auto c = bitmap(10, 10);
    const double zeros[2] = {0, 0}, negative[2] = {3, -1};
    c->setLineDash(0, zeros, 2);
    // A pattern of nothing but zeros must leave the line solid.
    EXPECT_EQ(c->lineDashCount(), 0u);
    c->setLineDash(0, negative, 2);
    // Neither a matrix with NAN nor one that cannot be inverted may be taken over; the comparison
    // with a default matrix at the end would show it.
    c->concatCTM({NAN, 0, 0, 1, 0, 0});
    c->concatCTM({0, 0, 0, 0, 0, 0});
    c->setLineWidth(-5);
    c->drawImage(*platform::BitmapImage::createRGBA(2, 2), {0, 0, 0, 5});
    c->beginPath();
    c->moveTo(0, 0);
    c->lineTo(10, 10);
    // A plain stroke comes last, so that the dash and line width left by the bad calls are put to
    // use.
    c->strokePath();
    EXPECT_TRUE(c->isValid()) << c->statusText();
    EXPECT_EQ(c->currentCTM(), platform::GraphicsAffine{});
}

TEST(GraphicsContext, ImagesAreDrawnUprightIntoTheirRectangle) {
    auto image = platform::BitmapImage::createRGBA(1, 2);
    uint8_t* top = image->mutableRow(0);
    top[0] = 255;
    top[3] = 255;  // red on top
    uint8_t* bottom = image->mutableRow(1);
    bottom[2] = 255;
    bottom[3] = 255;  // blue below
    auto c = bitmap(10, 20);
    c->setInterpolationQuality(1);
    // Each of the two image rows is stretched to ten pixels, and the checks read the middle of
    // each half, away from the seam where smoothing could mix the colours.
    c->drawImage(*image, {0, 0, 10, 20});
    auto out = c->bitmapImage();
    EXPECT_EQ(pixelAt(*out, 5, 15).r, 255);
    EXPECT_EQ(pixelAt(*out, 5, 5).b, 255);
}

TEST(GraphicsContext, LayersAndTransparencyLayersComposite) {
    auto c = bitmap(20, 20);
    auto layer = c->createLayer(5, 5);
    ASSERT_TRUE(layer);
    layer->setFillColor({1, 0, 0, 1});
    layer->fillRect({0, 0, 5, 2});
    // The layer's red rows 0 and 1 land on rows 10 and 11, so row 13 shows a part of the layer
    // that was left empty.
    c->drawLayer(*layer, {10, 10, 5, 5});
    auto out = c->bitmapImage();
    EXPECT_EQ(pixelAt(*out, 12, 11).r, 255);
    EXPECT_EQ(pixelAt(*out, 12, 13).a, 0);

    auto d = bitmap(20, 20);
    d->setAlpha(0.5);
    d->setShadow({3, -3}, 0, platform::GraphicsColor{0, 0, 1, 1});
    // Alpha and shadow are held back for the layer as a whole. Inside it drawing starts opaque and
    // without shadow, else both would be applied to each rectangle and again to the result.
    d->beginTransparencyLayer();
    EXPECT_EQ(d->alpha(), 1.0);
    EXPECT_FALSE(d->hasShadow());
    d->setFillColor({1, 0, 0, 1});
    d->fillRect({2, 10, 4, 4});
    d->fillRect({4, 10, 4, 4});  // overlap: one alpha for the whole layer
    d->endTransparencyLayer();
    EXPECT_EQ(d->alpha(), 0.5);
    auto shadowed = d->bitmapImage();
    // The rectangles together cover columns 2 to 7 and rows 10 to 13, their shadow columns 5 to 10
    // and rows 7 to 10. At (6, 10) both lie over each other: 128 from the layer and half of the
    // shadow's 128 through it.
    EXPECT_NEAR(pixelAt(*shadowed, 6, 10).a, 128 + 64, 2);  // layer over its shadow
    EXPECT_NEAR(pixelAt(*shadowed, 3, 12).a, 128, 2);        // layer only
    // Colours are read back without their alpha, so the half transparent shadow still has full
    // blue.
    EXPECT_EQ(pixelAt(*shadowed, 9, 8).b, 255);               // shadow only, 3 right and 3 down
}

TEST(GraphicsContext, SnappedLayersLandOnWholePixelsOnlyWhenUnscaled) {
    // A 2 x 2 opaque layer at x 10.3 on a bitmap at two pixels a point.
    auto paint = [](double x, double size, bool snap) {
        auto c = platform::GraphicsContext::createBitmap(40, 40, 20, 20);
        auto layer = c->createLayer(2, 2);
        layer->setFillColor({1, 0, 0, 1});
        layer->fillRect({0, 0, 2, 2});
        c->drawLayer(*layer, {x, 5, size, size}, snap);
        return c->bitmapImage();
    };
    int partial = 0, full = 0;
    // Both counts start again with each image, so a check always speaks of the image counted last.
    auto count = [&](const platform::BitmapImage& image) {
        partial = full = 0;
        for (int y = 0; y < image.pixelsHigh(); ++y)
            for (int x = 0; x < image.pixelsWide(); ++x) {
                const int a = pixelAt(image, x, y).a;
                partial += a > 0 && a < 255;
                full += a == 255;
            }
    };
    count(*paint(10.3, 2, false));
    EXPECT_GT(partial, 0);  // resampled across pixel edges
    count(*paint(10.3, 2, true));
    EXPECT_EQ(partial, 0);
    // Two points at two pixels each make a square of four by four, all of it opaque once it lies
    // on whole pixels.
    EXPECT_EQ(full, 16);  // four by four pixels, moved by 0.2 pixel
    auto snapped = paint(10.3, 2, true);
    // 10.3 points are 20.6 pixels: the nearest whole pixel is 21.
    EXPECT_EQ(pixelAt(*snapped, 20, 10).a, 0);
    // The square covers columns 21 to 24 and, as y 5 is pixel 10, rows 10 to 13; the checks take
    // two opposite corners and the columns just outside.
    EXPECT_EQ(pixelAt(*snapped, 21, 10).a, 255);
    EXPECT_EQ(pixelAt(*snapped, 24, 13).a, 255);
    EXPECT_EQ(pixelAt(*snapped, 25, 10).a, 0);
    // The layer is two points wide and drawn three wide, so moving it to whole pixels could not
    // spare it the resampling, and snapping does not apply.
    count(*paint(10.3, 3, true));  // stretched: painted as asked
    EXPECT_GT(partial, 0);
}

TEST(GraphicsContext, DocumentsHaveTheirFormatsSignatures) {
    struct Case {
        std::unique_ptr<platform::GraphicsContext> context;
        std::string prefix;
    };
    Case cases[] = {{platform::GraphicsContext::createPDF(100, 50), "%PDF-"},
                    {platform::GraphicsContext::createPostScript(100, 50, false), "%!PS-Adobe"},
                    {platform::GraphicsContext::createPostScript(100, 50, true), "%!PS-Adobe-3.0 EPSF"},
                    {platform::GraphicsContext::createSVG(100, 50), "<?xml"}};
    for (auto& c : cases) {
        ASSERT_TRUE(c.context);
        c.context->setFillColor({0, 0, 0, 1});
        c.context->fillRect({10, 10, 20, 20});
        auto bytes = c.context->finishDocument();
        // Built from the byte range and not from a pointer, so a zero byte in a document does not
        // end the text.
        std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.substr(0, c.prefix.size()), c.prefix);
        // A document is handed out once; asking again gives nothing.
        EXPECT_TRUE(c.context->finishDocument().empty());
    }
    EXPECT_TRUE(platform::GraphicsContext::createPostScript(100, 50, true)->isPostScript());
    EXPECT_FALSE(platform::GraphicsContext::createPDF(100, 50)->isPostScript());
    // A page without width gives no context, so callers have to check the pointer.
    EXPECT_EQ(platform::GraphicsContext::createPDF(0, 50), nullptr);
}

TEST(GraphicsContext, AnEPSIsBoundedByItsPageNotByItsInk) {
    struct Case {
        double width, height;
        // Whether the rectangle from 10 to 30 is drawn. It lies within the page, so a box taken
        // from the ink would read 10 10 30 30 and fail.
        bool ink;
        std::string box, hiRes;
    } cases[] = {{100, 50, true, "0 0 100 50", "0 0 100 50"},
                 {100.5, 50.25, true, "0 0 101 51", "0 0 100.5 50.25"},
                 {30, 20, false, "0 0 30 20", "0 0 30 20"}};  // nothing drawn
    for (const auto& c : cases) {
        auto eps = platform::GraphicsContext::createPostScript(c.width, c.height, true);
        if (c.ink) eps->fillRect({10, 10, 20, 20});
        auto bytes = eps->finishDocument();
        const std::string text(bytes.begin(), bytes.end());
        // The line breaks on both sides make the whole line match, so a box that merely begins
        // with the same digits does not pass. Fractions are rounded up to hold the page: 100.5 by
        // 50.25 becomes 101 by 51.
        EXPECT_NE(text.find("\n%%BoundingBox: " + c.box + "\n"), std::string::npos) << text.substr(0, 500);
        EXPECT_NE(text.find("\n%%PageBoundingBox: " + c.box + "\n"), std::string::npos) << text.substr(0, 900);
        const auto hiRes = text.find("\n%%HiResBoundingBox:");
        // This line may be absent; when it is there, it must give the exact size with its
        // fractions.
        if (hiRes != std::string::npos) {
            // The search for the end starts one past the match, since the match itself begins with
            // a line break.
            EXPECT_EQ(text.substr(hiRes, text.find('\n', hiRes + 1) - hiRes), "\n%%HiResBoundingBox: " + c.hiRes);
        }
    }
    // A plain PostScript document keeps what cairo wrote.
    auto ps = platform::GraphicsContext::createPostScript(100, 50, false);
    ps->fillRect({10, 10, 20, 20});
    auto bytes = ps->finishDocument();
    // Here the box does follow the ink: 10 plus the rectangle's 20 gives 30.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("%%BoundingBox: 10 10 30 30"), std::string::npos);
}

TEST(GraphicsContext, CurrentContextPerThreadAndScope) {
    // The current context is state of the thread, so this holds only while no earlier test leaves
    // one set.
    EXPECT_EQ(platform::GraphicsContext::current(), nullptr);
    auto c = bitmap(2, 2);
    {
        // The scope makes the context current for as long as it lives and puts back the former
        // one, here none, when the block ends.
        platform::GraphicsContextScope scope(c.get());
        EXPECT_EQ(platform::GraphicsContext::current(), c.get());
    }
    EXPECT_EQ(platform::GraphicsContext::current(), nullptr);
}

TEST(GraphicsFont, NamesFamiliesAndPlatformAliases) {
    // A PostScript name picks one face, while a family name alone, as further down, gives its
    // regular face.
    auto byPostScript = platform::GraphicsFont::named("LiberationSans-Bold", 12);
    ASSERT_TRUE(byPostScript);
    EXPECT_TRUE(byPostScript->isBold());
    EXPECT_EQ(byPostScript->familyName(), "Liberation Sans");
    auto byFamily = platform::GraphicsFont::named("Liberation Serif", 10);
    ASSERT_TRUE(byFamily);
    EXPECT_EQ(byFamily->fontName(), "LiberationSerif");
    // An alias answers with the name of the font really used, so callers cannot count on reading
    // back the name they asked for.
    auto helvetica = platform::GraphicsFont::named("Helvetica", 12);
    ASSERT_TRUE(helvetica);
    EXPECT_EQ(helvetica->fontName(), "LiberationSans");
    EXPECT_EQ(platform::GraphicsFont::named("No Such Font", 12), nullptr);
    // A size of zero is refused even for a name that is known.
    EXPECT_EQ(platform::GraphicsFont::named("Helvetica", 0), nullptr);
    EXPECT_EQ(platform::GraphicsFont::userFont(9)->fontName(), "LiberationSans");
    // The result is a font of its own in the same family; here the flags ask for italic without
    // bold.
    auto italic = helvetica->convertTraits(false, true);
    ASSERT_TRUE(italic);
    EXPECT_EQ(italic->fontName(), "LiberationSans-Italic");
}

TEST(GraphicsFont, MetricsComeFromTheFontFile) {
    auto font = platform::GraphicsFont::named("LiberationSans", 20);
    ASSERT_TRUE(font);
    // Liberation Sans: 2048 units per em, ascender 1854, descender -434,
    // line gap 67, cap height 1409, x height 1082.
    EXPECT_NEAR(font->ascender(), 1854.0 / 2048 * 20, 1e-9);
    // The descender keeps its negative sign, unlike the descent of measured text, which is
    // positive.
    EXPECT_NEAR(font->descender(), -434.0 / 2048 * 20, 1e-9);
    EXPECT_NEAR(font->leading(), 67.0 / 2048 * 20, 1e-9);
    EXPECT_NEAR(font->capHeight(), 1409.0 / 2048 * 20, 1e-9);
    EXPECT_NEAR(font->xHeight(), 1082.0 / 2048 * 20, 1e-9);
    EXPECT_EQ(font->withSize(10)->pointSize(), 10);
}

TEST(GraphicsFont, TextMeasuresAndInksWhereItIsDrawn) {
    auto font = platform::GraphicsFont::named("LiberationSans", 12);
    ASSERT_TRUE(font);
    // Advances of H, e, l, l, o in units of 2048 per em.
    const double expected = (1479.0 + 1139 + 455 + 455 + 1139) / 2048 * 12;
    auto extent = platform::GraphicsContext::measureText("Hello", *font);
    EXPECT_NEAR(extent.width, expected, 0.01);
    EXPECT_GT(extent.ascent, 8);
    EXPECT_GT(extent.descent, 1);

    auto c = bitmap(60, 30);
    c->setFillColor({0, 0, 0, 1});
    // The point is the start of the baseline, so the letters stand on y = 10.
    c->showText("Hello", *font, {5, 10});
    auto image = c->bitmapImage();
    int inkAbove = 0, inkBelow = 0;
    for (int x = 0; x < 60; ++x) {
        for (int y = 10; y < 20; ++y) inkAbove += pixelAt(*image, x, y).a > 128;
        // Row 9, just under the baseline, is left out, because round letters reach slightly below
        // it.
        for (int y = 0; y < 9; ++y) inkBelow += pixelAt(*image, x, y).a > 128;
    }
    EXPECT_GT(inkAbove, 20);
    EXPECT_EQ(inkBelow, 0);  // "Hello" has no descenders
    c->showText("\xff\xfe", *font, {5, 10});  // not UTF-8: ignored
    EXPECT_TRUE(c->isValid());
}

// An image that cairo cannot hold (wider than 32767 pixels, or without the
// memory for it) is not left out silently: the context is no longer valid,
// says why, and a document made of it is not finished as if whole.
TEST(GraphicsContext, AnImageThatCannotBeDrawnMakesTheDrawingFail) {
    // One row keeps the image small in memory, so it is its width alone that cairo refuses.
    auto wide = platform::BitmapImage::createRGBA(40000, 1);
    ASSERT_TRUE(wide);
    auto c = bitmap(20, 20);
    c->drawImage(*wide, {0, 0, 20, 20});
    EXPECT_FALSE(c->isValid());
    EXPECT_NE(c->statusText().find("an image of 40000 × 1 pixels could not be drawn"), std::string::npos)
        << c->statusText();
    auto pdf = platform::GraphicsContext::createPDF(100, 50);
    pdf->drawImage(*platform::BitmapImage::createRGBA(2, 2), {0, 0, 10, 10});
    // An ordinary image passes first, which shows that the wide one makes the document fail and
    // not images as such.
    EXPECT_TRUE(pdf->isValid());
    pdf->drawImage(*wide, {0, 0, 100, 50});
    EXPECT_FALSE(pdf->isValid());
    // Losing the whole document, with the image already drawn in it, is intended: an empty result
    // cannot be mistaken for a complete one.
    EXPECT_TRUE(pdf->finishDocument().empty());
}

// Arcs whose radius on the device is beyond what cairo's coordinates hold
// (a damaged drawing's 1e154) are drawn at once, at the largest radius they
// hold, not divided into pieces without end; ordinary arcs are unchanged.
TEST(GraphicsContext, ArcsOfAnyRadiusAreDrawnAtOnce) {
    // The corner pixels' centres are about 13.4 from the middle of the bitmap: outside radius 8,
    // but well inside the two huge circles, which must therefore fill everything.
    for (double radius : {1e154, 1e9, 8.0}) {
        auto c = bitmap(20, 20);
        c->setFillColor({0, 0, 1, 1});
        c->beginPath();
        c->addArc(10, 10, radius, 0, 2 * 3.14159265358979323846, false);
        c->fillPath();
        // An error would stop cairo from drawing, so the pixels are looked at only if there was
        // none.
        ASSERT_TRUE(c->isValid()) << radius;
        auto out = c->bitmapImage();
        EXPECT_EQ(pixelAt(*out, 10, 10).b, 255) << radius;
        // The corners are inside every circle but the small one.
        EXPECT_EQ(pixelAt(*out, 0, 0).b, radius > 10 ? 255 : 0) << radius;
        EXPECT_EQ(pixelAt(*out, 19, 19).b, radius > 10 ? 255 : 0) << radius;
    }
}

// Two bitmaps count as the same pixels only when every pixel matches, up to
// the last of the last row, at the same size; documents have no pixels.
TEST(GraphicsContext, SamePixelsAsComparesEveryPixelOfBitmapsOfOneSize) {
    // Calls with the same size and flag draw the same pixels, so cases differ from the reference
    // only in what they name.
    const auto drawn = [](int w, int h, bool lastPixelRed) {
        auto c = GraphicsContext::createBitmap(w, h, w, h);
        c->setFillColor({0.2, 0.4, 0.6, 0.5});
        c->fillRect({0, 0, double(w), double(h)});
        if (lastPixelRed) {
            c->setFillColor({1, 0, 0, 1});
            c->fillRect({double(w - 1), 0, 1, 1});  // y upward: the bottom row's last pixel
        }
        return c;
    };
    auto a = drawn(37, 11, false);
    struct Case {
        const char* what;
        // Each case owns its context, which has to last until both comparisons below are done.
        std::unique_ptr<GraphicsContext> other;
        bool same;
    };
    Case cases[] = {
        {"drawn alike", drawn(37, 11, false), true},
        {"last pixel differs", drawn(37, 11, true), false},
        {"other width", drawn(36, 11, false), false},
        {"other height", drawn(37, 12, false), false},
        {"a document", GraphicsContext::createPDF(37, 11), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.other);
        EXPECT_EQ(a->samePixelsAs(*c.other), c.same);
        // Asked from both sides, because the answer must not depend on which context is the
        // smaller one or the document.
        EXPECT_EQ(c.other->samePixelsAs(*a), c.same);
    }
}
