// Copies of one picture: stamped on bitmaps, one form in a PDF, and the
// same pixels as the picture drawn at each place in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/GraphicsContext/GraphicsPDFStreams.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Threads/ParallelParts.h"
#include "tests/platform/GraphicsContext/BitmapPixelPairs.h"
#include "tests/platform/GraphicsContext/PDFObjects.h"
#include "tests/support/TestSupport.h"

using platform::GraphicsContext;
using platform::GraphicsPoint;

namespace {

constexpr double kSide = 9, kWide = 100, kHigh = 50;

// A white disc outlined in translucent blue with a red bar: fill, stroke and
// overlap, about the centre of its box.
void marker(GraphicsContext& c, const void*) {
    c.setFillColor({1, 1, 1, 1});
    c.beginPath();
    c.addArc(kSide / 2, kSide / 2, 3, 0, 2 * M_PI, false);
    c.fillPath();
    c.setStrokeColor({0, 0, 0.8, 0.7});
    c.setLineWidth(0.7);
    c.beginPath();
    c.addArc(kSide / 2, kSide / 2, 3, 0, 2 * M_PI, false);
    c.strokePath();
    c.setFillColor({0.9, 0.1, 0, 1});
    c.fillRect({kSide / 2 - 0.4, 1, 0.8, 4});
}

std::vector<GraphicsPoint> corners(int n) {
    std::vector<GraphicsPoint> at;
    for (int i = 0; i < n; ++i) at.push_back({-4 + std::fmod(i * 7.131, kWide), -3 + std::fmod(i * 3.877, kHigh)});
    return at;
}

// A clip of whole pixels (or not), an alpha for the copies, a pixel density.
struct Setting {
    double clipInset;
    double alpha;
    int scale;
};

void prepare(GraphicsContext& c, const Setting& s) {
    c.setFillColor({0.5, 0.8, 0.5, 1});
    c.fillRect({0, 0, kWide, kHigh});
    c.addRect({s.clipInset, s.clipInset, kWide - 2 * s.clipInset, kHigh - 2 * s.clipInset});
    c.clip();
    c.setAlpha(s.alpha);
}

std::unique_ptr<GraphicsContext> oneByOne(const std::vector<GraphicsPoint>& at, const Setting& s) {
    auto c = GraphicsContext::createBitmap(int(kWide) * s.scale, int(kHigh) * s.scale, kWide, kHigh);
    prepare(*c, s);
    for (const GraphicsPoint& p : at) {
        c->saveGState();
        c->translateCTM(p.x, p.y);
        c->beginTransparencyLayer();  // each copy composited whole, as a picture is
        marker(*c, nullptr);
        c->endTransparencyLayer();
        c->restoreGState();
    }
    return c;
}

// The largest difference of premultiplied channels, and how many pixels are
// off by more than 24; pixels on the edge of a clip that is not whole pixels
// left out (a picture goes through it once, its parts drawn one by one each).
std::pair<int, int> difference(const platform::BitmapImage& a, const platform::BitmapImage& b,
                               const Setting& s = {0, 1, 1}) {
    int largest = 0, over = 0, x = 0, y = 0;
    const double e = s.clipInset * s.scale, w = kWide * s.scale - e, h = kHigh * s.scale - e;
    bitmap_pixel_pairs::forEachPixel(a, b, [&](const uint8_t* p, const uint8_t* q) {
        const bool edge = s.clipInset != std::floor(s.clipInset) &&
                          (std::fabs(x - e) < 1.5 || std::fabs(x - w) < 1.5 || std::fabs(y - e) < 1.5 || std::fabs(y - h) < 1.5);
        if (++x == a.pixelsWide()) x = 0, ++y;
        if (edge) return;
        int most = std::abs(p[3] - q[3]);
        for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] * p[3] - q[k] * q[3]) / 255);
        largest = std::max(largest, most);
        over += most > 24;
    });
    return {largest, over};
}

}  // namespace

TEST(GraphicsCopies, StampedCopiesMatchThePictureDrawnAtEachPlace) {
    const auto at = corners(150);
    // Whole-pixel clip and alpha 1: the pixels are composited here; else through the library.
    for (const Setting& s : {Setting{0, 1, 1}, Setting{0, 1, 3}, Setting{2.3, 1, 2}, Setting{0, 0.6, 1}}) {
        const uint64_t before = GraphicsContext::copyPicturesDrawn();
        auto c = GraphicsContext::createBitmap(int(kWide) * s.scale, int(kHigh) * s.scale, kWide, kHigh);
        prepare(*c, s);
        c->drawCopies(kSide, kSide, marker, nullptr, at.data(), at.size());
        const uint64_t pictures = GraphicsContext::copyPicturesDrawn() - before;
        EXPECT_GT(pictures, 1u);
        EXPECT_LE(pictures, 256u);  // one per placement met, at most 16 × 16
        const auto [largest, over] = difference(*c->bitmapImage(), *oneByOne(at, s)->bitmapImage(), s);
        EXPECT_LE(largest, 40) << "clip " << s.clipInset << ", alpha " << s.alpha << ", scale " << s.scale;
        EXPECT_LE(over, 6) << "clip " << s.clipInset << ", alpha " << s.alpha << ", scale " << s.scale;
    }
}

