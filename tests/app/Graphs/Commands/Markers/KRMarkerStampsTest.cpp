// Markers of one size are stamped: the same picture as the markers drawn
// one by one, for every type, and one definition in a PDF or an SVG.
#include <cmath>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace markers_test;

namespace {

constexpr double kWide = 120, kHigh = 60;
const VQRect kFrame{0, 0, kWide, kHigh};

// Points spread over the sheet at uneven sub-pixel places, some close
// enough for their markers to overlap (later ones over earlier ones).
std::vector<_Point2D> scattered(int n) {
    std::vector<_Point2D> at;
    for (int i = 0; i < n; ++i) at.push_back({8 + std::fmod(i * 13.37, kWide - 16), 8 + std::fmod(i * 7.91, kHigh - 16)});
    return at;
}

KRPointsMarkers::Group markersAt(const std::vector<_Point2D>& at, int64_t type, const KRPointsMarkers::Style& l,
                                 const KRPointsMarkers::Style& f) {
    return KRPointsMarkers::createPoints(points(at), type, 7, nullptr, 1, true, false, l, f, kFrame, 1, nullptr);
}

std::unique_ptr<platform::GraphicsContext> drawn(const std::vector<KRPointsMarkers::Group>& groups, int scale) {
    auto c = platform::GraphicsContext::createBitmap(int(kWide) * scale, int(kHigh) * scale, kWide, kHigh);
    auto sheet = VQDrawingGroup::create();
    sheet->setGroupFrame(kFrame);
    for (const auto& g : groups)
        if (g) sheet->addObject(g);
    sheet->drawIntoGraphicsContext(*c, 0, true);
    return c;
}

struct PixelDifference {
    int largest = 0;
    long over = 0;  // pixels off by more than the tolerance
};

PixelDifference compare(platform::GraphicsContext& a, platform::GraphicsContext& b, int tolerance) {
    auto x = a.bitmapImage(), y = b.bitmapImage();
    PixelDifference d;
    for (int r = 0; r < x->pixelsHigh(); ++r)
        for (int c = 0; c < x->pixelsWide(); ++c) {
            uint8_t p[4], q[4];
            x->rgbaAt(c, r, p);
            y->rgbaAt(c, r, q);
            // Premultiplied: the colour of a nearly transparent pixel is next to meaningless.
            int most = std::abs(p[3] - q[3]);
            for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] * p[3] - q[k] * q[3]) / 255);
            d.largest = std::max(d.largest, most);
            d.over += most > tolerance;
        }
    return d;
}

bool holdsStamps(const KRPointsMarkers::Group& g) {
    for (const auto& child : g->children())
        if (std::dynamic_pointer_cast<VQDrawingRepeated>(child)) return true;
    return false;
}

}  // namespace

TEST(KRMarkerStamps, EveryTypeStampsThePixelsOfItsMarkersDrawnOneByOne) {
    const auto at = scattered(60);
    const auto outline = line(0.8, VQColor::rgb(0.1, 0.2, 0.7));
    const auto inside = fill(VQColor::rgb(1, 0.7, 0.2));
    const auto translucent = line(1.2, VQColor::rgb(0.8, 0, 0.1, 0.5));
    for (int64_t type = 2; type <= KRPointsMarkers::kLastMarkerType; ++type) {
        // Bars: one path per chunk, never stamped.
        if (vqmarkers::outlineOf(type) == vqmarkers::Outline::Bar) continue;
        using Styles = std::pair<KRPointsMarkers::Style, KRPointsMarkers::Style>;
        for (const auto& [l, f] : {Styles{outline, inside}, Styles{outline, nullptr}, Styles{translucent, nullptr}}) {
            auto stamped = markersAt(at, type, l, f);
            ASSERT_TRUE(stamped) << type;
            // Translucent circles without a fill stay one outline path, which
            // is not their copies one over another.
            if (type == vqmarkers::kCircle && !f && l == translucent) continue;
            EXPECT_TRUE(holdsStamps(stamped)) << type;
            std::vector<KRPointsMarkers::Group> oneByOne;
            for (const _Point2D& p : at) oneByOne.push_back(markersAt({p}, type, l, f));
            for (int scale : {1, 3}) {
                auto a = drawn({stamped}, scale);
                auto b = drawn(oneByOne, scale);
                const PixelDifference d = compare(*a, *b, 24);
                EXPECT_LE(d.largest, 40) << "type " << type << (f ? " filled" : l == translucent ? " translucent" : " outlined") << " at scale " << scale;
                EXPECT_LE(d.over, 10) << "type " << type << (f ? " filled" : l == translucent ? " translucent" : " outlined") << " at scale " << scale;
            }
        }
    }
}

