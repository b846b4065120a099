// The bitmap drawn straight from data points must be the one the mapped
// copy gives, pixel for pixel, and so must its magnified redraw.
#include <cstring>
#include <limits>

#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

namespace {

// 60,000 points over about [-3, 125] × [-3, 145]: some left of the crop, some
// right of it, some above the window, some at or below 0 (which a
// logarithmic axis sends to −20), some not finite.
KRPointsMarkers::Points dataPoints() {
    const long n = 60'000;
    ArrayOf<_Point2D> a(n);
    for (long i = 0; i < n; ++i) {
        double x = (i % 331) * 0.387 - 3, y = (i / 331) * 0.8 - 3;
        if (i % 97 == 5) x = std::nan("");
        if (i % 89 == 7) y = INFINITY;
        if (i % 83 == 11) x = -INFINITY;
        a.Pointer()[i] = {x, y};
    }
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
}

struct Axes {
    const char* name;
    bool xLog, yLog;
    Box2D window;
};

std::shared_ptr<VQ1DAdezDrawingInfo> infoFor(const Axes& axes) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    if (axes.xLog) info->setXLogarithmicShiftScale(10, 30);
    else info->setXLinearShiftScale(4, 1.5);
    if (axes.yLog) info->setYLogarithmicShiftScale(-5, 25);
    else info->setYLinearShiftScale(2, 0.9);
    info->setBoundingBox(axes.window);
    return info;
}

// The grid reaches below −20 so that points sent there show.
const VQRect kDrawRect{-25.3, -24.6, 230.2, 190.7};

bool sameBitmaps(const KRPointsMarkers::Group& a, const KRPointsMarkers::Group& b) {
    auto x = bitmapOf(a), y = bitmapOf(b);
    if (!x || !y || x->pixelsWide() != y->pixelsWide() || x->pixelsHigh() != y->pixelsHigh() ||
        x->samplesPerPixel() != y->samplesPerPixel())
        return false;
    const size_t bytes = static_cast<size_t>(x->pixelsWide()) * x->samplesPerPixel();
    for (int j = 0; j < x->pixelsHigh(); ++j)
        if (std::memcmp(x->row(j), y->row(j), bytes) != 0) return false;
    return true;
}

int inkedPixels(const KRPointsMarkers::Group& g) {
    auto image = bitmapOf(g);
    int inked = 0;
    for (int j = 0; image && j < image->pixelsHigh(); ++j)
        for (int i = 0; i < image->pixelsWide(); ++i) inked += pixel(*image, i, j).back() != 0;
    return inked;
}

std::vector<uint8_t> rendered(const VQDrawingBasic::Ptr& node, int w, int h) {
    auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
    auto sheet = VQDrawingGroup::create();
    if (node) sheet->addObject(node);
    sheet->drawIntoGraphicsContext(*context, 0, true);
    auto image = context->bitmapImage();
    std::vector<uint8_t> out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint8_t p[4];
            image->rgbaAt(i, j, p);
            out.insert(out.end(), p, p + 4);
        }
    return out;
}

