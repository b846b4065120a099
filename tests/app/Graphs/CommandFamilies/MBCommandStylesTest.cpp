// Styles, fonts, patterns and colour schemes by entry name, and the host
// controls of tokens, patterns, line styles, column menus, axes and function fields.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/MBYAxisSelector.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

// Drives plot, points and function commands through their wrappers by entry name, then checks the
// result from the other side: in the input controller that holds the setting, in a connected host
// control, or in the log. Every test gets its own plot and points command, since the fixture
// builds them as members. A refused call shows itself in two ways, by its answer (false, null or
// 1) and by the exact text it logs. Reports pile up until clear() is called, so a test compares
// the whole list, in call order, before it moves on.
struct MBCommandStylesTest : mb_wrapper_test::Fixture {
    std::shared_ptr<MBCommand> plot = controller->createPlotCommand();
    std::shared_ptr<MBCommand> points = controller->createPointsCommand();
    // Empties the log that reports() reads. A test that has just provoked reports must call this
    // before its next exact comparison, or the old lines would be compared again.
    void clear() { platform::SystemLog::clearForTesting(); }
    // A setting of a kind no standard command names, attached to the plot.
    template <class Input>
    std::shared_ptr<Input> attach(const char* name) {
        // The input is handed both to the command and to the caller, so a test can set a value by
        // name and look at the same object directly. The check is an EXPECT because gtest's ASSERT
        // macros return without a value and can't be used in a function that returns one.
        auto input = std::make_shared<Input>();
        EXPECT_TRUE(plot->command()->connectWithName(input, name));
        return input;
    }
};

TEST_F(MBCommandStylesTest, LineAndPointStylesReadBackAndStrayValuesAreReported) {
    // The members are dereferenced all through the test, so a null one has to end it here instead
    // of crashing later.
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(points, nullptr);
    EXPECT_TRUE(plot->selectLineStyleForEntry(3, "Line Style"));
    EXPECT_EQ(plot->selectedLineStyleForEntry("Line Style"), 3);
    points->selectPointStyleForEntry(5, "Point Style");
    EXPECT_EQ(points->selectedPointStyleForEntry("Point Style"), 5);
    EXPECT_TRUE(reports().empty());

    // A stored line type of 100 (older documents) is answered as it is, with a report.
    auto* line = input<KRLineStyleInputController>(plot, "Line Style");
    // The value goes straight into the input's own menu, past selectLineStyleForEntry, to stand
    // for what a document may hold.
    line->lineTypeController()->setTagRecordUndo(100, false);
    // Proves that 100 was stored as it is. Without this, a changed value would make the next two
    // checks fail for a misleading reason.
    ASSERT_EQ(line->whichLineStyle(), 100);
    EXPECT_EQ(plot->selectedLineStyleForEntry("Line Style"), 100);
    EXPECT_EQ(reports(), (std::vector<std::string>{"selectedLineStyleForEntry:  \"Line Style\" has an unexpected value"}));

    // One question with its expected answer and the full list of reports it may leave. The
    // question is a callable so that it runs inside the loop, after the log is emptied.
    struct Case {
        std::function<int32_t()> ask;
        int32_t answer;
        std::vector<std::string> reports;
    };
    // The last three rows tell a missing entry from one of the wrong kind: both answer 1, and just
    // the report differs. In the first row selecting 16 is silent and reading it back is what
    // reports, so the row expects one line, not two. The row also leaves 16 stored in "Point
    // Style" for the steps after the loop.
    const Case cases[] = {
        // Markers past the first eleven are not point styles of this interface.
        {[&] {
             points->selectPointStyleForEntry(16, "Point Style");
             return points->selectedPointStyleForEntry("Point Style");
         },
         1, {"selectedPointStyleForEntry:  \"Point Style\" has an unexpected point style 16"}},
        // A missing entry is reported once, by the tag lookup.
        {[&] { return points->selectedPointStyleForEntry("Nope"); }, 1,
         {"selectedTagForEntry:  Could not find the entry \"Nope\""}},
        {[&] { return points->selectedLineStyleForEntry("Point Style"); }, 1,
         {"selectedLineStyleForEntry:  \"Point Style\" needs to be a line style input"}},
        {[&] { return points->selectedLineStyleForEntry("Nope"); }, 1,
         {"selectedLineStyleForEntry:  Could not find the entry \"Nope\""}},
    };
    for (const Case& c : cases) {
        clear();
        EXPECT_EQ(c.ask(), c.answer);
        EXPECT_EQ(reports(), c.reports);
    }

    // A host's marker menu gets the markers' pictures and then follows the setting
    // (a marker the host's menu does not offer is not taken).
    auto markers = std::make_shared<platform::PopUpButton>();
    // The tags matter here, not the positions: "Box" stands at index 2 but carries marker 6.
    // Leaving 16 out is deliberate, because the last step of the test needs a marker this menu
    // lacks.
    markers->addItemWithTitle("No Point", 1);
    markers->addItemWithTitle("Circle", 2);
    markers->addItemWithTitle("Box", 6);
    ASSERT_TRUE(points->connectMenuToEntry(markers, "Point Style"));
    // The item for tag 1 keeps its words, while the one for tag 6 loses its title and gets the
    // image name that KRPointsMarkers gives for 6.
    EXPECT_EQ(markers->itemAtIndex(0)->title(), "No Point");
    EXPECT_EQ(markers->itemAtIndex(2)->title(), "");
    EXPECT_EQ(markers->itemAtIndex(2)->imageName(), KRPointsMarkers::menuImageName(6));
    points->selectPointStyleForEntry(6, "Point Style");
    EXPECT_EQ(markers->selectedTag(), 6);
    // The same call stored 16 earlier, when no host menu was connected. Now the connected menu has
    // no item with that tag, so the setting stays at 6.
    points->selectPointStyleForEntry(16, "Point Style");
    EXPECT_EQ(points->selectedPointStyleForEntry("Point Style"), 6);
}