TEST(KRMarkerStamps, ADocumentHoldsTheMarkerOnce) {
    const auto at = scattered(500);
    auto g = markersAt(at, 2, line(0.5), fill(VQColor::rgb(1, 1, 1)));
    ASSERT_TRUE(g && holdsStamps(g));
    auto sheet = VQDrawingGroup::create();
    sheet->setGroupFrame(kFrame);
    sheet->addObject(g);

    const std::string svg = sheet->svgForm(kWide, kHigh);
    EXPECT_EQ(ambrel_test::occurrences(svg, "<circle"), 2u);  // the fill and the outline, once
    EXPECT_EQ(ambrel_test::occurrences(svg, "<use xlink:href=\"#stamp\""), at.size());
    // Each use puts the stamp's centre (its circle's, in the definition) on its point, y down.
    const size_t centre = svg.find("<circle cx=\"");
    const size_t use = svg.find("<use xlink:href=\"#stamp\" x=\"");
    ASSERT_NE(centre, std::string::npos);
    ASSERT_NE(use, std::string::npos);
    const double cx = std::stod(svg.substr(centre + 12)), cy = std::stod(svg.substr(svg.find("cy=\"", centre) + 4));
    const double ux = std::stod(svg.substr(use + 28)), uy = std::stod(svg.substr(svg.find(" y=\"", use + 28) + 4));
    EXPECT_NEAR(ux + cx, at[0].x, 1e-3);
    EXPECT_NEAR(uy + cy, kHigh - at[0].y, 1e-3);

    auto pdf = platform::GraphicsContext::createPDF(kWide, kHigh);
    sheet->drawIntoGraphicsContext(*pdf, 0, true);
    const std::vector<uint8_t> bytes = pdf->finishDocument();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(ambrel_test::occurrences(text, "/Subtype /Form"), 1u);
    EXPECT_LT(bytes.size(), 40 * at.size());
}

// Many points are looked at in chunks side by side: the stamp's copies are
// still the admitted points in their order, the points outside the frame
// and those that are not numbers left out wherever they fall in a chunk.
TEST(KRMarkerStamps, ManyPointsAreStampedInTheirOrder) {
    constexpr int kCount = 150'000;
    std::vector<_Point2D> at(kCount);
    for (int i = 0; i < kCount; ++i) {
        at[size_t(i)] = {std::fmod(i * 0.731, kWide), std::fmod(i * 0.377, kHigh)};
        if (i % 7 == 3) at[size_t(i)].x = kWide + 50;  // outside, even with the marker's reach
        if (i % 11 == 5) at[size_t(i)].y = std::nan("");
        if (i >= kCount - 40'000) at[size_t(i)].x = -100;  // the last chunk keeps nothing
    }
    std::vector<_Point2D> admitted;
    for (const _Point2D& p : at)
        if (std::isfinite(p.y) && p.x >= 0 && p.x <= kWide) admitted.push_back(p);
    for (int64_t type : {int64_t(vqmarkers::kCircle), int64_t(vqmarkers::kBox)}) {
        // For pixels: opaque circles of one size keep even those others cover.
        auto group = KRPointsMarkers::createPoints(points(at), type, 7, nullptr, 1, true, true, line(0.5),
                                                   fill(VQColor::rgb(1, 1, 1)), kFrame, 1, nullptr);
        ASSERT_TRUE(group) << type;
        std::shared_ptr<VQDrawingRepeated> stamps;
        for (const auto& child : group->children())
            if (auto s = std::dynamic_pointer_cast<VQDrawingRepeated>(child)) stamps = s;
        ASSERT_TRUE(stamps) << type;
        ASSERT_EQ(stamps->count(), long(admitted.size())) << type;
        const float* v = stamps->offsets()->floatArrayPointer()->Pointer();
        long wrong = 0;
        for (size_t k = 0; k < admitted.size(); ++k)
            wrong += v[2 * k] != float(admitted[k].x) || v[2 * k + 1] != float(admitted[k].y);
        EXPECT_EQ(wrong, 0) << type;
    }
}

// The next layout's circles share the marker of the last (built from styles
// that paint alike, though they are other objects), so a bitmap takes the
// pictures drawn for it: the same bytes with no picture drawn. A circle of
// another colour, width or size has a marker of its own.
TEST(KRMarkerStamps, TheNextLayoutsCirclesShareTheMarkerAndItsPictures) {
    auto stampsOf = [](const KRPointsMarkers::Group& g) {
        for (const auto& child : g->children())
            if (auto s = std::dynamic_pointer_cast<VQDrawingRepeated>(child)) return s;
        return std::shared_ptr<VQDrawingRepeated>();
    };
    const auto at = scattered(400);
    auto first = markersAt(at, vqmarkers::kCircle, line(0.8, VQColor::rgb(0.1, 0.2, 0.7)), nullptr);
    auto shifted = at;
    for (_Point2D& p : shifted) p.x += 0.37;
    auto next = markersAt(shifted, vqmarkers::kCircle, line(0.8, VQColor::rgb(0.1, 0.2, 0.7)), nullptr);
    ASSERT_TRUE(first && next && stampsOf(first) && stampsOf(next));
    EXPECT_EQ(stampsOf(first)->object(), stampsOf(next)->object());
    auto freshDrawing = drawn({next}, 2);  // the pictures for this scale: drawn now, or kept
    const uint64_t before = platform::GraphicsContext::copyPicturesDrawn();
    auto again = drawn({next}, 2);
    EXPECT_EQ(platform::GraphicsContext::copyPicturesDrawn(), before);
    const PixelDifference d = compare(*freshDrawing, *again, 0);
    EXPECT_EQ(d.largest, 0);

    struct Other {
        KRPointsMarkers::Style line;
        double size;
    };
    for (const Other& o : {Other{line(0.8, VQColor::rgb(0.1, 0.2, 0.8)), 7}, Other{line(0.9, VQColor::rgb(0.1, 0.2, 0.7)), 7},
                           Other{line(0.8, VQColor::rgb(0.1, 0.2, 0.7)), 8}}) {
        auto other = KRPointsMarkers::createPoints(points(at), vqmarkers::kCircle, o.size, nullptr, 1, true, false, o.line,
                                                   nullptr, kFrame, 1, nullptr);
        ASSERT_TRUE(other && stampsOf(other));
        EXPECT_NE(stampsOf(other)->object(), stampsOf(first)->object()) << o.size;
    }
}
