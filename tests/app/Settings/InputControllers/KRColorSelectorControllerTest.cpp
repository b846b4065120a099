// Colour settings: the stored form (also as plistlib reads it), linking to
// the shared colours of the graph's style, the texts of the streamed
// command language and of descriptions, conversions, one undo step for a
// drag through the colour panel, the colour menu and its "Redefine" items,
// and swatch drags.
#include "app/Settings/InputControllers/KRColorSelectorController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using app_test::received;
using style_test::StyleFixture;

namespace {

using Colors = StyleFixture;

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of VQColor, which is the
// global one. Inside the unnamed namespace it would not be found, so that namespace is closed
// before it and opened again after.
void PrintTo(const VQColor& c, std::ostream* os) {
    *os << c.spaceName() << " (";
    for (double v : c.components()) *os << v << " ";
    *os << "alpha " << c.alpha() << ")";
}

namespace {

// Builds a stored form by hand, so that a test can leave out keys or give them values of the wrong
// kind.
platform::PropertyList dict(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

// Runs a script and returns what it prints. Error output is merged in, so a Python failure shows
// up in the text the test compares; if the shell can't be started, the result is empty.
std::string runPython(const std::string& script) {
    // The process id keeps test programs that run at the same time from overwriting each other's
    // script.
    std::string path = "/tmp/ambrel-colour-" + std::to_string(::getpid()) + ".py";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path) << script;
    FILE* pipe = ::popen(("/usr/bin/python3 " + path + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // pclose() waits for the script to end, so the file is not removed while Python may still need
    // it.
    if (pipe) ::pclose(pipe);
    std::remove(path.c_str());
    return out;
}

}  // namespace

TEST_F(Colors, StoredFormRoundTripsAndPythonReadsIt) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0.25, 0.5, 0.75, 0.5)), "Line Color");
    // The type is a link to line colour 2, yet the stored form must keep the setting's own RGB
    // colour beside it, so that the colour is still there when the link is given up.
    c->setColorTypeRecordUndo(12, false);
    platform::PropertyList stored = c->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.get("Which")->asInteger(), 12);
    EXPECT_EQ(stored.get("Color")->get("Space")->asString(), "NSDeviceRGBColorSpace");
    EXPECT_DOUBLE_EQ(stored.get("Color")->get("Alpha")->asReal(), 0.5);

    auto back = std::make_shared<KRColorSelectorController>();
    back->setFromPropertyList(stored);
    // Comparing the whole list also catches keys that are written but not read back.
    EXPECT_EQ(back->propertyList(platform::PropertyList()), stored);

    std::string xml = platform::PropertyListCodec::toXML(stored);
    // The same stem as the script but another ending, because both files exist at once while
    // Python runs.
    std::string path = "/tmp/ambrel-colour-" + std::to_string(::getpid()) + ".plist";
    std::ofstream(path, std::ios::binary) << xml;
    std::string out = runPython("import plistlib\nd=plistlib.load(open('" + path +
                    "','rb'))\nc=d['Color']\nprint(d['Which'], c['Space'], c['Red'], c['Green'], c['Blue'], c['Alpha'])\n");
    std::remove(path.c_str());
    // The four numbers are exact in binary, so Python prints them without rounding noise and the
    // texts can be compared directly.
    EXPECT_EQ(out, "12 NSDeviceRGBColorSpace 0.25 0.5 0.75 0.5\n");
}