TEST_F(MBCommandStylesTest, PatternsTakeOnlyWhatIsGiven) {
    auto pattern = attach<KRPatternInputController>("Test Pattern");
    // A width is put in first so that "unchanged" can be seen: the call below passes none and must
    // leave 2.5 standing.
    pattern->lineWidth().setNumberStringRecordUndo("2.5", false);
    const VQColor red = VQColor::rgb(1, 0, 0), blue = VQColor::rgb(0, 0, 1);
    // An empty optional means leave that part alone, not reset it. This call gives type 4 and a
    // foreground; the next one gives type 2, a background and a width, so between them each
    // optional part is once given and once left out.
    ASSERT_TRUE(plot->setPatternTypeForegroundBackgroundWidthForEntry(4, red, std::nullopt, std::nullopt, "Test Pattern"));
    EXPECT_EQ(pattern->patternType().whichTagSelected(), 4);
    EXPECT_EQ(pattern->foreground().color(), red);
    // The starting background isn't assumed to be a certain colour, just not to have taken the
    // foreground's red.
    EXPECT_NE(pattern->background().color(), red);
    EXPECT_EQ(pattern->lineWidth().currentString(), "2.5");  // no width: unchanged
    ASSERT_TRUE(plot->setPatternTypeForegroundBackgroundWidthForEntry(2, std::nullopt, blue, "0.75", "Test Pattern"));
    EXPECT_EQ(pattern->patternType().whichTagSelected(), 2);
    // Red was set by the first call and the second passed no foreground, so it has to survive.
    EXPECT_EQ(pattern->foreground().color(), red);
    EXPECT_EQ(pattern->background().color(), blue);
    EXPECT_EQ(pattern->lineWidth().currentString(), "0.75");
    EXPECT_TRUE(reports().empty());

    // "Line Style" exists but is another kind of input, and "Nope" doesn't exist. Both calls ask
    // for type 1, so the type still being 2 afterwards shows that neither reached the attached
    // pattern.
    EXPECT_FALSE(plot->setPatternTypeForegroundBackgroundWidthForEntry(1, red, red, "1", "Line Style"));
    EXPECT_FALSE(plot->setPatternTypeForegroundBackgroundWidthForEntry(1, red, red, "1", "Nope"));
    EXPECT_EQ(pattern->patternType().whichTagSelected(), 2);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "setPatternType:foreground:background:width:forEntry:  \"Line Style\" needs to be a pattern input",
                             "setPatternType:foreground:background:width:forEntry:  Could not find the entry \"Nope\""}));
}

