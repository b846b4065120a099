/*
 * Checks that a colour survives being saved to a property list and read back, and what is read
 * from incomplete or unknown data. The first test passes colours from one well to another through
 * the saved form. The second feeds handmade dictionaries straight to the colour reader and
 * compares the components as red, green, blue and alpha, whatever space they were written in.
 */
#include "shared/Inputs/VQColorWell.h"

#include <gtest/gtest.h>

#include "shared/Support/Errors/VQMessageCenter.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_color_well_test_file {

namespace {
platform::PropertyList dict(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    for (auto& [k, v] : entries) p.set(k, v);
    return p;
}
void expectColor(const VQColor& c, double r, double g, double b, double a) {
    double cr, cg, cb, ca;
    c.getColorComponents(cr, cg, cb, ca);
    EXPECT_DOUBLE_EQ(cr, r);
    EXPECT_DOUBLE_EQ(cg, g);
    EXPECT_DOUBLE_EQ(cb, b);
    EXPECT_DOUBLE_EQ(ca, a);
}
}  // namespace

TEST(ColorWell, SavedFormRoundTrips) {
    VQColorWell well;
    well.setColor(VQColor::rgb(1, 0.5, 0));
    platform::PropertyList p = well.propertyList();
    EXPECT_EQ(*p.get("Space"), platform::PropertyList::string("NSDeviceRGBColorSpace"));
    EXPECT_FALSE(p.contains("Alpha"));  // alpha 1 is not written
    VQColorWell other;
    other.fillFromPropertyList(p);
    EXPECT_EQ(other.color(), well.color());
    well.setColor(VQColor::grey(0.25, 0.5));
    p = well.propertyList();
    EXPECT_EQ(*p.get("White"), platform::PropertyList::real(0.25));
    EXPECT_EQ(*p.get("Alpha"), platform::PropertyList::real(0.5));
    // The second well still holds the orange from before, so this also shows that reading replaces
    // the old colour and its alpha.
    other.fillFromPropertyList(p);
    EXPECT_EQ(other.color(), well.color());
}

TEST(ColorWell, ReadingFallsBackToWhite) {
    // Emptied first, so that the message looked for at the end must come from this test.
    VQMessageCenter::resetForTesting();
    expectColor(VQColor::fromPropertyList(dict({{"White", platform::PropertyList::real(0.5)}})), 0.5, 0.5, 0.5, 1);
    expectColor(VQColor::fromPropertyList(platform::PropertyList::dictionary()), 1, 1, 1, 1);
    expectColor(VQColor::fromPropertyList(platform::PropertyList::string("red")), 1, 1, 1, 1);
    // The colour may sit one level down under "Color". Components that are absent there count as
    // 0, but a missing alpha counts as 1.
    expectColor(VQColor::fromPropertyList(dict({{"Color", dict({{"Red", platform::PropertyList::real(1)}})}})), 1, 0, 0, 1);
    // Black is the reverse of white: 1 - 0.25 = 0.75 for each component.
    expectColor(VQColor::fromPropertyList(dict({{"Space", platform::PropertyList::string("NSCalibratedBlackColorSpace")},
                                                {"Black", platform::PropertyList::real(0.25)}})),
                0.75, 0.75, 0.75, 1);
    // Full cyan takes away all red, and the absent inks count as 0, which leaves green and blue at
    // 1.
    expectColor(VQColor::fromPropertyList(dict({{"Space", platform::PropertyList::string("NSDeviceCMYKColorSpace")},
                                                {"Cyan", platform::PropertyList::real(1)},
                                                {"Alpha", platform::PropertyList::real(0.5)}})),
                0, 1, 1, 0.5);
    // Device black is written by colours of that space, so it reads back as one.
    expectColor(VQColor::fromPropertyList(dict({{"Space", platform::PropertyList::string("NSDeviceBlackColorSpace")},
                                                {"Black", platform::PropertyList::real(1)}})),
                0, 0, 0, 1);
    // In an unknown space the components are not used: Black is 1 here, yet the result is white,
    // and the problem is reported.
    expectColor(VQColor::fromPropertyList(dict({{"Space", platform::PropertyList::string("NSPatternColorSpace")},
                                                {"Black", platform::PropertyList::real(1)}})),
                1, 1, 1, 1);
    bool reported = false;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        reported |= e.shortDescription() == "Can't read the colorspace NSPatternColorSpace";
    EXPECT_TRUE(reported);
}

}  // namespace vq_color_well_test_file