TEST_F(Colors, OlderAndIncompleteStoredForms) {
    auto c = std::make_shared<KRColorSelectorController>();
    // "No Color" on a setting that does not allow it reads as the default background.
    c->setFromPropertyList(dict({{"Which", platform::PropertyList::integer(-1)}}));
    EXPECT_EQ(c->colorType(), KRColorSelectorController::kDefaultBackground);
    double r, g, b, a;  // no "Color": white
    c->specifiedColor().getColorComponents(r, g, b, a);
    EXPECT_EQ(std::vector<double>({r, g, b, a}), std::vector<double>({1, 1, 1, 1}));
    // A bare colour (older documents): that colour, type 0.
    c->setFromPropertyList(VQColor::grey(0.3).propertyList());
    EXPECT_EQ(c->colorType(), 0);
    EXPECT_EQ(c->specifiedColor(), VQColor::grey(0.3));
    // "Which" that is not a number counts as 0; other values are ignored.
    c->setFromPropertyList(dict({{"Which", platform::PropertyList::string("pen")}}));
    EXPECT_EQ(c->colorType(), 0);
    // Type 3 is the axis colour, so a bare integer must not be mistaken for a type. The type stays
    // 0.
    c->setFromPropertyList(platform::PropertyList::integer(3));
    EXPECT_EQ(c->colorType(), 0);
    auto none = std::make_shared<KRColorSelectorController>();
    // Allowing no colour has to come before reading: the same stored -1 became the default
    // background above, where it was not allowed.
    none->shouldAllowNoColor();
    none->setFromPropertyList(dict({{"Which", platform::PropertyList::integer(-1)}}));
    EXPECT_EQ(none->colorType(), -1);
    EXPECT_FALSE(none->color().has_value());
}

TEST_F(Colors, LinkedTypesFollowTheStyleColourAndTellTheOwner) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0)));
    c->setColorTypeRecordUndo(13, false);  // line colour 3
    // For the shared numbered colours the index is the type less 11, so type 13 is numbered[2],
    // which is line colour 3.
    EXPECT_EQ(c->currentlyConnected(), style->numbered[2].get());
    EXPECT_EQ(c->color(), VQColor::grey(3 / 20.0));
    int changes = plot->changes;
    // The change is made in the style, not in the setting. It reaches the plot once through the
    // link, and the setting answers with the new colour without storing it as its own.
    style->numbered[2]->setColorRecordUndo(VQColor::rgb(0.1, 0.2, 0.3), false);
    EXPECT_EQ(plot->changes, changes + 1);
    EXPECT_EQ(c->color(), VQColor::rgb(0.1, 0.2, 0.3));
    EXPECT_EQ(c->informationForStreaming(), "line 3");

    // A stored value read over a linked setting (a style set swapped in, a
    // paste) links what it says at once, not the style colour of before.
    c->setFromPropertyList(dict({{"Color", VQColor::rgb(0, 1, 0).propertyList()}, {"Which", platform::PropertyList::integer(0)}}));
    EXPECT_EQ(c->currentlyConnected(), nullptr);
    EXPECT_EQ(c->color(), VQColor::rgb(0, 1, 0));
    c->setColorTypeRecordUndo(13, false);
    // This stored form has no colour of its own, only a type, and that is enough to link line
    // colour 1 at once.
    c->setFromPropertyList(dict({{"Which", platform::PropertyList::integer(11)}}));
    EXPECT_EQ(c->currentlyConnected(), style->numbered[0].get());
    // Reading a form without "Color" makes the setting's own colour white, so a known black is put
    // back for the checks that follow.
    c->setDefaultColor(VQColor::rgb(0, 0, 0));

    // Types 25 to 29 link nothing: the specified colour shows.
    c->setColorTypeRecordUndo(27, false);
    EXPECT_EQ(c->currentlyConnected(), nullptr);
    EXPECT_EQ(c->color(), VQColor::rgb(0, 0, 0));
    EXPECT_EQ(c->informationForStreaming(), "unknown - 27");

    // Outside any graph a linked or pass-through type becomes 0 when relinked.
    auto outside = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0.5, 0));
    // The owner is connected but belongs to no graph, so there is no style to link to and no
    // command to pass a colour through.
    loose->connectWithName(outside, "Color");
    for (int type : {1, 14, 100}) {
        // This sets the type without linking anything. The fall back to 0 happens in
        // establishDependencyConnections(), which is why both calls are needed.
        outside->setInitialColorType(type);
        outside->establishDependencyConnections();
        EXPECT_EQ(outside->colorType(), 0) << type;
        EXPECT_EQ(outside->color(), VQColor::rgb(0, 0.5, 0));
    }
}