struct SmallMaximum : ::testing::Test {
    SmallMaximum() { KRPointsMarkers::setMaximumPointNumber(40'000); }
    ~SmallMaximum() override { KRPointsMarkers::resetMaximumPointNumber(); }
};

} // namespace

TEST_F(SmallMaximum, BitmapFromDataPointsEqualsTheMappedOne) {
    const auto data = dataPoints();
    const PointCollection2D& pc = data->pointCollection();
    const VQBoundingRange crop = VQBoundingRangeCreate(-1, 118);
    const Axes axes[] = {
        {"linear", false, false, Box2D{-2, 130, -2, 130, 0}},
        {"linear, window holds every finite point", false, false, Box2D{-10, 200, -10, 200, 0}},
        {"log x", true, false, Box2D{-2, 120, -2, 140, 0}},
        {"log both", true, true, Box2D{-1, 130, -1, 130, 0}},
    };
    const KRPointsMarkers::Style styles[] = {line(), line(1, VQColor::rgb(0.2, 0.5, 0.9)),
                                             line(1, VQColor::rgb(1, 0, 0, 0.3))};
    for (const Axes& a : axes) {
        const auto info = infoFor(a);
        auto mapped = KRPointsMarkers::mapPoints(data, crop, info.get());
        ASSERT_TRUE(mapped) << a.name;
        const KRPointsMarkersMapping mapping(pc, crop, info.get());
        EXPECT_EQ(mapping.countKept(pc), mapped->numberOfPoints()) << a.name;
        EXPECT_GE(mapped->numberOfPoints(), KRPointsMarkers::maximumPointNumber()) << a.name;
        EXPECT_LT(mapped->numberOfPoints(), pc.Length()) << a.name;
        for (const auto& style : styles) {
            auto before = KRPointsMarkers::createPoints(mapped, 6, 3, nullptr, 1, true, false, style, fill(),
                                                        kDrawRect, 1, nullptr);
            auto direct = KRPointsMarkers::createBitmapFromData(data, mapping, 6, 3, 1, true, style, fill(),
                                                                kDrawRect, nullptr);
            ASSERT_TRUE(bitmapOf(before)) << a.name;
            EXPECT_TRUE(sameBitmaps(before, direct)) << a.name << ", alpha " << style->color()->alpha();
            EXPECT_GT(inkedPixels(direct), 1000) << a.name;
        }
    }
}

TEST_F(SmallMaximum, MagnifiedRedrawEqualsTheMappedOne) {
    const auto data = dataPoints();
    const auto info = infoFor({"log x", true, false, Box2D{-2, 120, -2, 140, 0}});
    const VQBoundingRange crop = VQBoundingRangeCreate(-1, 118);
    const KRPointsMarkersMapping mapping(data->pointCollection(), crop, info.get());
    const auto style = line(0.5, VQColor::rgb(0.1, 0.3, 0.6));
    auto before = KRPointsMarkers::createPoints(KRPointsMarkers::mapPoints(data, crop, info.get()), 6, 3, nullptr, 1,
                                                true, false, style, fill(), kDrawRect, 1, nullptr);
    auto direct = KRPointsMarkers::createBitmapFromData(data, mapping, 6, 3, 1, true, style, fill(), kDrawRect,
                                                        nullptr);
    ASSERT_TRUE(before && direct && before->higherQualityCallback() && direct->higherQualityCallback());
    struct Zoom {
        double s;
        _Point2D p, q;
        VQRect R;
        bool bitmap;
    } zooms[] = {
        {6, {60, 40}, {0, 0}, VQRect{0, 0, 160, 120}, false},   // a few hundred markers, drawn as shapes
        {6, {-22, -10}, {0, 0}, VQRect{0, 0, 160, 120}, false}, // the points sent to −20 by the logarithm
        {1, {0, 0}, {30, 30}, VQRect{0, 0, 300, 260}, true},    // still enough points for a bitmap
    };
    for (const Zoom& z : zooms) {
        auto a = before->higherQualityCallback()->scaleBy(z.s, z.p, z.q, z.R);
        auto b = direct->higherQualityCallback()->scaleBy(z.s, z.p, z.q, z.R);
        EXPECT_EQ(bitmapOf(std::dynamic_pointer_cast<VQDrawingGroup>(b)) != nullptr, z.bitmap);
        const int w = static_cast<int>(z.R.width), h = static_cast<int>(z.R.height);
        const auto pa = rendered(a, w, h);
        EXPECT_EQ(pa, rendered(b, w, h)) << "zoom about " << z.p.x << ", " << z.p.y;
        int inked = 0;
        for (size_t i = 3; i < pa.size(); i += 4) inked += pa[i] != 0;
        EXPECT_GT(inked, 50) << "zoom about " << z.p.x << ", " << z.p.y;
    }
}

// Counted first, chunk by chunk, the kept points are written straight to
// their places: the same points with the same numbers (their rows, or the
// numbers they came with) as the mapping that closes the gaps after, in
// runs long enough for several chunks, the window, the crop and points
// that are not finite leaving some out.
TEST(KRPointsMarkersMapping, CountedPointsAreThoseTheGapsClosedGive) {
    const long n = 700'000;
    ArrayOf<_Point2D> a(n);
    MutableIntArray rows(n, 1, 1);
    for (long i = 0; i < n; ++i) {
        double x = (i % 331) * 0.387 - 3, y = (i / 331) * 0.07 - 3;
        if (i % 97 == 5) x = std::nan("");
        if (i % 89 == 7) y = INFINITY;
        a.Pointer()[i] = {x, y};
        rows.Pointer()[i] = int32_t(3 * i + 1);
    }
    const VQBoundingRange crop = VQBoundingRangeCreate(-1, 118);
    for (bool numbered : {false, true}) {
        const auto data = VQContainerPointCollection2D::createWithObject(numbered ? PointCollection2D(a, rows)
                                                                                   : PointCollection2D(a));
        const PointCollection2D& pc = data->pointCollection();
        for (const Axes& axes : {Axes{"linear", false, false, Box2D{-2, 130, -2, 130, 0}},
                                 Axes{"log x", true, false, Box2D{-2, 120, -2, 140, 0}}}) {
            const auto info = infoFor(axes);
            const KRPointsMarkersMapping mapping(pc, crop, info.get());
            const KRPointsMarkersMapping::Kept kept = mapping.countKeptInChunks(pc);
            const auto counted = KRPointsMarkers::mapPoints(data, mapping, &kept);
            const auto closed = KRPointsMarkers::mapPoints(data, mapping);
            ASSERT_TRUE(counted && closed) << axes.name;
            const PointCollection2D& p = counted->pointCollection();
            const PointCollection2D& q = closed->pointCollection();
            ASSERT_EQ(p.Length(), kept.total) << axes.name;
            ASSERT_EQ(p.Length(), q.Length()) << axes.name;
            EXPECT_LT(p.Length(), n) << axes.name;  // some left out: the counted way is taken
            EXPECT_EQ(std::memcmp(p.Points().Pointer(), q.Points().Pointer(), sizeof(_Point2D) * size_t(p.Length())), 0)
                << axes.name;
            ASSERT_TRUE(p.HasPointNumbers() && q.HasPointNumbers()) << axes.name;
            EXPECT_EQ(std::memcmp(p.StoredPointNumbers().Pointer(), q.StoredPointNumbers().Pointer(),
                                  sizeof(int32_t) * size_t(p.Length())),
                      0)
                << axes.name << (numbered ? ", numbered" : "");
        }
    }
}

// Points in order of x (a signal's time, repeated values, infinities at the
// ends, some y not numbers): the mapping looks only at the run whose x lies
// in the window, and both ways of mapping give exactly the points and
// numbers that every point mapped in turn gives, the window's edges falling
// on repeated values, between them, before the first or past the last. A
// point out of order (or an x that is not a number) makes the whole run
// looked at.
TEST(KRPointsMarkersMapping, PointsInOrderOfXAreLookedAtInTheWindowsRun) {
    const long n = 300'000;
    auto make = [&](long disorderAt, bool nanX, bool inPlace) {
        ArrayOf<_Point2D> a(n);
        for (long i = 0; i < n; ++i) a.Pointer()[i] = {std::floor(i / 3.0) / 1024, std::fmod(i * 0.37, 10)};  // x repeated, exact
        a.Pointer()[0].x = -INFINITY;
        a.Pointer()[n - 1].x = INFINITY;
        for (long i = 11; i < n; i += 1013) a.Pointer()[i].y = std::nan("");
        if (disorderAt >= 0) std::swap(a.Pointer()[disorderAt], a.Pointer()[disorderAt + 3]);
        if (nanX) a.Pointer()[n / 2].x = std::nan("");
        if (!inPlace) return VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
        // As a table's two columns read where they lie.
        auto x = std::make_shared<std::vector<double>>(size_t(n)), y = std::make_shared<std::vector<double>>(size_t(n));
        for (long i = 0; i < n; ++i) (*x)[size_t(i)] = a.Pointer()[i].x, (*y)[size_t(i)] = a.Pointer()[i].y;
        return VQContainerPointCollection2D::createWithObject(PointCollection2D(x->data(), y->data(), n, x, y));
    };
    struct Case {
        const char* name;
        long disorderAt;
        bool nanX, runOnly, inPlace;
    };
    struct Window {
        double x0, x1;
    };
    for (const Case& c : {Case{"in order", -1, false, true, false}, Case{"one pair out of order", 150'001, false, false, false},
                          Case{"an x not a number", -1, true, false, false}, Case{"in order, in place", -1, false, true, true},
                          Case{"one pair out of order, in place", 150'001, false, false, true}}) {
        const auto data = make(c.disorderAt, c.nanX, c.inPlace);
        const PointCollection2D& pc = data->pointCollection();
        ASSERT_EQ(pc.XInPlace() != nullptr, c.inPlace);
        std::vector<_Point2D> copy(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i) copy[size_t(i)] = c.inPlace ? _Point2D{pc.XInPlace()[i], pc.YInPlace()[i]} : pc.Points().Pointer()[i];
        const _Point2D* p = copy.data();
        for (const Window& w : {Window{10, 20}, Window{10.0005, 20.0005}, Window{-5, 3}, Window{95, 200},
                                Window{300, 400}, Window{-400, -300}}) {
            auto info = std::make_shared<VQ1DAdezDrawingInfo>();
            info->setXLinearShiftScale(-w.x0, 2);
            info->setYLinearShiftScale(0, 3);
            info->setBoundingBox(Box2D{w.x0, w.x1, 2, 8, 0});
            const KRPointsMarkersMapping mapping(pc, VQBoundingRangeCreate(-1000, 1000), info.get());
            std::vector<_Point2D> expected;
            std::vector<int32_t> rows;
            for (long i = 0; i < n; ++i) {
                _Point2D q;
                if (mapping.map(p[i], q)) expected.push_back(q), rows.push_back(int32_t(i));
            }
            const std::string what = std::string(c.name) + ", window " + std::to_string(w.x0);
            EXPECT_EQ(mapping.runEnd() - mapping.runBegin() < n, c.runOnly) << what;
            const KRPointsMarkersMapping::Kept kept = mapping.countKeptInChunks(pc);
            EXPECT_EQ(kept.total, long(expected.size())) << what;
            for (const auto& mapped : {KRPointsMarkers::mapPoints(data, mapping, &kept), KRPointsMarkers::mapPoints(data, mapping)}) {
                if (expected.empty()) {
                    EXPECT_FALSE(mapped) << what;
                    continue;
                }
                ASSERT_TRUE(mapped) << what;
                const PointCollection2D& m = mapped->pointCollection();
                ASSERT_EQ(m.Length(), long(expected.size())) << what;
                EXPECT_EQ(std::memcmp(m.Points().Pointer(), expected.data(), sizeof(_Point2D) * expected.size()), 0) << what;
                ASSERT_TRUE(m.HasPointNumbers()) << what;
                EXPECT_EQ(std::memcmp(m.StoredPointNumbers().Pointer(), rows.data(), sizeof(int32_t) * rows.size()), 0)
                    << what;
            }
        }
    }
}

// The mapping a loop over millions of points takes (WithMap) gives what
// map gives, bit for bit, point by point: with both axes linear and every
// point in the window (its own loop), with a window to test, and with a
// logarithmic axis; for points not numbers, infinite or so large that
// the map overflows.
TEST(KRPointsMarkersMapping, TheMapForManyPointsIsMapItself) {
    const double big = std::numeric_limits<double>::max();
    ArrayOf<_Point2D> a(8);
    const _Point2D points[] = {{1, 2}, {0.5, 97}, {std::nan(""), 3}, {4, INFINITY}, {-INFINITY, 5},
                               {big, 1}, {3, -big}, {-0.0, 0.0}};
    for (int i = 0; i < 8; ++i) a.Pointer()[i] = points[i];
    const PointCollection2D pc(a);
    const Axes axes[] = {
        {"linear, every point in the window", false, false, Box2D{-INFINITY, INFINITY, -INFINITY, INFINITY, 0}},
        {"linear, a window to test", false, false, Box2D{0, 10, 0, 50, 0}},
        {"log x", true, false, Box2D{-INFINITY, INFINITY, -INFINITY, INFINITY, 0}},
    };
    for (const Axes& ax : axes) {
        const auto info = infoFor(ax);
        info->setXLinearShiftScale(ax.xLog ? 0 : 1e300, ax.xLog ? 1 : 10);
        if (ax.xLog) info->setXLogarithmicShiftScale(10, 30);
        const KRPointsMarkersMapping mapping(pc, VQBoundingRangeCreate(-INFINITY, INFINITY), info.get());
        mapping.WithMap([&](auto mapOne) {
            for (const _Point2D& p : points) {
                _Point2D one{-7, -7}, each{-7, -7};
                const bool kept = mapOne(p, one), alone = mapping.map(p, each);
                EXPECT_EQ(kept, alone) << ax.name << " at " << p.x << ", " << p.y;
                if (kept && alone) EXPECT_EQ(std::memcmp(&one, &each, sizeof one), 0) << ax.name << " at " << p.x;
            }
            return 0;
        });
    }
}
