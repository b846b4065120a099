// The polar mapping against numpy's trigonometry, and the test that lets a
// command reuse its last drawing.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
// Builds a mapping in which the radius is r * sR + hR, with ln r for r when not linear, and the
// angle is theta * sT + hT. The defaults let a test change one value and keep the rest; the
// default centre (150, 100) is the middle of the graph region.
VQPolarDrawingInfo::Ptr make(double x = 150, double y = 100, double sR = 20, double hR = 5, double sT = M_PI / 180,
                             double hT = 0.3, bool linear = true) {
    auto info = VQPolarDrawingInfo::createWithX(x, y, sR, hR, sT, hT, linear);
    info->setGraphRegion(VQRect{50, 0, 200, 200});
    info->setDrawRegion(VQRect{0, 0, 300, 200});
    info->setPrepareForScale(2);
    return info;
}
}  // namespace

// Has Python work out the same formula independently and compares point by point, once for a
// linear and once for a logarithmic r.
TEST(VQPolarDrawingInfo, MapsLikeNumpy) {
    // Includes r = 0, a negative angle and angles beyond a half and a full turn. For r = 0.25 the
    // logarithmic radius is about -22.7, so that point lies on the opposite side of the centre.
    const std::vector<std::pair<double, double>> points{{0, 1}, {30, 2.5}, {90, 0}, {181, 7}, {-45, 3}, {720.5, 0.25}};
    for (bool linear : {true, false}) {
        // The script below repeats these numbers as literals, so a change here must be made there
        // too.
        auto info = make(150, 100, 20, 5, M_PI / 180, 0.3, linear);
        std::ostringstream script;
        // 17 digits are enough to carry a double through text unchanged.
        script.precision(17);
        script << "import numpy as np\nnp.seterr(all=\"ignore\")\n";
        for (auto [t, r] : points) {
            script << "t, r = " << t << ", " << r << "\n"
                   << "R = (r if " << (linear ? "True" : "False") << " else np.log(r)) * 20 + 5\n"
                   << "a = t * np.pi / 180 + 0.3\n"
                   << "print(repr(float(150 + R * np.cos(a))), repr(float(100 + R * np.sin(a))))\n";
        }
        // The script is wrapped in single quotes for the shell, so it must not contain any itself;
        // that is why its strings use double quotes.
        const auto result = ambrel_test::run("/usr/bin/python3 -c '" + script.str() + "'");
        ASSERT_EQ(result.status, 0) << result.output;
        std::istringstream out(result.output);
        // The script prints one line per point, so reading in the same order keeps results and
        // points together.
        for (auto [t, r] : points) {
            std::string xs, ys;
            out >> xs >> ys;
            // from_chars leaves its target alone when it cannot read a number, so such a value
            // stays NaN.
            double x = NAN, y = NAN;
            std::from_chars(xs.data(), xs.data() + xs.size(), x);
            std::from_chars(ys.data(), ys.data() + ys.size(), y);
            const _Point2D p = info->transformThetaR(t, r);
            if (!std::isfinite(x)) {
                EXPECT_FALSE(std::isfinite(p.x)) << "ln 0 on the logarithmic mapping";
                continue;
            }
            EXPECT_NEAR(p.x, x, 1e-9) << t << ", " << r << (linear ? " linear" : " log");
            EXPECT_NEAR(p.y, y, 1e-9) << t << ", " << r << (linear ? " linear" : " log");
        }
    }
    // Theta 0 lies on the horizontal line through the centre, to the right.
    auto plain = make(150, 100, 20, 0, M_PI / 180, 0);
    // Without shifts the radius is 2 * 20 = 40, which gives x = 150 + 40.
    EXPECT_DOUBLE_EQ(plain->transformThetaR(0, 2).x, 190);
    EXPECT_DOUBLE_EQ(plain->transformThetaR(0, 2).y, 100);
}

// A cached drawing may be used again only if everything that moves its points is unchanged. Each
// case differs from the base in one respect, so a failure names the value that the comparison
// misses.
TEST(VQPolarDrawingInfo, ReusesADrawingOnlyForTheSameScaling) {
    auto base = make();
    // Two objects made separately count as the same, so values are compared and not addresses.
    EXPECT_TRUE(base->sameScalingInformation(make().get()));
    struct Case {
        const char* what;
        VQPolarDrawingInfo::Ptr other;
    } cases[] = {
        {"centre x", make(151)},
        {"centre y", make(150, 101)},
        {"scale r", make(150, 100, 21)},
        {"shift r", make(150, 100, 20, 6)},
        {"scale theta", make(150, 100, 20, 5, 1)},
        {"shift theta", make(150, 100, 20, 5, M_PI / 180, 0.4)},
        {"linear flag", make(150, 100, 20, 5, M_PI / 180, 0.3, false)},
        {"not a number", make(NAN)},
    };
    for (const Case& c : cases) EXPECT_FALSE(base->sameScalingInformation(c.other.get())) << c.what;
    // With a NaN in the mapping even equal settings never match, so the command draws again
    // instead of reusing.
    EXPECT_FALSE(make(NAN)->sameScalingInformation(make(NAN).get())) << "NaN differs from itself";

    auto scaled = make();
    // The base was prepared for scale 2.
    scaled->setPrepareForScale(3);
    EXPECT_FALSE(base->sameScalingInformation(scaled.get()));
    auto region = make();
    // One unit more in height is enough to rule out reuse.
    region->setDrawRegion(VQRect{0, 0, 300, 201});
    EXPECT_FALSE(base->sameScalingInformation(region.get()));
    auto ranged = make();
    ranged->setRRange(VQBoundingRangeCreate(3, 4));
    EXPECT_TRUE(base->sameScalingInformation(ranged.get())) << "the r range is not compared";

    auto vector = make();
    vector->setDestinationIsResolutionIndependentResolutionScale(true, 4);
    EXPECT_FALSE(base->sameScalingInformation(vector.get())) << "differing destinations";
}