TEST_F(Colors, StreamingAndDescriptionTexts) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0.5, 0.25, 1)));
    // Alpha is written only when it is not 1: three numbers here, and four once the alpha is 0.5.
    EXPECT_EQ(c->informationForStreaming(), "rgb 0.5,0.25,1");
    c->setDefaultColor(VQColor::rgb(0.5, 0.25, 1, 0.5));
    EXPECT_EQ(c->informationForStreaming(), "rgb 0.5,0.25,1,0.5");
    struct Case {
        int type;
        const char* text;
    } cases[] = {{1, "pen"},         {2, "point"},       {3, "axis"},       {11, "line 1"},       {16, "line 6"},
                 {17, "error"},      {18, "fill 1"},     {23, "fill 6"},    {24, "background"}, {-1, "none"},
                 {-7, "none"},       {100, "passthrough"}, {50, "unknown - 50"}};
    // The table includes the ends of the numbered ranges, 11 and 16 for lines and 18 and 23 for
    // fills, where a shifted number would show first. It also has -7 beside -1, since both read as
    // none.
    for (const auto& t : cases) {
        c->setInitialColorType(t.type);
        EXPECT_EQ(c->informationForStreaming(), t.text) << t.type;
    }
    // Back to a specified colour, so that the descriptions below are of the setting's own colour
    // and not of a linked one.
    c->setInitialColorType(0);
    struct Desc {
        VQColor color;
        const char* text;
    } descriptions[] = {
        {VQColor::calibratedWhite(0.25, 0.5), "c white 0.25"},
        {VQColor::black(0.3, 0.5, true), "c black 0.3, alpha 0.5"},
        {VQColor::calibratedRGB(1, 0, 0.5), "c rgb (1,0,0.5)"},
        {VQColor::grey(0.5, 0.25), "d white 0.5, alpha 0.25"},
        {VQColor::rgb(0.1, 0.2, 0.3), "d rgb 0.1 0.2 0.3"},
        {VQColor::cmyk(0, 0.5, 1, 0.25), "d CMYK 0 0.5 1 0.25"},
        {VQColor::named("Crayons", "Snow", std::nullopt), "Named color"},
    };
    // The leading c or d tells calibrated from device colours. Punctuation differs between the
    // spaces, as with "c rgb (1,0,0.5)" and "d rgb 0.1 0.2 0.3", so the texts are compared in
    // full.
    for (const auto& d : descriptions) {
        c->setDefaultColor(d.color);
        EXPECT_EQ(c->colorDescription(), d.text);
    }
    auto none = std::make_shared<KRColorSelectorController>();
    none->shouldAllowNoColor();
    // With no colour at all there is nothing to describe, and the text falls back to "Unknown
    // color".
    none->setInitialColorType(-1);
    EXPECT_EQ(none->colorDescription(), "Unknown color");
}

TEST_F(Colors, NoColourAndPassThroughFallbacks) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>());
    // Setting the type directly skips the check that reading a stored form makes, so -1 gets into
    // a setting that doesn't allow it. color() still has to return something to draw: black, with
    // a message.
    c->setInitialColorType(-1);
    EXPECT_EQ(c->color(), VQColor::rgb(0, 0, 0));
    EXPECT_TRUE(received("Invalid color returned"));
    c->setInitialColorType(100);  // the test command cannot answer for "Same Color"
    // The setting asks the command it is used in for the colour. The test command has no answer,
    // so a middle grey is returned and two messages tell why.
    EXPECT_EQ(c->color(), VQColor::grey(0.5));
    EXPECT_TRUE(received("usedInside = TestCommand, which doesn't respond to passthroughColorFor:"));
    EXPECT_TRUE(received("Unsupported pass through color"));
    auto inner = std::make_shared<KRColorSelectorController>();
    // A plain colour setting can't supply a pass-through colour to another one. It returns nothing
    // and reports the call.
    EXPECT_FALSE(c->passthroughColorFor(*inner).has_value());
    EXPECT_TRUE(received("Should not call this"));
    // A missing colour is reported and not stored, so callers can't use this call to choose "No
    // Color"; that is a type, -1.
    c->setColorRecordUndo(std::nullopt, false);
    EXPECT_TRUE(received("Trying to set a nil color"));
}