TEST_F(MBCommandStylesTest, FontsAndColourSchemesByEntryName) {
    auto font = platform::GraphicsFont::named("Helvetica", 17);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(plot->setFontForEntry(font, "Label Font"));
    auto* fonts = input<KRFontInputController>(plot, "Label Font");
    ASSERT_NE(fonts->userFont(), nullptr);
    // The given font lands in the user font slot. Whether the setting draws with it is a separate
    // choice, made by the font style menu, which is why the next check compares with fonts->font()
    // and not with the font given.
    EXPECT_EQ(fonts->userFont()->pointSize(), 17);
    // What the setting draws with, which is the font given once the user's font is chosen.
    EXPECT_EQ(plot->getFontForEntry("Label Font"), fonts->font());
    // Switching the style to the user's font makes the getter answer the very object passed in;
    // the comparison is between pointers, not between names and sizes.
    fonts->fontStyle()->setTagRecordUndo(KRFontInputController::kUserFont, false);
    EXPECT_EQ(plot->getFontForEntry("Label Font"), font);

    auto schemeInput = attach<KRColorSchemeInputController>("Test Scheme");
    // Null here is an ordinary answer and must log nothing, as the empty report list below
    // confirms. The null answers at the end of the test come with a report, so null alone doesn't
    // tell a caller what happened.
    EXPECT_EQ(plot->getColorSchemeForEntry("Test Scheme"), nullptr);  // none chosen yet
    auto scheme = controller->addColorSchemeWithName("Heat");
    ASSERT_NE(scheme, nullptr);
    plot->setColorSchemeForEntry(scheme, "Test Scheme");
    EXPECT_EQ(plot->getColorSchemeForEntry("Test Scheme"), scheme);  // the controller's one wrapper
    EXPECT_TRUE(reports().empty());

    // Nothing comes back from this call that the test could check, so its refusal is seen in the
    // log alone. The four reports below must stand in the order of these four calls.
    plot->setColorSchemeForEntry(scheme, "Label Font");
    EXPECT_FALSE(plot->setFontForEntry(font, "Line Style"));
    EXPECT_EQ(plot->getFontForEntry("Nope"), nullptr);
    EXPECT_EQ(plot->getColorSchemeForEntry("Label Font"), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"setColorScheme:forEntry:  \"Label Font\" needs to be a color scheme input",
                                                   "setFont:forEntry:  \"Line Style\" needs to be a font input",
                                                   "getFontForEntry:  Could not find the entry \"Nope\"",
                                                   "getColorSchemeForEntry:  \"Label Font\" needs to be a color scheme input"}));
}