// Many copies are composited in bands of rows on several threads: pixel for
// pixel what one pass in order gives, overlaps, the clip's edge and the
// rows where bands meet included.
TEST(GraphicsCopies, CopiesInBandsGiveTheOnePassPixels) {
    const auto at = corners(90'000);
    for (const Setting& s : {Setting{0, 1, 1}, Setting{3, 1, 2}}) {
        auto draw = [&](size_t copies) {
            auto c = GraphicsContext::createBitmap(int(kWide) * s.scale, int(kHigh) * s.scale, kWide, kHigh);
            prepare(*c, s);
            if (copies) c->drawCopies(kSide, kSide, marker, nullptr, at.data(), copies);
            return c;
        };
        auto banded = draw(at.size());
        std::unique_ptr<GraphicsContext> onePass;
        {
            platform::OnePartScope one;
            onePass = draw(at.size());
        }
        const auto a = banded->bitmapImage(), b = onePass->bitmapImage(), backdrop = draw(0)->bitmapImage();
        ASSERT_TRUE(a && b && backdrop);
        int differing = 0, inked = 0;
        auto same = [](const uint8_t* p, const uint8_t* q) { return std::equal(p, p + 4, q); };
        bitmap_pixel_pairs::forEachPixel(*a, *b, [&](const uint8_t* p, const uint8_t* q) { differing += !same(p, q); });
        bitmap_pixel_pairs::forEachPixel(*a, *backdrop, [&](const uint8_t* p, const uint8_t* q) { inked += !same(p, q); });
        EXPECT_EQ(differing, 0) << "scale " << s.scale;
        EXPECT_GT(inked, int(kWide * kHigh) * s.scale * s.scale / 2) << "scale " << s.scale;
    }
}

// The copies composited here (a clip of whole pixels) and by the library (a
// clip that is not) give the same bytes inside both clips: the same OVER,
// the same rounding, translucent outlines over translucent and opaque ink.
TEST(GraphicsCopies, CopiesCompositedHereGiveTheLibrarysBytes) {
    const auto at = corners(3'000);
    for (int scale : {1, 2}) {
        auto draw = [&](double inset) {
            auto c = GraphicsContext::createBitmap(int(kWide) * scale, int(kHigh) * scale, kWide, kHigh);
            prepare(*c, {inset, 1, scale});
            c->drawCopies(kSide, kSide, marker, nullptr, at.data(), at.size());
            return c->bitmapImage();
        };
        const auto here = draw(2), library = draw(1.5);
        ASSERT_TRUE(here && library);
        int differing = 0, compared = 0, x = 0, y = 0;
        const int W = int(kWide) * scale, H = int(kHigh) * scale, edge = 3 * scale;
        bitmap_pixel_pairs::forEachPixel(*here, *library, [&](const uint8_t* p, const uint8_t* q) {
            if (x >= edge && y >= edge && x < W - edge && y < H - edge) {
                ++compared;
                differing += !std::equal(p, p + 4, q);
            }
            if (++x == W) x = 0, ++y;
        });
        EXPECT_GT(compared, W * H / 2);
        EXPECT_EQ(differing, 0) << "scale " << scale;
    }
}

// A copy is placed to the nearest sixteenth of a pixel, halves away from
// zero, left of and above the target's first pixel as well as inside it:
// a corner on a half lands where a corner a little further from zero does,
// and not where one a little nearer zero does.
TEST(GraphicsCopies, ACopyOnAHalfSixteenthRoundsAwayFromZero) {
    // The corner whose picture's first pixel is px, py sixteenths of a pixel
    // into the target (y down, from its top; the box's top is its corner + kSide).
    auto cornerAt = [](double px, double py) { return GraphicsPoint{px / 16, kHigh - kSide - py / 16}; };
    auto drawn = [](GraphicsPoint at) {
        auto c = GraphicsContext::createBitmap(int(kWide), int(kHigh), kWide, kHigh);
        prepare(*c, {0, 1, 1});
        c->drawCopies(kSide, kSide, marker, nullptr, &at, 1);
        return c->bitmapImage();
    };
    auto same = [](const platform::BitmapImage& a, const platform::BitmapImage& b) {
        bool equal = true;
        bitmap_pixel_pairs::forEachPixel(a, b,
                                         [&](const uint8_t* p, const uint8_t* q) { equal &= std::equal(p, p + 4, q); });
        return equal;
    };
    constexpr double kNudge = 1.0 / 64;  // of a sixteenth
    struct Case {
        double px, py;  // one of them on a half
        bool halfInX;
    };
    for (const Case& k :
         {Case{160.5, 200, true}, Case{-40.5, 200, true}, Case{300, 335.5, false}, Case{300, -64.5, false}}) {
        const double half = k.halfInX ? k.px : k.py, away = std::copysign(kNudge, half);
        auto nudged = [&](double by) { return k.halfInX ? cornerAt(k.px + by, k.py) : cornerAt(k.px, k.py + by); };
        const auto exact = drawn(cornerAt(k.px, k.py)), further = drawn(nudged(away)), nearer = drawn(nudged(-away));
        ASSERT_TRUE(exact && further && nearer);
        EXPECT_TRUE(same(*exact, *further)) << "half at " << half;
        EXPECT_FALSE(same(*exact, *nearer)) << "half at " << half;
    }
}

TEST(GraphicsCopies, APDFHoldsThePictureOnceAndShowsEveryCopy) {
    const auto at = corners(400);
    // The clip hides the first copies: those before the first that shows are painted by the library.
    const Setting s{6, 1, 2};
    auto pdf = GraphicsContext::createPDF(kWide, kHigh);
    prepare(*pdf, s);
    pdf->drawCopies(kSide, kSide, marker, nullptr, at.data(), at.size());
    const std::vector<uint8_t> bytes = pdf->finishDocument();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(ambrel_test::occurrences(text, "/Subtype /Form"), 1u);
    EXPECT_LT(bytes.size(), 25 * at.size());

    // The same page with the picture drawn at each place in turn.
    auto each = GraphicsContext::createPDF(kWide, kHigh);
    prepare(*each, s);
    for (const GraphicsPoint& p : at) {
        each->saveGState();
        each->translateCTM(p.x, p.y);
        marker(*each, nullptr);
        each->restoreGState();
    }
    const std::vector<uint8_t> eachBytes = each->finishDocument();
    EXPECT_LT(bytes.size() * 3, eachBytes.size());
    auto shown = [&](const std::vector<uint8_t>& b) {
        auto document = platform::GraphicsPDFDocument::fromData(b);
        EXPECT_TRUE(document);
        auto page = GraphicsContext::createBitmap(int(kWide) * s.scale, int(kHigh) * s.scale, kWide, kHigh);
        if (document) page->drawPDFPage(*document, 0, {0, 0, kWide, kHigh});
        return page->bitmapImage();
    };
    const auto [largest, over] = difference(*shown(bytes), *shown(eachBytes));
    EXPECT_LE(largest, 40);
    EXPECT_LE(over, 10);
}

TEST(GraphicsCopies, OtherDocumentsDrawThePictureAtEachPlace) {
    const auto at = corners(3);
    auto svg = GraphicsContext::createSVG(kWide, kHigh);
    svg->drawCopies(kSide, kSide, marker, nullptr, at.data(), at.size());
    const std::vector<uint8_t> bytes = svg->finishDocument();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_GE(ambrel_test::occurrences(text, "<path"), 2 * at.size());  // the disc and its outline at least
}

// The pictures of a key are kept for the next copies of the same key: drawn
// again with the key, the copies take them (no picture drawn) and give the
// same bytes as without a key; another owner, other settings, another scale
// or an owner that has ended draw their own.
TEST(GraphicsCopies, AKeysPicturesAreKeptForItsNextCopies) {
    const auto at = corners(3'000);
    auto draw = [&](const GraphicsContext::CopiesKey* key, int scale, uint64_t& pictures) {
        auto c = GraphicsContext::createBitmap(int(kWide) * scale, int(kHigh) * scale, kWide, kHigh);
        prepare(*c, {0, 1, scale});
        const uint64_t before = GraphicsContext::copyPicturesDrawn();
        c->drawCopies(kSide, kSide, marker, nullptr, at.data(), at.size(), key);
        pictures = GraphicsContext::copyPicturesDrawn() - before;
        return c->bitmapImage();
    };
    auto same = [](const platform::BitmapImage& a, const platform::BitmapImage& b) {
        int differing = 0;
        bitmap_pixel_pairs::forEachPixel(a, b, [&](const uint8_t* p, const uint8_t* q) { differing += !std::equal(p, p + 4, q); });
        return differing == 0;
    };
    auto owner = std::make_shared<int>(1);
    const GraphicsContext::CopiesKey key{owner, {0.5, 1}};
    uint64_t pictures = 0;
    const auto plain = draw(nullptr, 1, pictures);
    ASSERT_GT(pictures, 1u);
    const uint64_t all = pictures;
    const auto first = draw(&key, 1, pictures);
    EXPECT_EQ(pictures, all);
    const auto again = draw(&key, 1, pictures);
    EXPECT_EQ(pictures, 0u);
    ASSERT_TRUE(plain && first && again);
    EXPECT_TRUE(same(*plain, *first));
    EXPECT_TRUE(same(*plain, *again));

    const GraphicsContext::CopiesKey otherSettings{owner, {0.5, 0}}, otherOwner{std::make_shared<int>(1), {0.5, 1}};
    for (const GraphicsContext::CopiesKey* k : {&otherSettings, &otherOwner}) {
        draw(k, 1, pictures);
        EXPECT_EQ(pictures, all);
    }
    draw(&key, 2, pictures);  // twice the pixels: pictures of their own
    EXPECT_GT(pictures, 1u);
    draw(&key, 1, pictures);
    EXPECT_EQ(pictures, 0u);

    // An owner that has ended names nothing, even where a new one takes its place in memory.
    const void* was = owner.get();
    owner.reset();
    auto next = std::make_shared<int>(1);
    const GraphicsContext::CopiesKey later{next, {0.5, 1}};
    draw(&later, 1, pictures);
    EXPECT_EQ(pictures, all) << (next.get() == was ? "at the same address" : "elsewhere");
}

// A page of many copies holds megabytes of placements: it is cut between
// copies into streams deflated at once, which a reader joins into the page
// written as one stream, with runs of text written before and after them.
TEST(GraphicsCopies, APageOfManyCopiesIsCutIntoStreamsThatJoinAsOne) {
    const auto at = corners(30'000);  // some 1.2 MB of placements
    const auto font = platform::GraphicsFont::named("Liberation Sans", 6);
    ASSERT_TRUE(font);
    // A run of labels long enough to be written by the program, not the library.
    const auto labels = [&](GraphicsContext& c, double y) {
        std::string text;
        std::vector<GraphicsContext::TextRunItem> items;
        for (int k = 0; k < 800; ++k) {
            const std::string one = "n" + std::to_string(10000 + k);
            items.push_back({text.size(), one.size(), {std::fmod(k * 3.1, kWide), y}});
            text += one;
        }
        c.setFillColor({0, 0, 0, 1});
        c.showTextRun(text, items, *font);
    };
    const auto page = [&] {
        auto pdf = GraphicsContext::createPDF(kWide, kHigh);
        prepare(*pdf, {0, 1, 1});
        labels(*pdf, 10);
        pdf->drawCopies(kSide, kSide, marker, nullptr, at.data(), at.size());
        labels(*pdf, 40);
        return pdf->finishDocument();
    };
    const std::vector<uint8_t> inPieces = page();
    platform::pdfstreams::setCutsLargePages(false);
    const std::vector<uint8_t> inOne = page();
    platform::pdfstreams::setCutsLargePages(true);
    const auto cutObjects = pdf_objects::objectsOf(inPieces), oneObjects = pdf_objects::objectsOf(inOne);
    const std::vector<int> cut = pdf_objects::pageContents(cutObjects), one = pdf_objects::pageContents(oneObjects);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(cut.size() > 1, platform::processorsAvailable() > 1) << cut.size() << " streams";
    const std::string whole = pdf_objects::streamData(oneObjects.at(one.front()), oneObjects);
    std::string joined;
    for (const int stream : cut) {
        const std::string piece = pdf_objects::streamData(cutObjects.at(stream), cutObjects);
        // Each piece ends between two operators, at the end of a line.
        EXPECT_TRUE(piece.ends_with('\n')) << "stream " << stream;
        joined += piece;
    }
    EXPECT_GT(whole.size(), size_t(1) << 20);
    EXPECT_TRUE(joined == whole) << joined.size() << " bytes against " << whole.size();
    const auto shown = [](const std::vector<uint8_t>& b) {
        auto document = platform::GraphicsPDFDocument::fromData(b);
        EXPECT_TRUE(document);
        auto bitmap = GraphicsContext::createBitmap(int(kWide), int(kHigh), kWide, kHigh);
        if (document) bitmap->drawPDFPage(*document, 0, {0, 0, kWide, kHigh});
        return bitmap->bitmapImage();
    };
    EXPECT_EQ(difference(*shown(inPieces), *shown(inOne)).first, 0) << "the same picture, pixel for pixel";
}