TEST_F(Colors, ConversionsChangeOnlySpecifiedColours) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0, 0.5)));
    c->setAllColorsToCMYK();
    EXPECT_EQ(c->specifiedColor(), VQColor::cmyk(0, 0, 0, 1, 0.5));  // black ink only
    c->setAllColorsToRGB();
    // The way back from CMYK ends in calibrated RGB, not in the device RGB the colour started in,
    // so the two conversions don't cancel out.
    EXPECT_EQ(c->specifiedColor().space(), VQColor::Space::CalibratedRGB);
    c->setAllColorsToGrayscale();
    EXPECT_EQ(c->specifiedColor().space(), VQColor::Space::DeviceWhite);
    // Alpha is no part of the colour conversion and must come through all three unchanged.
    EXPECT_DOUBLE_EQ(c->specifiedColor().alpha(), 0.5);
    auto linked = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0)), "Linked");
    // The type is set without an undo step, and the conversion skips a linked setting, so neither
    // adds to the undo stack. The top step is still the first setting's change to grey.
    linked->setColorTypeRecordUndo(1, false);
    linked->setAllColorsToCMYK();
    EXPECT_EQ(linked->specifiedColor(), VQColor::rgb(0, 0, 0));
    // Undoable: the conversion goes through setColor:.
    doc.undo.undo();
    // One undo takes back only the last conversion, to grey, and lands on the calibrated RGB
    // before it.
    EXPECT_EQ(c->specifiedColor().space(), VQColor::Space::CalibratedRGB);
}

TEST_F(Colors, ADragThroughTheColourPanelIsOneUndoStep) {
    // Yellow is the colour before the drag. It differs from all three greys picked below, so the
    // undo check can tell whether the first or a later colour was recorded.
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 0)));
    auto well = std::make_shared<KRColorWell>();
    c->connectColorWell(well);
    int changes = plot->changes;
    doc.startingAnUndoStream();  // the user's stream is open while the mouse is down
    for (double v : {0.1, 0.2, 0.3}) well->setColorByUser(VQColor::rgb(v, v, v));
    doc.endingAnUndoStream();
    // Each colour on the way is applied and the owner told, so the plot redraws during the drag;
    // only the undo record is held to one step.
    EXPECT_EQ(plot->changes, changes + 3);
    // While the button is down the setting has a callback waiting for its release. releaseMouse()
    // runs it, which ends the drag and removes the callback.
    EXPECT_TRUE(c->haveAddedCallback());
    releaseMouse();
    EXPECT_FALSE(c->haveAddedCallback());
    EXPECT_EQ(doc.undo.undoActionName(), "Color Change");
    doc.undo.undo();
    EXPECT_EQ(c->specifiedColor(), VQColor::rgb(1, 1, 0));
    EXPECT_EQ(well->color(), VQColor::rgb(1, 1, 0));
    // Nothing is left after one undo, so the three colours did not each record a step of their
    // own.
    EXPECT_FALSE(doc.undo.canUndo());

    // A locked owner refuses: the well gets the old colour and "Locked" shows.
    plot->setLocked(true);
    // The well has already taken the new colour when the setting hears of it, so a refusal must
    // also write the old colour back into the well.
    well->setColorByUser(VQColor::rgb(0, 0, 1));
    EXPECT_EQ(well->color(), VQColor::rgb(1, 1, 0));
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    plot->setLocked(false);
    // Read-only: the well is put back, nothing recorded.
    doc.readOnly = true;
    well->setColorByUser(VQColor::rgb(0, 1, 1));
    EXPECT_EQ(well->color(), VQColor::rgb(1, 1, 0));
    // A refused pick must not start a drag: no callback is left waiting for the mouse.
    EXPECT_FALSE(c->haveAddedCallback());
}

