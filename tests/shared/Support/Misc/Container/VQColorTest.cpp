// Colours keep their colour space: every space round-trips through the
// dictionary form, archives are read only when they hold a colour, and the
// RGB reading of each space.
#include "shared/Support/Misc/Container/VQColor.h"

#include <gtest/gtest.h>

#include "platform/PropertyList/KeyedArchive.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The two spaces given through other() differ in component count, three and four, and the named
// colours come with and without fallback components. Alphas of 1 and below 1 are both present, so
// the tests that walk this list meet the dictionary form with and without its Alpha key.
std::vector<VQColor> everySpace() {
    return {
        VQColor::rgb(1, 0.5, 0),
        VQColor::rgb(0.1, 0.2, 0.3, 0.4),
        VQColor::calibratedRGB(0.25, 0.5, 0.75),
        VQColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5),
        VQColor::grey(0.5),
        VQColor::calibratedWhite(0.75, 0.25),
        VQColor::black(0.2),
        VQColor::black(0.6, 0.5, true),
        VQColor::named("System", "controlColor", std::vector<double>{0, 0.1, 0.2, 0.3}),
        VQColor::named("Crayons", "Banana", std::nullopt, 0.5),
        VQColor::other("NSPatternColorSpace", {0.2, 0.4, 0.6}, 1, {}),
        VQColor::other("NSCustomColorSpace", {0.1, 0.2, 0.3, 0.4}, 0.5, {}),
    };
}

}  // namespace

// The codec step in the middle matters because a dictionary compared only in memory would not show
// a value that the binary form cannot carry.
TEST(VQColor, EverySpaceRoundTripsThroughItsDictionary) {
    for (const VQColor& c : everySpace()) {
        const platform::PropertyList p = c.propertyList();
        // The dictionary survives a binary property list too.
        auto stored = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(p));
        // Stops the test before stored is dereferenced below, since an optional without a value
        // must not be read.
        ASSERT_TRUE(stored) << c.spaceName();
        VQColor back = VQColor::fromPropertyList(*stored);
        // Colours of this kind are compared by their parts on the first pass, not as whole
        // objects.
        if (c.space() == VQColor::Space::Other) {
            // Read back from its archive: the same space, components and alpha.
            EXPECT_EQ(back.space(), VQColor::Space::Other);
            EXPECT_EQ(back.spaceName(), c.spaceName());
            EXPECT_EQ(back.components(), c.components());
            EXPECT_EQ(back.alpha(), c.alpha());
            // A second trip, this time without the binary codec, must give an equal object, so the
            // form read back no longer changes.
            EXPECT_EQ(VQColor::fromPropertyList(back.propertyList()), back);
        } else {
            EXPECT_EQ(back, c) << c.spaceName();
        }
        // Alpha is left out when it is exactly 1, so a reader has to take a missing key as opaque.
        EXPECT_EQ(p.contains("Alpha"), c.alpha() != 1.0);
    }
}

// The key names are the stored format: renaming one here or in the class would leave existing
// dictionaries unreadable.
TEST(VQColor, DictionaryKeysOfEachSpace) {
    const platform::PropertyList cmyk = VQColor::cmyk(0.1, 0.2, 0.3, 0.4).propertyList();
    EXPECT_EQ(cmyk.keys(), (std::vector<std::string>{"Space", "Cyan", "Magenta", "Yellow", "Black"}));
    const platform::PropertyList named = VQColor::named("System", "red", std::vector<double>{0, 1, 1, 0}).propertyList();
    EXPECT_EQ(named.get("Space")->asString(), "NSNamedColorSpace");
    EXPECT_EQ(named.get("Catalog Name")->asString(), "System");
    EXPECT_TRUE(named.contains("Cyan"));
    // Another space writes its archive and a fallback that older readers take.
    const platform::PropertyList other = VQColor::other("NSCustomColorSpace", {0.1, 0.2, 0.3, 0.4}, 1, {}).propertyList();
    EXPECT_TRUE(other.get("Archived")->isData());
    // The fallback space follows the number of components: four are written as device CMYK, three,
    // as in the pattern below, as calibrated RGB with 0.4 as Green.
    EXPECT_EQ(other.get("Space")->asString(), "NSDeviceCMYKColorSpace");
    const platform::PropertyList pattern = VQColor::other("NSPatternColorSpace", {0.2, 0.4, 0.6}, 1, {}).propertyList();
    EXPECT_EQ(pattern.get("Space")->asString(), "NSCalibratedRGBColorSpace");
    EXPECT_EQ(pattern.get("Green")->asReal(), 0.4);
}