TEST_F(MBCommandStylesTest, TokenPatternAndLineStyleControlsFollowTheirSettings) {
    auto field = std::make_shared<platform::TokenField>();
    auto button = std::make_shared<KRAddTokenButton>();
    // Connecting ties both ends: the setting learns its field, and the button learns which token
    // controller it adds to.
    ASSERT_TRUE(plot->connectTokenFieldTokenButtonToEntry(field, button, "Legend"));
    auto* legend = input<KRTokenInputController>(plot, "Legend");
    EXPECT_EQ(legend->field(), field);
    EXPECT_EQ(button->tokenController(), legend);
    plot->setTokensForEntry({MBToken::tokenWithString("speed")}, "Legend");
    EXPECT_EQ(field->objectValue().size(), 1u);

    // The host's menu holds the line types as its items.
    auto menu = std::make_shared<platform::PopUpButton>();
    // The setting finds an item by its tag, so the titles can be anything, but the type selected
    // below, 4, must be among the tags 1 to 7.
    for (int tag = 1; tag <= 7; ++tag) menu->addItemWithTitle("Type " + std::to_string(tag), tag);
    auto well = std::make_shared<KRColorWell>();
    auto width = std::make_shared<platform::TextField>();
    ASSERT_TRUE(plot->connectLineStyleMenuColorWidthToEntry(menu, well, width, "Line Style"));
    auto* line = input<KRLineStyleInputController>(plot, "Line Style");
    // The style and colour are set after the controls are connected, so the menu and the well show
    // that a later change is passed on, not just that a value was copied while connecting. One
    // entry name, "Line Style", reaches the type as well as the colour.
    plot->selectLineStyleForEntry(4, "Line Style");
    EXPECT_EQ(menu->selectedTag(), 4);
    plot->setColorForEntry(VQColor::rgb(0, 1, 0), "Line Style");
    EXPECT_EQ(well->color(), VQColor::rgb(0, 1, 0));
    EXPECT_EQ(line->lineWidthController()->field(), width);

    auto pattern = attach<KRPatternInputController>("Test Pattern");
    auto patternMenu = std::make_shared<platform::PopUpButton>();
    auto foreground = std::make_shared<KRColorWell>(), background = std::make_shared<KRColorWell>();
    auto lineWidth = std::make_shared<platform::TextField>();
    ASSERT_TRUE(plot->connectPatternMenuForegroundBackgroundLineWidthToEntry(patternMenu, foreground, background,
                                                                             lineWidth, "Test Pattern"));
    EXPECT_TRUE(pattern->hasConnectedUI());
    // No background is given, so the checks look at the foreground well and the width field, the
    // two controls that were given a new value.
    plot->setPatternTypeForegroundBackgroundWidthForEntry(3, VQColor::rgb(1, 0, 0), std::nullopt, "1.5", "Test Pattern");
    EXPECT_EQ(foreground->color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(lineWidth->stringValue(), "1.5");
    EXPECT_TRUE(reports().empty());

    struct Case {
        std::function<bool()> bind;
        std::string report;
    };
    // The first four rows pair a wrong kind with a missing name, using "Line Style" and "Legend"
    // as the wrong kind for each other. Controls that don't matter to a row are null, since the
    // entry is what gets refused. Each message starts with the name of the call that was made.
    const Case refusals[] = {
        {[&] { return plot->connectTokenFieldTokenButtonToEntry(field, nullptr, "Line Style"); },
         "connectTokenField:tokenButton:toEntry:  \"Line Style\" needs to be a token field"},
        {[&] { return plot->connectTokenFieldTokenButtonToEntry(field, nullptr, "Nope"); },
         "connectTokenField:tokenButton:toEntry:  Could not find the entry \"Nope\""},
        {[&] { return plot->connectLineStyleMenuColorWidthToEntry(menu, nullptr, nullptr, "Legend"); },
         "connectLineStyleMenu:color:width:toEntry:  \"Legend\" needs to be a line style input"},
        {[&] { return plot->connectLineStyleMenuColorWidthToEntry(menu, nullptr, nullptr, "Nope"); },
         "connectLineStyleMenu:color:width:toEntry:  Could not find the entry \"Nope\""},
        {[&] { return plot->connectPatternMenuForegroundBackgroundLineWidthToEntry(menu, nullptr, nullptr, nullptr, "X"); },
         "connectPatternMenu:foreground:background:lineWidth:toEntry:  \"X\" needs to be a pattern input"},
        {[&] { return plot->connectColumnMenuToEntry(menu, "Legend"); },
         "connectColumnMenu:toEntry:  \"Legend\" needs to be a column selector"},
    };
    for (const Case& c : refusals) {
        clear();
        // Streaming the expected report into the failure text tells which row went wrong.
        EXPECT_FALSE(c.bind()) << c.report;
        EXPECT_EQ(reports(), (std::vector<std::string>{c.report}));
    }
}

TEST_F(MBCommandStylesTest, OldLineEntriesBindTheLineStyleAndColumnMenusAreTakenEitherWay) {
    // The tail shared by both reports. It begins with a space because the name of the call, ending
    // in a colon, is put in front of it.
    const std::string advice =
        " In 2.0, the line style mechanism changed.  Use connectLineStyleMenu:color:width:toEntry: instead to set a line "
        "style.";
    auto* line = input<KRLineStyleInputController>(plot, "Line Style");
    auto well = std::make_shared<KRColorWell>();
    // "Line Color" and "Line Width" are old names that lead to parts of the "Line Style" input.
    // The binding succeeds and returns true, yet advice is logged, so here a report doesn't mean
    // failure.
    EXPECT_TRUE(plot->connectColorWellToEntry(well, "Line Color"));
    EXPECT_EQ(line->lineColorController()->colorWell(), well);
    auto field = std::make_shared<platform::TextField>();
    EXPECT_TRUE(plot->connectFieldToEntry(field, "Line Width"));
    EXPECT_EQ(line->lineWidthController()->field(), field);
    EXPECT_EQ(reports(), (std::vector<std::string>{"connectColorWell:toEntry:" + advice, "connectField:toEntry:" + advice}));
    // Without a line style the old names are just missing.
    clear();
    // The axis settings have no line style to lead to, so the same name gives false and the usual
    // missing-entry report, without the advice.
    EXPECT_FALSE(controller->axisSettings()->connectColorWellToEntry(well, "Line Color"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"connectColorWell:toEntry:  Could not find the entry \"Line Color\""}));

    clear();
    auto columnMenu = std::make_shared<KRColumnSelectorMenu>();
    EXPECT_TRUE(plot->connectColumnMenuToEntry(columnMenu, "X"));
    EXPECT_EQ(input<KRColumnSelectorController>(plot, "X")->popUpMenu(), columnMenu);
    EXPECT_TRUE(reports().empty());
    // A plain pop-up is reported, and the selector does not take it.
    auto plain = std::make_shared<platform::PopUpButton>();
    // "Y" is a proper column selector, so it is the type of the menu that is refused here, not the
    // entry. The selector is left with no menu at all.
    EXPECT_FALSE(plot->connectColumnMenuToEntry(plain, "Y"));
    EXPECT_EQ(input<KRColumnSelectorController>(plot, "Y")->popUpMenu(), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"connectColumnMenu:toEntry:  Menu for \"Y\" needs to have the type "
                                                   "KRColumnSelectorMenu (derived from NSPopUpButton *)"}));

    clear();
    // Two refusals that differ in the log: a plain view has the wrong type and is reported, while
    // a real axis selector also gets false but no report.
    EXPECT_FALSE(plot->connectAxisSelector(std::make_shared<platform::View>()));
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "connectAxisSelector: Argument needs to be a MBAxisSelector.  This view is derived from NSView."}));
    clear();
    EXPECT_FALSE(plot->connectAxisSelector(std::make_shared<MBYAxisSelector>()));  // the command keeps its own choice
    EXPECT_TRUE(reports().empty());
}

// A function input takes a host field like the text inputs do.
TEST_F(MBCommandStylesTest, AFunctionFieldFollowsItsSetting) {
    auto function = controller->createFunctionCommand();
    ASSERT_NE(function, nullptr);
    auto field = std::make_shared<platform::TextField>();
    ASSERT_TRUE(function->connectFieldToEntry(field, "Function"));
    EXPECT_EQ(input<KRFunctionInputController>(function, "Function")->field(), field);
    // The text is set after the field was connected, so the field can have "sin(x)" just by
    // following the setting.
    ASSERT_TRUE(function->setStringForEntry("sin(x)", "Function"));
    EXPECT_EQ(field->stringValue(), "sin(x)");
    EXPECT_TRUE(function->hasConnectedUI());
    EXPECT_TRUE(reports().empty());
}

}  // namespace