TEST_F(Colors, AColourPickedInTheSettingsOwnWellOfALinkedSettingIsUsed) {
    // Linked to the pen colour, as a points command's point colour starts.
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0)));
    c->setColorTypeRecordUndo(KRColorSelectorController::kPen, false);
    // The colour drawn before the pick, kept as the value that undo has to bring back. It comes
    // from the style's pen through the link, not from the setting's own black.
    const std::optional<VQColor> pen = c->color();
    ASSERT_TRUE(pen);
    auto well = std::make_shared<KRColorWell>();
    c->connectColorWell(well);
    // The well shows the colour drawn, the linked one, not the setting's own.
    EXPECT_EQ(well->color(), *pen);
    const VQColor picked = VQColor::rgb(0.2, 0.6, 0.1);
    // If the picked colour equalled the pen's, the checks below would pass even if nothing had
    // changed.
    ASSERT_NE(picked, *pen);
    const int changes = plot->changes;
    // The press makes the well active, as a user's click does, before a colour arrives from the
    // panel.
    well->pressed(1);
    EXPECT_TRUE(well->isActive());
    well->userPicksColor({0.2, 0.6, 0.1, 1});
    // Checked before the mouse is released: a linked setting would still answer with the pen's
    // colour if the new type were set only at the end of the pick.
    EXPECT_EQ(c->color(), picked) << "drawn at once, while the pick goes on";
    releaseMouse();
    EXPECT_EQ(c->colorType(), KRColorSelectorController::kSpecified);
    EXPECT_EQ(c->currentlyConnected(), nullptr);
    EXPECT_EQ(c->color(), picked);
    // Only an increase is asked for, because the pick changes both the colour and the type and the
    // number of notices is not fixed here.
    EXPECT_GT(plot->changes, changes);
    EXPECT_EQ(doc.undo.undoActionName(), "Color Change");
    // One undo step gives back the link and the colour drawn before; a
    // second has nothing of the pick left to take.
    doc.undo.undo();
    EXPECT_EQ(c->colorType(), KRColorSelectorController::kPen);
    EXPECT_EQ(c->color(), pen);
    EXPECT_EQ(well->color(), *pen);
    EXPECT_FALSE(doc.undo.canUndo());
    // The redo has to bring back type and colour together; the type alone would draw the setting's
    // old black.
    doc.undo.redo();
    EXPECT_EQ(c->colorType(), KRColorSelectorController::kSpecified);
    EXPECT_EQ(c->color(), picked);
    EXPECT_EQ(well->color(), picked);
    EXPECT_FALSE(doc.undo.canRedo());

    // The linked colour changing (the style's pen) shows in the well.
    auto follower = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0)), "Follower");
    follower->setColorTypeRecordUndo(KRColorSelectorController::kPen, false);
    auto followerWell = std::make_shared<KRColorWell>();
    follower->connectColorWell(followerWell);
    ASSERT_TRUE(follower->currentlyConnected());
    // The pen itself is changed here, through the link, so this reaches any setting linked to it.
    // The first setting is back on its specified colour and is not affected.
    follower->currentlyConnected()->setColorRecordUndo(VQColor::rgb(0.5, 0, 0.5), false);
    EXPECT_EQ(followerWell->color(), VQColor::rgb(0.5, 0, 0.5));

    // A swatch's well of a linked setting keeps the link (it is hidden then).
    auto swatched = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0)), "Swatched");
    swatched->setColorTypeRecordUndo(KRColorSelectorController::kPen, false);
    auto swatch = std::make_shared<KRColorSelectorView>();
    swatched->setColorSelector(swatch);
    swatch->colorWell()->userPicksColor({0, 0, 1, 1});
    releaseMouse();
    // The pick in the swatch's well may change the setting's own colour but not its type, unlike a
    // pick in the setting's own well above.
    EXPECT_EQ(swatched->colorType(), KRColorSelectorController::kPen);
}