TEST(VQColor, ArchivesAreReadOnlyWhenTheyHoldAColour) {
    // An archive that is not a colour's, or too large, falls back to the
    // components stored beside it.
    platform::KeyedArchiver notAColour;
    // The archive is well formed and even carries a Space, but its class is not a colour's, so the
    // Space inside must not win over the one stored beside it.
    notAColour.encodeString("$class", "NSTask");
    notAColour.encodeString("Space", "NSDeviceRGBColorSpace");
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Space", platform::PropertyList::string("NSCalibratedRGBColorSpace"));
    // Green and Blue are left out on purpose and read as 0, which gives the expected (1, 0, 0).
    p.set("Red", platform::PropertyList::real(1));
    p.set("Archived", platform::PropertyList::data(notAColour.archivedData()));
    VQColor c = VQColor::fromPropertyList(p);
    EXPECT_EQ(c, VQColor::calibratedRGB(1, 0, 0));
    // One byte above the limit, the smallest size that has to be refused.
    p.set("Archived", platform::PropertyList::data(std::vector<uint8_t>(VQColor::kMaximumArchiveSize + 1, 0)));
    EXPECT_EQ(VQColor::fromPropertyList(p), VQColor::calibratedRGB(1, 0, 0));
    // Just the first six letters of a binary property list, so decoding starts on a plausible
    // header and then runs out of data.
    p.set("Archived", platform::PropertyList::data(std::vector<uint8_t>{'b', 'p', 'l', 'i', 's', 't'}));
    EXPECT_EQ(VQColor::fromPropertyList(p), VQColor::calibratedRGB(1, 0, 0));
    platform::KeyedArchiver tooMany;
    tooMany.encodeString("$class", "NSColor");
    tooMany.encodeString("Space", "NSCustomColorSpace");
    // Class and space are acceptable here, so the refusal comes from the 100 components.
    tooMany.encodeObject("Components", platform::PropertyList::array(platform::PropertyList::Array(100, platform::PropertyList::real(0))));
    EXPECT_FALSE(VQColor::unarchive(tooMany.archivedData()));
}

// The results are compared exactly, which works because the inputs and expected values have exact
// binary forms.
TEST(VQColor, RGBReadingOfEachSpace) {
    auto rgb = [](const VQColor& c) {
        // Left unset on purpose: getColorComponents has to fill all four through its references.
        double r, g, b, a;
        c.getColorComponents(r, g, b, a);
        return std::vector<double>{r, g, b, a};
    };
    // Full cyan takes red from 1 to 0 and leaves green and blue at 1, while alpha passes through
    // unchanged.
    EXPECT_EQ(rgb(VQColor::cmyk(1, 0, 0, 0, 0.5)), (std::vector<double>{0, 1, 1, 0.5}));
    // Black counts ink, so 0.25 reads as 1 - 0.25 = 0.75 in the three channels.
    EXPECT_EQ(rgb(VQColor::black(0.25)), (std::vector<double>{0.75, 0.75, 0.75, 1}));
    // A named colour without fallback components reads as opaque white; with them it is read as
    // CMYK, so full black ink below gives 0, 0, 0.
    EXPECT_EQ(rgb(VQColor::named("x", "y", std::nullopt)), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(rgb(VQColor::named("x", "y", std::vector<double>{0, 0, 0, 1})), (std::vector<double>{0, 0, 0, 1}));
    // Greyness goes by the colour space and not by the values: equal red, green and blue still do
    // not count as grey.
    EXPECT_TRUE(VQColor::grey(0.5).isGrey());
    EXPECT_FALSE(VQColor::rgb(0.5, 0.5, 0.5).isGrey());
}
