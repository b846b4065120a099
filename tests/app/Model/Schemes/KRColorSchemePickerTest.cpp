/*
 * Checks the palette table, the presets menu that the picker fills from it, and the tiles drawn
 * beside the menu titles. A delegate says how many colours are wanted, opening the menu builds the
 * items for that count, and choosing an item hands the colours back to the delegate. The table is
 * also compared with the values another library publishes, read through a Python script. The menu
 * has to be opened after the count changes and before an item is chosen, because the items belong
 * to the count at the last opening.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "app/Model/Schemes/KRColorSchemePalettes.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"

namespace {

// Plays the part of the object being coloured: tests set count and current, and picked keeps the
// last colours handed over.
struct Delegate : KRColorSchemePickerDelegate {
    int64_t count = 3;
    std::vector<VQColor> picked;
    // While this is empty the menu offers no "Reverse Colors" item; once it holds a list, the item
    // appears.
    std::optional<std::vector<VQColor>> current;
    int64_t howManyColorsToPick(KRColorSchemePicker&) override { return count; }
    void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker&) override {
        picked = colors;
    }
    bool answersCurrentColorList() const override { return true; }
    std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker&) override { return current; }
};

// The delegate is declared before the picker that is given its address, so it is built first and
// destroyed last.
struct Fixture {
    Delegate delegate;
    std::shared_ptr<KRColorSchemePicker> picker = KRColorSchemePicker::pickerWithDelegate(&delegate);
    std::shared_ptr<platform::PopUpButton> button = std::make_shared<platform::PopUpButton>();
    Fixture() {
        // This title item stays at index 0 through every rebuild, so the picker's own items start
        // at index 1.
        button->addItemWithTitle("Presets");
        picker->setPresets(button);
    }
    // Opening the menu is what makes the picker rebuild it, so count is set first. Separators come
    // back as "-" so that their places can be checked along with the titles.
    std::vector<std::string> titles(int64_t n) {
        delegate.count = n;
        button->menu()->open();
        std::vector<std::string> t;
        for (const auto& item : button->menu()->items()) t.push_back(item->isSeparator() ? "-" : item->title());
        return t;
    }
    bool has(const std::vector<std::string>& t, const std::string& title) {
        return std::find(t.begin(), t.end(), title) != t.end();
    }
    // Looks in the menu as it was last built, so titles() must have run before. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void choose(const std::string& title) {
        int i = button->menu()->indexOfItemWithTitle(title);
        ASSERT_GE(i, 0) << title;
        button->menu()->itemAtIndex(i)->choose();
    }
};

// Writes colours in the notation of the palette table, so picked colours can be compared with its
// strings. Components run from 0 to 1; adding 0.5 before the cut to int rounds to the nearest
// byte, so a green of 201/255 that comes back as 200.9999 still prints as 201.
std::string paletteText(const std::vector<VQColor>& colors) {
    std::string s;
    for (const auto& c : colors) {
        double r, g, b, a;
        c.getColorComponents(r, g, b, a);
        char part[32];
        std::snprintf(part, sizeof part, "%s%d:%d:%d", s.empty() ? "" : ",", int(r * 255 + 0.5), int(g * 255 + 0.5),
                      int(b * 255 + 0.5));
        s += part;
    }
    return s;
}

} // namespace

TEST(KRColorSchemePalettes, TableShape) {
    const KRPaletteTable& t = KRColorSchemePalettes::colorInformation();
    // Names, types and strings are parallel lists with one entry for each palette and size, so the
    // type counts below add up to it: 126 + 81 + 58 = 265.
    ASSERT_EQ(t.names.size(), 265u);
    std::map<std::string, int> byType;
    for (const auto& type : t.types) ++byType[type];
    EXPECT_EQ(byType["seq"], 126);
    EXPECT_EQ(byType["div"], 81);
    EXPECT_EQ(byType["qual"], 58);
    EXPECT_EQ(t.names[0], "Accent");
    EXPECT_EQ(t.strings[0], "127:201:127,190:174:212,253:192:134");
    EXPECT_EQ(t.names.back(), "Yellow Orange Red");
    // Palettes exist for 3 to 12 colours; on either side of that range the lookup gives nothing,
    // not an empty table.
    EXPECT_FALSE(KRColorSchemePalettes::colorsForCount(2));
    EXPECT_FALSE(KRColorSchemePalettes::colorsForCount(13));
    ASSERT_TRUE(KRColorSchemePalettes::colorsForCount(12));
    EXPECT_EQ(KRColorSchemePalettes::colorsForCount(12)->names, (std::vector<std::string>{"Paired", "Set #3"}));
}

// The largest size of every scheme, and every size of the qualitative ones
// (which are prefixes of the largest), against the tables another library
// publishes; the check fails when that library is not installed.
TEST(KRColorSchemePalettes, MatchPublishedColorBrewerValues) {
    // AMBREL_TEST_DATA has to be set to the test data directory before this runs.
    std::string script = std::string(std::getenv("AMBREL_TEST_DATA")) + "/app/Model/Variables/colorbrewer_reference.py";
    // Error output is folded into the pipe, so a failing script's own message ends up in the
    // assertion text below.
    FILE* pipe = ::popen(("/usr/bin/python3 " + script + " 2>&1").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The exit status is only known once the pipe is closed, and a script that failed must not go
    // on to be parsed.
    ASSERT_EQ(::pclose(pipe), 0) << output;
    std::map<std::string, std::string> reference;
    // Each line is a name and a colour text parted by white space, which works because the
    // reference names hold no spaces; the table's titles do, hence the map below.
    std::istringstream lines(output);
    std::string name, colors;
    while (lines >> name >> colors) reference[name] = colors;
    ASSERT_EQ(reference.size(), 35u) << output;
    // Menu title to reference name, for all 35 schemes. A title added to the table without an
    // entry here fails the count check in the loop.
    const std::map<std::string, std::string> keys = {
        {"Accent", "Accent"}, {"Blues", "Blues"}, {"Brown Blue-Green", "BrBG"}, {"Blue Green", "BuGn"},
        {"Blue Purple", "BuPu"}, {"Dark #2", "Dark2"}, {"Green Blue", "GnBu"}, {"Greens", "Greens"},
        {"Greys", "Greys"}, {"Oranges", "Oranges"}, {"Orange Red", "OrRd"}, {"Paired", "Paired"},
        {"Pastel #1", "Pastel1"}, {"Pastel #2", "Pastel2"}, {"Pink Yellow Green", "PiYG"},
        {"Purple Red Green", "PRGn"}, {"Purple Blue", "PuBu"}, {"Purple Blue Green", "PuBuGn"},
        {"Purple Orange", "PuOr"}, {"Purple Red", "PuRd"}, {"Purples", "Purples"}, {"Red Blue", "RdBu"},
        {"Red Gray", "RdGy"}, {"Red Purple", "RdPu"}, {"Reds", "Reds"}, {"Red Yellow Blue", "RdYlBu"},
        {"Red Yellow Green", "RdYlGn"}, {"Set #1", "Set1"}, {"Set #2", "Set2"}, {"Set #3", "Set3"},
        {"Spectral", "Spectral"}, {"Yellow Green", "YlGn"}, {"Yellow Green Blue", "YlGnBu"},
        {"Yellow Orange Brown", "YlOrBr"}, {"Yellow Orange Red", "YlOrRd"}};
    const KRPaletteTable& t = KRColorSchemePalettes::colorInformation();
    std::map<std::string, std::string> largest;
    for (size_t i = 0; i < t.names.size(); ++i) {
        ASSERT_TRUE(keys.count(t.names[i])) << t.names[i];
        const std::string& ref = reference[keys.at(t.names[i])];
        // Every later size overwrites the one before, so the largest is what remains; sorting the
        // table another way would break this.
        largest[t.names[i]] = t.strings[i];  // entries of a scheme come by increasing size
        if (t.types[i] == "qual") {
            // Compares only as many characters as the shorter text has: the three colours of
            // "Accent" must be the start of its full reference text.
            EXPECT_EQ(ref.compare(0, t.strings[i].size(), t.strings[i]), 0) << t.names[i];
        }
    }
    ASSERT_EQ(largest.size(), 35u);
    for (const auto& [title, text] : largest) EXPECT_EQ(text, reference[keys.at(title)]) << title;
}

TEST(KRColorSchemePicker, MenuForThreeSixAndTwelveColours) {
    Fixture f;
    auto three = f.titles(3);
    EXPECT_EQ(three.front(), "Presets");
    EXPECT_EQ(std::count(three.begin(), three.end(), "-"), 2);
    // The title, 8 qualitative, 18 sequential and 9 diverging palettes, and the 2 separators
    // between those three groups: 38 items.
    EXPECT_EQ(three.size(), 1u + 8 + 18 + 9 + 2);
    EXPECT_FALSE(f.has(three, "Rainbow"));
    auto six = f.titles(6);
    for (const char* ramp : {"Rainbow", "Turbo", "Viridis", "Inferno", "Plasma", "Magma", "Cividis", "Gray"})
        EXPECT_TRUE(f.has(six, ramp)) << ramp;
    auto twelve = f.titles(12);
    EXPECT_EQ((std::vector<std::string>(twelve.begin(), twelve.begin() + 4)),
              (std::vector<std::string>{"Presets", "Paired", "Set #3", "-"}));
    // With 12 colours only the qualitative group has palettes, and no separator may be left
    // hanging after the ramps.
    EXPECT_NE(twelve.back(), "-");
    // No palette has 1, 2 or 13 colours, which the menu says in an item that
    // cannot be chosen; below 6 no ramp either.
    const std::string none2 = "No palette has 2 colors (palettes have 3 to 12)";
    EXPECT_EQ(f.titles(2), (std::vector<std::string>{"Presets", none2}));
    EXPECT_FALSE(f.button->menu()->itemAtIndex(1)->isEnabled());
    // With current colours known, reversing is offered even for a count that no palette has.
    f.delegate.current = std::vector<VQColor>{VQColor::rgb(1, 0, 0), VQColor::rgb(0, 0, 1)};
    EXPECT_EQ(f.titles(2), (std::vector<std::string>{"Presets", none2, "-", "Reverse Colors"}));
    f.choose("Reverse Colors");
    EXPECT_EQ(f.delegate.picked, (std::vector<VQColor>{VQColor::rgb(0, 0, 1), VQColor::rgb(1, 0, 0)}));
    EXPECT_EQ(f.titles(1)[1], "No palette has 1 color (palettes have 3 to 12)");
    auto thirteen = f.titles(13);
    EXPECT_EQ(thirteen[1], "No palette has 13 colors (palettes have 3 to 12)");
    EXPECT_TRUE(f.has(thirteen, "Viridis"));
    // Thirteen colours leave all the palette groups empty, and an empty group must not leave two
    // separators in a row.
    EXPECT_EQ(std::adjacent_find(thirteen.begin(), thirteen.end(),
                                 [](const std::string& a, const std::string& b) { return a == "-" && b == "-"; }),
              thirteen.end());
    // The current list set above is still in place, so the reversing item closes this menu too.
    EXPECT_EQ(thirteen.back(), "Reverse Colors");
    // A count palettes have gets no such item.
    EXPECT_FALSE(f.has(f.titles(3), "No palette has 3 colors (palettes have 3 to 12)"));
}

TEST(KRColorSchemePicker, PickingPalettesAndRamps) {
    Fixture f;
    // Called for its effect, not its result: it builds the three-colour items that choose() looks
    // through.
    f.titles(3);
    f.choose("Accent");
    EXPECT_EQ(paletteText(f.delegate.picked), "127:201:127,190:174:212,253:192:134");
    EXPECT_EQ(f.delegate.picked[0].space(), VQColor::Space::CalibratedRGB);
    f.titles(6);
    f.choose("Gray");
    ASSERT_EQ(f.delegate.picked.size(), 6u);
    // Grey starts at 0.75 instead of white and falls by 0.15 a step to black: the fourth colour is
    // 0.75 - 3 * 0.15 = 0.3.
    const double whites[] = {0.75, 0.6, 0.45, 0.3, 0.15, 0};
    for (size_t k = 0; k < 6; ++k) {
        double r, g, b, a;
        f.delegate.picked[k].getColorComponents(r, g, b, a);
        EXPECT_NEAR(r, whites[k], 1e-12) << k;
    }
    // The menu still holds the items for six colours, so it need not be opened again.
    f.choose("Rainbow");
    EXPECT_EQ(paletteText({f.delegate.picked.front(), f.delegate.picked.back()}), "0:0:128,128:0:0");
}

TEST(KRColorSchemePicker, TileSteps) {
    auto hot = KRColorRampHot::createMinMax(0, 1);
    auto thirty = KRColorSchemePicker::tileGroupForRampHowManyMinMax(*hot, 30, 0, 1);
    // The step is 360 / 30 = 12, and thirty tiles of 12 fill 360. The group counts 31 because it
    // holds one object besides the tiles.
    EXPECT_EQ(thirty->groupFrame().width, 360);
    EXPECT_EQ(thirty->count(), 31u);
    auto few = KRColorSchemePicker::colorTilesForList({VQColor::rgb(1, 0, 0), VQColor::rgb(0, 1, 0)});
    // Two colours would get 180 each by that division; the step is held to 13, so the group is 2 *
    // 13 = 26 wide.
    EXPECT_EQ(few->groupFrame().width, 26);
    // 200 colours: 360 / 200 is 1, so the step is 2.
    auto many = KRColorSchemePicker::tileGroupForRampHowManyMinMax(*hot, 200, 0, 1);
    EXPECT_EQ(many->groupFrame().width, 400);
    // One colour samples the start of the range instead of dividing by zero.
    auto one = KRColorSchemePicker::rampColors(*hot, 1, 0, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(paletteText(one), "0:0:128");
}

// Each palette, ramp and the reversed colours show their tiles beside their
// titles: the picture the item names is as wide as its tiles and drawn in
// the palette's colours (the green of a pixel inside the first tile).
TEST(KRColorSchemePicker, ItemsShowTheirTilesAsPictures) {
    Fixture f;
    f.delegate.current = std::vector<VQColor>{VQColor::rgb(1, 0, 0), VQColor::rgb(0, 0, 1), VQColor::rgb(0, 1, 0)};
    // A lambda that returns a value cannot use ASSERT macros, so it gives -1 when there is nothing
    // to read, a number no colour byte has.
    auto firstTileGreen = [&](const std::string& title, double width) {
        const int i = f.button->menu()->indexOfItemWithTitle(title);
        EXPECT_GE(i, 0) << title;
        if (i < 0) return -1;
        const std::string name = f.button->menu()->itemAtIndex(i)->imageName();
        EXPECT_FALSE(name.empty()) << title;
        // The width is the number of tiles times 13: 39 for three colours and 78 for six.
        EXPECT_EQ(platform::MenuPictures::size(name), (platform::GraphicsSize{width, 14})) << title;
        auto bitmap = platform::GraphicsContext::createBitmap(int(width), 14, width, 14);
        if (!bitmap || !platform::MenuPictures::draw(*bitmap, name, {0, 0, width, 14})) return -1;
        const auto pixels = bitmap->drawnPixels();
        if (!pixels) return -1;
        // Row 7 of 14 and column 6 of a 13-wide tile is near the tile's middle, away from its
        // edges. Rows are stride bytes apart, which may be more than width * 4, and each pixel
        // takes 4 bytes.
        const unsigned char* at = pixels->data + 7 * pixels->stride + 4 * 6;
        EXPECT_EQ(at[3], 255) << title;
        return int(at[1]);  // green sits second in either byte order
    };
    f.titles(3);
    EXPECT_NEAR(firstTileGreen("Accent", 39), 201, 2);
    EXPECT_NEAR(firstTileGreen("Blues", 39), 235, 2);  // 222:235:247
    // The current colours are red, blue, green, so reversed they begin with pure green.
    EXPECT_NEAR(firstTileGreen("Reverse Colors", 39), 255, 2);
    f.titles(6);
    // The wide tolerance asks only that the ramp starts with little green, not for an exact
    // colour.
    EXPECT_NEAR(firstTileGreen("Viridis", 78), 0, 40);
    EXPECT_EQ(f.button->menu()->itemAtIndex(0)->imageName(), "") << "the title item shows no picture";
}