TEST_F(Colors, TheColourMenuTicksTheLinkedItemAndMenuChoicesUndo) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>());
    // Both permissions have to be given before the menu is built, because they add the "Same
    // Color" and "No Color" items that shift the position of the ticked one.
    c->shouldAllowNoColor();
    c->shouldAllowPassThroughColor();
    // Sets the link without an undo step, so the menu choice further down is the only thing the
    // undo can take back.
    c->setInitialColorType(1);
    c->establishDependencyConnections();
    int ticked = -1;
    auto menu = c->menuForColorViewWhichEntryToSelect(nullptr, ticked);
    EXPECT_EQ(menu->title(), "Color");
    EXPECT_EQ(ticked, 4);  // Same Color, separator, No Color, separator, Pen Color
    EXPECT_EQ(menu->itemAtIndex(ticked)->title(), "Pen Color");
    // The tags number the shared colours from 1: tag 2 stands for type 12 and tag 8 for type 18, a
    // difference of 10.
    EXPECT_EQ(menu->itemAtIndex(menu->indexOfItemWithTitle("Line Color 2"))->tag(), 2);
    EXPECT_EQ(menu->itemAtIndex(menu->indexOfItemWithTitle("Fill Color 1"))->tag(), 8);
    EXPECT_EQ(menu->indexOfItemWithTitle("Redefine"), -1);  // only for a specified colour
    // The view puts the ticked item over the swatch.
    EXPECT_EQ(KRColorSelectorView::heightUpTo(*menu, ticked), 20 + 11 + 20 + 11 + 20);

    menu->itemAtIndex(menu->indexOfItemWithTitle("Fill Color 2"))->choose();
    // "Fill Color 2" is type 19, and 19 - 11 = 8 is its index among the numbered colours. The
    // choice sets the type and makes the link in one go.
    EXPECT_EQ(c->colorType(), 19);
    EXPECT_EQ(c->currentlyConnected(), style->numbered[8].get());
    doc.undo.undo();
    EXPECT_EQ(c->colorType(), 1);
    EXPECT_EQ(c->currentlyConnected(), style->pen.get());

    // The axis colour bans its own type: no "Axis Color" item.
    int unused = 0;
    // Linking the axis colour to itself would make it its own supplier, so the menu must not offer
    // it.
    EXPECT_EQ(style->axis->menuForColorViewWhichEntryToSelect(nullptr, unused)->indexOfItemWithTitle("Axis Color"), -1);
}

TEST_F(Colors, RedefineCountsUsersAndRedefinesTheSharedColour) {
    std::vector<std::shared_ptr<KRColorSelectorController>> users;
    for (int i = 0; i < 3; ++i) {
        users.push_back(inPlot(std::make_shared<KRColorSelectorController>(), "User " + std::to_string(i)));
        // Type 12 is line colour 2, so that colour gets three users; the single setting below
        // gives colour 3 one.
        users.back()->setColorTypeRecordUndo(12, false);
    }
    auto one = inPlot(std::make_shared<KRColorSelectorController>(), "One");
    one->setColorTypeRecordUndo(13, false);
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0.5, 0, 0.5)), "Mine");
    c->setColorTypeRecordUndo(14, false);  // linked to colour 4 ...
    c->setColorTypeRecordUndo(0, false);   // ... and back: not a user any more
    int ticked = 0;
    auto menu = c->menuForColorViewWhichEntryToSelect(nullptr, ticked);
    auto redefine = menu->itemAtIndex(menu->indexOfItemWithTitle("Redefine"))->submenu();
    // The submenu is opened before its titles are read, as it would be for a user, so that the
    // counts are those of this moment.
    redefine->open();
    // A title that is not found gives -1, so zero or more means present. The wording depends on
    // the count: "3 users", "1 user", and no brackets at all for none.
    EXPECT_GE(redefine->indexOfItemWithTitle("Color 2 (3 users)"), 0);
    EXPECT_GE(redefine->indexOfItemWithTitle("Color 3 (1 user)"), 0);
    EXPECT_GE(redefine->indexOfItemWithTitle("Color 4"), 0);
    EXPECT_GE(redefine->indexOfItemWithTitle("Line Color"), 0);  // never counted
    // The choice does two things: it copies this setting's purple into the shared colour 4, and it
    // links the setting to that colour as type 14.
    redefine->itemAtIndex(redefine->indexOfItemWithTitle("Color 4"))->choose();
    EXPECT_EQ(style->numbered[3]->specifiedColor(), VQColor::rgb(0.5, 0, 0.5));
    EXPECT_EQ(c->colorType(), 14);
    EXPECT_EQ(c->currentlyConnected(), style->numbered[3].get());
}

TEST_F(Colors, SwatchDropsCopyColourAndTypeAsOneStep) {
    auto a = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 0, 0)), "A");
    auto b = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 1)), "B");
    auto va = std::make_shared<KRColorSelectorView>();
    auto vb = std::make_shared<KRColorSelectorView>();
    a->setColorSelector(va);
    b->setColorSelector(vb);
    // From here A draws the shared grey of line colour 3 while its own colour is still red, so the
    // drop can show which of the two is copied.
    a->setColorTypeRecordUndo(13, false);
    // A swatch refuses a drag that started on itself, since dropping there would change nothing.
    EXPECT_FALSE(va->draggingEntered(va.get()));
    EXPECT_TRUE(vb->draggingEntered(va.get()));
    // The border marks the swatch as a target only while an accepted drag is over it; it is gone
    // again after the drop.
    EXPECT_TRUE(vb->drawDragBorder());
    // The drop changes both type and colour. With the stream open around it, the single undo below
    // takes back both.
    doc.startingAnUndoStream();
    EXPECT_TRUE(vb->performDragOperation(va.get()));
    doc.endingAnUndoStream();
    EXPECT_FALSE(vb->drawDragBorder());
    EXPECT_EQ(b->colorType(), 13);
    EXPECT_EQ(b->currentlyConnected(), style->numbered[2].get());
    // The copied colour is the one A shows, the linked grey of 3 / 20 = 0.15, and not the red A
    // keeps as its own.
    EXPECT_EQ(b->specifiedColor(), VQColor::grey(3 / 20.0));
    doc.undo.undo();
    EXPECT_EQ(b->colorType(), 0);
    EXPECT_EQ(b->specifiedColor(), VQColor::rgb(0, 0, 1));

    // No colour and pass-through only onto settings that allow them; banned types refused.
    auto none = inPlot(std::make_shared<KRColorSelectorController>(), "None");
    none->shouldAllowNoColor();
    none->setInitialColorType(-1);
    auto vn = std::make_shared<KRColorSelectorView>();
    none->setColorSelector(vn);
    // B was never told to allow no colour, so it turns down a swatch whose type is -1.
    EXPECT_FALSE(vb->draggingEntered(vn.get()));
    // The same drag from A was accepted above, so the refusal after this line comes from the ban
    // on type 13 alone.
    b->banColorNumber(13);
    EXPECT_FALSE(vb->draggingEntered(va.get()));
    doc.readOnly = true;
    // The type is not banned for this setting, so only the read-only document stands in the way of
    // the drop.
    EXPECT_FALSE(vn->performDragOperation(va.get()));
}

TEST_F(Colors, SwatchesRedrawWhenTheWindowBecomesOrStopsBeingKeyAndStopListeningWithTheirDocument) {
    auto c = inPlot(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 0, 0)), "Key");
    auto swatch = std::make_shared<KRColorSelectorView>();
    c->setColorSelector(swatch);
    for (KRDocumentNotice notice : {KRDocumentNotice::WindowDidBecomeKey, KRDocumentNotice::WindowDidResignKey}) {
        // A reference, not a copy, so that the search runs over the document's own list of
        // listeners for this notice.
        auto& heard = doc.listeners[notice];
        ASSERT_NE(std::find(heard.begin(), heard.end(), c.get()), heard.end());
    }
    const int before = swatch->redisplayCount();
    // The notices are delivered by hand to all listeners of the document. Each one asks this
    // swatch to redraw once, which makes the two counted below.
    for (KRDocumentListener* l : doc.listeners[KRDocumentNotice::WindowDidBecomeKey]) l->documentWindowDidBecomeKey();
    for (KRDocumentListener* l : doc.listeners[KRDocumentNotice::WindowDidResignKey]) l->documentWindowDidResignKey();
    EXPECT_EQ(swatch->redisplayCount(), before + 2);
    // Leaving the document must take the setting off each list it joined, including the one for
    // closing colour wells, or the document would go on calling a setting that is no longer part
    // of it.
    c->setDocument(nullptr);
    for (KRDocumentNotice notice : {KRDocumentNotice::WindowDidBecomeKey, KRDocumentNotice::WindowDidResignKey,
                                    KRDocumentNotice::DeactivateAllColorWells}) {
        auto& heard = doc.listeners[notice];
        // The setting is still alive here, so its absence from the lists comes from leaving the
        // document and not from its destruction.
        EXPECT_EQ(std::find(heard.begin(), heard.end(), c.get()), heard.end());
    }
}
