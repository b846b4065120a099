/*
 * Checks the style and canvas settings of a graph, from the values they derive for drawing to the
 * controls that edit them. A test builds a fixture with its own document, changes settings through
 * property lists, undoable edits or clicks on the real controls, and reads back derived numbers,
 * stored lists, views or the undo count. Style sets share one group of live settings: the active
 * set's values are the live ones, while the others keep snapshots that are swapped in when they
 * are chosen. Messages and beeps are counted for the whole program, so tests clear them or compare
 * against an earlier count.
 */
#include "app/Model/CommandBase/KRStyleSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRNumberStepper.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRStyleColorPresets.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_style_settings_test_file {

namespace {
using graph_test::GraphDocument;

// The references are taken from the graph, so it has to be declared before them and live as long
// as they do.
struct Fixture {
    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    KRStyleSettings& style = *graph->styleSettingsCommand();
    KRCanvasSettings& canvas = *graph->canvasSettingsCommand();
};

platform::PropertyList S(const char* s) { return platform::PropertyList::string(s); }
}  // namespace

TEST(KRStyleSettings, DefaultsAndWidths) {
    Fixture f;
    EXPECT_EQ(f.style.type(), "Style Settings");
    EXPECT_DOUBLE_EQ(*f.style.mainLineWidth()->number(), 0.5);
    EXPECT_DOUBLE_EQ(*f.style.markerSize()->number(), 5);
    EXPECT_EQ(f.style.language(), 100);
    EXPECT_TRUE(f.style.shouldDrawGrid());
    EXPECT_EQ(f.style.colorNumber(0), nullptr);
    EXPECT_EQ(f.style.colorNumber(15), nullptr);
    EXPECT_NE(f.style.colorNumber(14), nullptr);
    // "Grid Width" is "pen": it follows the line width.
    EXPECT_DOUBLE_EQ(f.style.gridLineWidth(), 0.5);
    f.doc.inStream([&] { f.style.mainLineWidth()->setNumberStringRecordUndo("2", true); });
    EXPECT_DOUBLE_EQ(f.style.gridLineWidth(), 2);
    // The grid width is held between 0 and 300, so -1 becomes 0 and 400 becomes 300. The stored
    // text is a string because a width may also be an expression.
    f.style.objectWithName("Grid Width")->setFromPropertyList(S("-1"));
    EXPECT_DOUBLE_EQ(f.style.gridLineWidth(), 0);
    f.style.objectWithName("Grid Width")->setFromPropertyList(S("400"));
    EXPECT_DOUBLE_EQ(f.style.gridLineWidth(), 300);
    // A negative axis width is not brought to 0 as the grid width is, but gives 0.5. The line
    // width is 2 at this point, so the 0.5 does not come from there.
    f.style.axisLineWidth()->setFromPropertyList(S("-1"));
    EXPECT_DOUBLE_EQ(f.style.boxLineWidth(), 0.5);
    // Lengths are in points, and an inch has 72 of them.
    f.style.axisLineWidth()->setFromPropertyList(S("1in"));
    EXPECT_DOUBLE_EQ(f.style.boxLineWidth(), 72);
}

TEST(KRStyleSettings, TickLengthsFollowTheFontAndTheAxisLine) {
    // A minor tick is half a major one in each row. The length grows more slowly than the font:
    // from 6 to 24 points it goes from 4 to 9.6. A thick axis line lengthens the ticks, from 8 to
    // 16 for a 12-point font with a width of 4, and a missing axis width leaves the 8.
    struct Case {
        double font;
        std::optional<double> axisWidth;
        double major, minor;
    } cases[] = {{6, 1, 4, 2}, {24, 1, 9.6, 4.8}, {12, 4, 16, 8}, {12, std::nullopt, 8, 4}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(KRStyleSettings::tickLength(true, 2, c.font, c.axisWidth, true), c.major) << c.font;
        EXPECT_DOUBLE_EQ(KRStyleSettings::tickLength(false, 2, c.font, c.axisWidth, true), c.minor) << c.font;
    }
    // With the last argument false a minor tick has no length at all.
    EXPECT_DOUBLE_EQ(KRStyleSettings::tickLength(false, 2, 12, 1, false), 0);
    // The second argument scales the length: at 12 points a value of 2 gives 8 and a value of 3
    // gives 12.
    EXPECT_DOUBLE_EQ(KRStyleSettings::tickLength(true, 3, 12, 1, true), 12);
    Fixture f;
    EXPECT_DOUBLE_EQ(f.style.majorTickLength(), 8);
    EXPECT_DOUBLE_EQ(f.style.tickMarkSpaceX(), 8);
    // This placement halves the space kept for the ticks, from 8 to 4, below the graph as well as
    // on its left.
    f.style.tickPlacementSelector()->setTagNoNotification(4);
    EXPECT_DOUBLE_EQ(f.style.tickMarkSpaceX(), 4);
    EXPECT_DOUBLE_EQ(f.style.tickMarkSpaceOnLeft(), 4);
}

TEST(KRStyleSettings, DashPatternsKeepUsableValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Negative and infinite entries are dropped and the rest close up in order. Zero stays, as a
    // dash or a gap may have no length.
    EXPECT_EQ(KRStyleSettings::usableDashes({3, -1, inf, 0, 2}), (std::vector<double>{3, 0, 2}));
    // A pattern is cut to its first 20 entries, however long the list is.
    EXPECT_EQ(KRStyleSettings::usableDashes(std::vector<double>(25, 1.0)).size(), 20u);
    Fixture f;
    EXPECT_EQ(f.style.dashPatternForLine(1), (std::vector<double>{2, 4}));
    // Names may be used in a definition: "pen" is the line width, 0.5 by default, and "point" the
    // marker size, 5 by default.
    f.style.definitionForLineType(2)->setFromPropertyList(S("pen,point"));
    EXPECT_EQ(f.style.dashPatternForLine(2), (std::vector<double>{0.5, 5}));
    // Emptied first, so that the message found below must come from the call with the bad index.
    app_test::clearMessages();
    EXPECT_EQ(f.style.dashPatternForLine(5), std::nullopt);
    EXPECT_TRUE(app_test::received("Invalid index"));
}

TEST(KRStyleSettings, SeparatorsAndDateLabels) {
    Fixture f;
    f.style.setDecimalTag(1);
    f.style.setThousandsTag(1);
    EXPECT_EQ(f.style.thousandsSeparator(), ",");
    // Only the decimal tag changes, yet the thousands separator turns from a comma into a point.
    // The tag 1 therefore stands for no fixed character, and the separator depends on both tags.
    f.style.setDecimalTag(2);
    EXPECT_EQ(f.style.thousandsSeparator(), ".");
    f.style.setThousandsTag(2);
    EXPECT_EQ(f.style.thousandsSeparator(), " ");
    EXPECT_EQ(f.style.formatDate(0, 0, 86400), "1/1");
    // Day 365 after the start of 1970 is 1 January 1971, and 35 days more give 5 February; 3900
    // seconds are 1:05. With a range of 400 days the year is written too.
    const double t = 86400.0 * 400 + 3900;
    EXPECT_EQ(f.style.formatDate(t, 0, 86400.0 * 400), "1971/2/5 1:05");
    // With a range of one hour the seconds are shown, and the half second is dropped.
    EXPECT_EQ(f.style.formatDate(30.5, 0, 3600), "1/1 0:00:30");
    EXPECT_EQ(f.style.formatNumber(3.14159), "3.142");
}

TEST(KRStyleSettings, StyleSetsSwapTheLiveValuesWithUndo) {
    Fixture f;
    ASSERT_EQ(f.style.styleLines().size(), 1u);
    // The sets are held by pointer, so this one stays valid when the list grows; it would dangle
    // only once the set itself is removed.
    auto* a = f.style.styleLines()[0].get();
    f.style.mainLineWidth()->setFromPropertyList(S("1"));
    // A new set starts as a copy of the active one, which keeps the values.
    f.doc.inStream([&] { f.style.addLineAfter(a); });
    ASSERT_EQ(f.style.styleLines().size(), 2u);
    auto* b = f.style.styleLines()[1].get();
    EXPECT_EQ(f.style.whichIsSelected(), 1);
    EXPECT_TRUE(b->isSelected());
    // Set A is no longer active, so its value is read from the snapshot taken when the new set
    // took over.
    EXPECT_EQ(a->propertiesToSave().get("Line Width")->asString(), "1");
    f.style.mainLineWidth()->setFromPropertyList(S("3"));
    // Back to A: A's values are live, B keeps its own.
    f.doc.inStream([&] { a->makeThisSelected(); });
    EXPECT_EQ(f.style.mainLineWidth()->currentString(), "1");
    // Choosing A first put the live value 3 into B's snapshot; without that step B's change would
    // be lost.
    EXPECT_EQ(b->propertiesToSave().get("Line Width")->asString(), "3");
    // The choice and the values it swapped in are undone together, so B is active with 3 again,
    // and redo brings back A with 1.
    f.doc.undo.undo();
    EXPECT_EQ(f.style.whichIsSelected(), 1);
    EXPECT_EQ(f.style.mainLineWidth()->currentString(), "3");
    f.doc.undo.redo();
    EXPECT_EQ(f.style.whichIsSelected(), 0);
    EXPECT_EQ(f.style.mainLineWidth()->currentString(), "1");
    // The active set and the only set are never removed.
    f.style.removeLine(a);
    // A is the active set after the redo, so the request to remove it leaves both sets in place.
    EXPECT_EQ(f.style.styleLines().size(), 2u);
    // Names are addressed by position for undo.
    EXPECT_EQ(f.style.findKeyFor(*b->text()), std::optional<std::string>("2"));
    // Keys are positions counted from 1, so with two sets "1" and "2" are valid; "0", "3" and text
    // that is no number find nothing.
    EXPECT_EQ(f.style.targetForKey("2"), b->text());
    for (const char* key : {"0", "3", "x"}) EXPECT_EQ(f.style.targetForKey(key), nullptr) << key;
    // Written for a document, the active set stores no snapshot values.
    platform::PropertyList forDocument = platform::PropertyList::dictionary({{"Wrapper", S("/nowhere")}});
    // The same active set is written in two ways. For a list that carries a "Wrapper" its
    // properties stay empty, while for an empty list, below, they are filled in.
    platform::PropertyList stored = f.style.propertyList(forDocument);
    EXPECT_EQ(stored.get("Styles")->at(0)->get("Properties")->size(), 0u);
    EXPECT_GT(f.style.propertyList(platform::PropertyList()).get("Styles")->at(0)->get("Properties")->size(), 0u);
    // B is neither active nor the only set, so this removal goes through.
    f.doc.inStream([&] { f.style.removeLine(b); });
    EXPECT_EQ(f.style.styleLines().size(), 1u);
}

// The open row shows a row per set above the settings' lines, the active
// set's radio on and its "−" off; its buttons, clicked, add a set (the row
// a set taller), make another active (a click on the active one changes
// nothing) and remove one (the row shorter again).
TEST(KRStyleSettings, TheSetsRowsButtonsWorkTheSets) {
    Fixture f;
    f.style.styleLines()[0]->text()->setFromPropertyList(S("Print"));
    // The list view is asked for before the row's own view is tested, and it is held so that the
    // controls stay alive during the clicks.
    auto row = f.style.containingListView();
    ASSERT_TRUE(row && f.style.rowView());
    f.style.setOpen(true);
    // Measured with one set, as the height that adding and removing a set are compared with.
    const double openHeight = f.style.rowView()->height();
    ASSERT_TRUE(f.style.styleLinesView());
    KRStyleSettingsSingleLine* a = f.style.styleLines()[0].get();
    ASSERT_TRUE(a->radioButton() && a->radioButton()->isRadio());
    EXPECT_EQ(a->radioButton()->state(), platform::Button::kOn);
    EXPECT_FALSE(a->minusButton()->isEnabled());
    EXPECT_EQ(f.style.styleLinesView()->subviews().size(), 1u);
    EXPECT_EQ(a->containingView()->superview(), f.style.styleLinesView().get());
    ASSERT_TRUE(a->text()->field());
    EXPECT_EQ(a->text()->field()->stringValue(), "Print");

    a->plusButton()->click();
    ASSERT_EQ(f.style.styleLines().size(), 2u);
    KRStyleSettingsSingleLine* b = f.style.styleLines()[1].get();
    EXPECT_EQ(f.style.rowView()->height(), openHeight + KRStyleSettingsSingleLine::kHeight);
    EXPECT_EQ(f.style.styleLinesView()->subviews().size(), 2u);
    // The new set is the active one, below the first.
    ASSERT_TRUE(b->radioButton());
    EXPECT_EQ(b->radioButton()->state(), platform::Button::kOn);
    EXPECT_EQ(a->radioButton()->state(), platform::Button::kOff);
    EXPECT_TRUE(a->minusButton()->isEnabled());
    // The y axis points up, so the smaller y is the lower place on the screen.
    EXPECT_LT(b->containingView()->frame().y, a->containingView()->frame().y);

    // B is active here, so the 3 belongs to B and must be found in its snapshot after the click on
    // A.
    f.style.mainLineWidth()->setFromPropertyList(S("3"));
    a->radioButton()->click();
    EXPECT_EQ(f.style.whichIsSelected(), 0);
    EXPECT_EQ(a->radioButton()->state(), platform::Button::kOn);
    EXPECT_EQ(b->radioButton()->state(), platform::Button::kOff);
    EXPECT_EQ(b->propertiesToSave().get("Line Width")->asString(), "3");
    a->radioButton()->click();
    EXPECT_EQ(f.style.whichIsSelected(), 0);
    EXPECT_EQ(a->radioButton()->state(), platform::Button::kOn);
    // One undo step for the choice: undone, B is active again with its values.
    f.doc.undo.undo();
    // If the second click on A had been recorded as well, this single undo would still leave A
    // active.
    EXPECT_EQ(f.style.whichIsSelected(), 1);
    EXPECT_EQ(b->radioButton()->state(), platform::Button::kOn);
    EXPECT_EQ(f.style.mainLineWidth()->currentString(), "3");

    // "−" on the active set beeps and does nothing; on the other it goes, and the row shrinks.
    const int beeps = platform::Application::beepCount();
    b->minusButton()->click();
    EXPECT_EQ(f.style.styleLines().size(), 2u);
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    // The undo above made B active again, which is why A can now be removed by its button.
    a->minusButton()->click();
    ASSERT_EQ(f.style.styleLines().size(), 1u);
    EXPECT_EQ(f.style.rowView()->height(), openHeight);
    EXPECT_EQ(f.style.styleLinesView()->subviews().size(), 1u);
}

TEST(KRStyleSettings, StoredStyleSetsAreReadSafely) {
    Fixture f;
    // A stored index outside the list falls back to 0: with three sets both -1 and 7 select the
    // first, while 1 with two sets is kept. Something that is no list gives one default set, as an
    // empty list does.
    struct Case {
        platform::PropertyList styles, which;
        size_t sets;
        int64_t selected;
    } cases[] = {
        {platform::PropertyList::array({platform::PropertyList::dictionary(), platform::PropertyList::dictionary(), platform::PropertyList::dictionary()}),
         platform::PropertyList::integer(-1), 3, 0},
        {platform::PropertyList::array({platform::PropertyList::dictionary(), platform::PropertyList::dictionary(), platform::PropertyList::dictionary()}),
         platform::PropertyList::integer(7), 3, 0},
        {platform::PropertyList::array({platform::PropertyList::dictionary(), platform::PropertyList::dictionary()}), platform::PropertyList::integer(1), 2, 1},
        // An empty list would leave no set at all: one default set instead.
        {platform::PropertyList::array(), platform::PropertyList::integer(0), 1, 0},
        {S("not a list"), platform::PropertyList(), 1, 0},
    };
    for (const auto& c : cases) {
        auto style = DataDrawingCommand::createNewFor<KRStyleSettings>(f.graph.get());
        platform::PropertyList list = platform::PropertyList::dictionary({{"Styles", c.styles}});
        // For the row without an index the key is left out altogether, which checks a missing
        // entry and not an empty one.
        if (!c.which.isNone()) list.set("Which Style Set", c.which);
        style->fillFromPropertyListDataFile(list, nullptr);
        EXPECT_EQ(style->styleLines().size(), c.sets);
        EXPECT_EQ(style->whichIsSelected(), c.selected);
        // The index and the set's own flag have to agree, as the row's radio buttons show the
        // choice for each set.
        EXPECT_TRUE(style->styleLines()[static_cast<size_t>(c.selected)]->isSelected());
    }
}

TEST(KRCanvasSettings, DrawingSizesInLengthUnits) {
    Fixture f;
    // A size of 0 by 0 means that no drawing size is specified.
    EXPECT_EQ(f.canvas.overwriteSizeWith(), (std::pair<double, double>{0, 0}));
    EXPECT_FALSE(f.canvas.drawingSizeSpecified());
    f.canvas.drawingSizeOption()->setTagNoNotification(2);
    EXPECT_EQ(f.canvas.overwriteSizeWith(), (std::pair<double, double>{360, 216}));
    // A centimetre is 72 / 2.54, about 28.35 points, so 10cm is about 283.5. The sign is dropped
    // and each side is then held between 3 and 100000 on its own: "1,1" gives 3 by 3, and "2pen"
    // is 2 × 0.5 = 1 and so becomes 3 too.
    struct Case {
        const char* text;
        double w, h;
    } cases[] = {{"10cm,5cm", 72 / 2.54 * 10, 72 / 2.54 * 5},
                 {"1,1", 3, 3},
                 {"-400,200", 400, 200},
                 {"1000000,10", 100000, 10},
                 {"2pen,point", 3, 5}};
    for (const auto& c : cases) {
        f.canvas.drawingSize()->setFromPropertyList(S(c.text));
        auto size = f.canvas.overwriteSizeWith();
        EXPECT_NEAR(size.first, c.w, 1e-9) << c.text;
        EXPECT_NEAR(size.second, c.h, 1e-9) << c.text;
    }
    EXPECT_DOUBLE_EQ(f.canvas.drawingMagnification(), 1);
    f.canvas.objectWithName("Drawing Magnification")->setFromPropertyList(platform::PropertyList::integer(150));
    EXPECT_DOUBLE_EQ(f.canvas.drawingMagnification(), 1.5);
    // A percentage far out of range is not cut to a limit but counts as 100 %.
    f.canvas.objectWithName("Drawing Magnification")->setFromPropertyList(platform::PropertyList::integer(100000));
    EXPECT_DOUBLE_EQ(f.canvas.drawingMagnification(), 1);
    // The value still stored counts as 100 %, the case in which the screen's pixels and
    // millimetres are used. 1440 / 72 × 25.4 is 508, and divided by 286 that gives about 1.78.
    EXPECT_NEAR(f.canvas.drawingMagnification(std::make_pair(1440.0, 286.0)), 1440.0 / 72 * 25.4 / 286, 1e-12);
    // A 96-dpi screen 1600 pixels across: a point takes 96 / 72 of a pixel,
    // so a page 2 inches (144 points) wide is drawn 192 pixels wide.
    EXPECT_NEAR(144 * f.canvas.drawingMagnification(std::make_pair(1600.0, 1600 * 25.4 / 96)), 192, 1e-9);
    // A screen that tells no size (or a nonsense one) keeps 100 %.
    for (double mm : {0.0, -5.0, std::nan("")})
        EXPECT_DOUBLE_EQ(f.canvas.drawingMagnification(std::make_pair(1600.0, mm)), 1) << mm;
    // Another magnification ignores the screen.
    f.canvas.objectWithName("Drawing Magnification")->setFromPropertyList(platform::PropertyList::integer(50));
    // The chosen 50 % is used as it is, although this screen has a valid size.
    EXPECT_DOUBLE_EQ(f.canvas.drawingMagnification(std::make_pair(1600.0, 423.0)), 0.5);
}

TEST(KRCanvasSettings, TitleSpacingMarginsAndOldFills) {
    Fixture f;
    // Cleared at the start, so the check for messages further down covers every margin and spacing
    // read in between.
    app_test::clearMessages();
    f.canvas.objectWithName("Below Title")->setFromPropertyList(platform::PropertyList::integer(10));
    f.canvas.objectWithName("Below Title Exactly")->setFromPropertyList(S("2000"));
    // The exact spacing is held between -1000 and 1000, so a negative value may pull the graph
    // towards the title, but only so far.
    EXPECT_DOUBLE_EQ(f.canvas.spaceBelowPlotTitle(10), 1000);
    f.canvas.objectWithName("Below Title Exactly")->setFromPropertyList(S("-2000"));
    EXPECT_DOUBLE_EQ(f.canvas.spaceBelowPlotTitle(10), -1000);
    f.canvas.objectWithName("Above Title")->setFromPropertyList(platform::PropertyList::integer(3));
    // This choice gives half of the 10 passed in.
    EXPECT_DOUBLE_EQ(f.canvas.spaceAbovePlotTitle(10), 5);
    // The fixture has no title text, and the space for the title is 0 although spacings above and
    // below are set.
    EXPECT_DOUBLE_EQ(f.canvas.spaceForPlotTitle(1, 7, 10, 1), 0);
    // An empty margin setting hands back the 12 it was given, so the graph keeps its own space.
    EXPECT_DOUBLE_EQ(f.canvas.modifySpaceOnLeft(12, {360, 200}), 12);
    f.canvas.objectWithName("Left")->setFromPropertyList(S("Width/10"));
    // The expression replaces the 12 and is worked out from the size passed in: 360 / 10 = 36.
    EXPECT_DOUBLE_EQ(f.canvas.modifySpaceOnLeft(12, {360, 200}), 36);
    f.canvas.objectWithName("Left")->setFromPropertyList(S("1e9"));
    // A margin is cut off at 10000, so a huge entry cannot push the graph arbitrarily far.
    EXPECT_DOUBLE_EQ(f.canvas.modifySpaceOnLeft(12, {360, 200}), 10000);
    // Reading a margin is no misuse of its text.
    EXPECT_TRUE(app_test::messages().empty()) << app_test::messages().front();
    platform::PropertyList list = platform::PropertyList::dictionary(
        {{"Background", platform::PropertyList::dictionary({{"Type", platform::PropertyList::integer(5)}})},
         {"FG", platform::PropertyList::dictionary({{"Type", platform::PropertyList::integer(2)}})}});
    f.canvas.fillFromPropertyListDataFile(list, nullptr);
    platform::PropertyList written = f.canvas.propertyList(platform::PropertyList());
    // The stored background kind 5 is turned into 7 on reading, and it is the 7 that is written
    // back. The foreground's kind 2 passes unchanged.
    EXPECT_EQ(written.get("Background")->get("Type")->asInteger(), 7);
    EXPECT_EQ(written.get("FG")->get("Type")->asInteger(), 2);
    EXPECT_DOUBLE_EQ(KRCanvasSettings::knownLengthConstants().at("mm"), 72 / 25.4);
}

namespace {

// The line a dash preview shows: its style, none without a drawing.
VQDrawingStyleCurve::Ptr previewLine(const MBGraphicView& view) {
    // A drawing that does not hold exactly one object counts as none, so a style that comes back
    // also proves that the preview is a single line collection.
    if (!view.graphic() || view.graphic()->count() != 1) return nullptr;
    auto* line = dynamic_cast<const VQDrawingPathLineCollection*>(view.graphic()->objectAtIndex(0).get());
    return line ? line->curveStyle() : nullptr;
}

}  // namespace

TEST(KRStyleSettings, TheDashPreviewsDrawTheirDefinitionAndRedrawWhenItOrTheAppearanceChanges) {
    Fixture f;
    KRStyleDashPreviews& previews = f.style.dashPreviews();
    // Previews are numbered like the dash definitions, from 1, so both 0 and 5 give null.
    EXPECT_FALSE(previews.preview(0));
    EXPECT_FALSE(previews.preview(5));
    MBGraphicView* one = previews.preview(1);
    MBGraphicView* two = previews.preview(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(previews.preview(1), one) << "made once";
    // Called directly, as no window is there to ask the view for its drawing.
    previews.updateMBGraphicView(*one);
    auto style = previewLine(*one);
    ASSERT_TRUE(style);
    // The preview has a line width of its own: the graph's is 0.5 here. The pattern is passed on
    // as defined and not scaled by that width.
    EXPECT_EQ(style->lineWidth(), 2);
    EXPECT_EQ(style->dashPattern(), (std::vector<double>{2, 4}));
    // A definition without usable values draws a solid line.
    f.style.definitionForLineType(2)->setFromPropertyList(S("-1,inf"));
    previews.updateMBGraphicView(*two);
    ASSERT_TRUE(previewLine(*two));
    // Both entries are unusable and dropped, and an empty pattern means an unbroken line, not a
    // missing one.
    EXPECT_TRUE(previewLine(*two)->dashPattern().empty());

    // A changed definition and a changed appearance redraw them.
    const int before = one->redrawRequests();
    f.doc.inStream([&] { f.style.definitionForLineType(1)->setStringValue("3,1"); });
    EXPECT_GT(one->redrawRequests(), before);
    // The change only asks for a redraw; the new pattern is in the drawing after this update.
    previews.updateMBGraphicView(*one);
    EXPECT_EQ(previewLine(*one)->dashPattern(), (std::vector<double>{3, 1}));
    previews.updateMBGraphicView(*two);
    // Read after both updates, so that only requests caused by the change of appearance are
    // counted.
    const int beforeDark = one->redrawRequests(), twoBeforeDark = two->redrawRequests();
    // With no listener registered the loop below would do nothing, so this is asserted first. The
    // test then notifies the listeners itself, in place of the document.
    ASSERT_FALSE(f.doc.listeners[KRDocumentNotice::DarkModeChanged].empty());
    for (KRDocumentListener* listener : f.doc.listeners[KRDocumentNotice::DarkModeChanged]) listener->darkModeChanged();
    EXPECT_GT(one->redrawRequests(), beforeDark);
    EXPECT_GT(two->redrawRequests(), twoBeforeDark);

    // A view that is none of the previews has no definition to draw: the call reports it and
    // leaves the view without a drawing.
    MBGraphicView other(10, 10);
    app_test::clearMessages();
    previews.updateMBGraphicView(other);
    EXPECT_TRUE(app_test::received("Not expected"));
    EXPECT_FALSE(other.graphic());
}

// ---- the row's own lines: steppers, dash previews, colour presets ----

namespace {
// Gives the first view of the class asked for, with a parent before its children, or null. The
// result is borrowed from the tree and must not outlive it.
template <class T>
T* find(platform::View& view) {
    if (auto* found = dynamic_cast<T*>(&view)) return found;
    for (const auto& sub : view.subviews())
        if (T* found = find<T>(*sub)) return found;
    return nullptr;
}

// A wrong kind of setting makes the reference cast throw, which fails the test, while an empty
// number reads as -1.
double numberOf(DataDrawingCommand& command, const std::string& name) {
    return dynamic_cast<KRNumberInputController&>(*command.objectWithName(name)).number().value_or(-1);
}

// The share of the middle row's pixels a view inks.
double inkedShare(platform::View& view) {
    auto bitmap = platform::GraphicsContext::createBitmap(int(view.width()), int(view.height()), view.width(),
                                                          view.height());
    view.drawRect(*bitmap, view.bounds());
    const auto pixels = bitmap->drawnPixels();
    // Without readable pixels the share is -1, which fails the near and the greater-than checks
    // alike.
    if (!pixels) return -1;
    const unsigned char* row = pixels->data + (pixels->height / 2) * pixels->stride;
    // Only pixels whose highest byte is above 128 are counted, so half-covered dash ends do not
    // blur the result.
    int inked = 0;
    for (int x = 0; x < pixels->width; ++x) inked += (reinterpret_cast<const uint32_t*>(row)[x] >> 24) > 128;
    return double(inked) / pixels->width;
}
}  // namespace

// Each stepped line, clicked as a user does: one undo step a click, nothing
// at a limit, a typed number beyond the limits brought back by the next step.
TEST(KRStyleSettingLines, EachStepperStepsItsSettingWithinItsLimits) {
    struct Case {
        const char* name;
        double min, max, step;
        bool onCanvas = false;
    } cases[] = {{"Line Width", 0, 10, 0.25},       {"Grid Width", 0, 10, 0.25}, {"Minor Grid Width", 0, 10, 0.25},
                 {"Axis Line Color", 0, 10, 0.25}, {"Marker Size", 2, 40, 1}, {"Below Title Exactly", 0, 50, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Both kinds of settings are handled through their common base class, so one loop body
        // serves the lines of either sheet.
        DataDrawingCommand& command = c.onCanvas ? static_cast<DataDrawingCommand&>(f.canvas) : f.style;
        // Holds the line's views for this round; the stepper and the field found below are plain
        // pointers into them.
        std::shared_ptr<platform::View> line = command.settingControl(c.name);
        ASSERT_TRUE(line);
        KRNumberStepper* stepper = find<KRNumberStepper>(*line);
        ASSERT_TRUE(stepper);
        auto* field = find<platform::TextField>(*line);
        ASSERT_TRUE(field);
        // Typed into the line's field and entered.
        auto set = [&](const std::string& text) {
            field->setStringValue(text);
            field->sendAction();
        };
        auto click = [&](bool up) { (up ? stepper->plusButton() : stepper->minusButton()).click(); };

        set("3");
        // Typing may add undo steps of its own, so the count starts after it.
        const size_t steps = f.doc.undo.undoCount();
        click(true);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), 3 + c.step);
        EXPECT_EQ(f.doc.undo.undoCount(), steps + 1);
        click(false);
        click(false);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), 3 - c.step);
        // One step up and two down make three undo steps; clicks on the same stepper are not
        // merged into one.
        EXPECT_EQ(f.doc.undo.undoCount(), steps + 3);
        f.doc.undo.undo();
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), 3);

        for (const auto& [text, up] : {std::pair{KRInputSupport::standardNumberText(c.max), true},
                                       std::pair{KRInputSupport::standardNumberText(c.min), false}}) {
            set(text);
            const size_t before = f.doc.undo.undoCount();
            click(up);
            EXPECT_EQ(numberOf(command, c.name), up ? c.max : c.min) << "stepped past a limit";
            // Typing the limit is left out of the count, so a difference could come only from the
            // click that had nowhere to go.
            EXPECT_EQ(f.doc.undo.undoCount(), before) << "a step that changes nothing was recorded";
        }
        // Typed beyond the top: kept as typed, the first step down lands on the top.
        set(KRInputSupport::standardNumberText(c.max + 10));
        click(true);
        // The step up must neither raise the number nor pull it down: a marker size typed as 50
        // stays 50, and the next step down gives 40.
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), c.max + 10);
        click(false);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), c.max);
        // A read-only document takes no step.
        f.doc.readOnly = true;
        click(false);
        // The value stands at the top, where a step down is otherwise possible, so it is the
        // read-only flag that holds it.
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), c.max);
    }
    Fixture f;
    EXPECT_FALSE(find<KRNumberStepper>(*f.style.settingControl("Line Color"))) << "a colour has no stepper";
    EXPECT_FALSE(find<KRNumberStepper>(*f.canvas.settingControl("Left"))) << "an empty margin keeps the graph's own";
}

// A dash definition's preview beside its field draws its pattern, and
// draws the new one when the definition changes.
TEST(KRStyleSettingLines, ADashPreviewDrawsItsDefinition) {
    Fixture f;
    std::shared_ptr<platform::View> line = f.style.settingControl("Line 1");
    ASSERT_TRUE(line);
    std::shared_ptr<platform::View> preview;
    // Looks only at the line's direct subviews, which is where the preview stands beside its
    // field.
    for (const auto& sub : line->subviews())
        if (sub->accessibilityLabel() == "Line 1 Preview") preview = sub;
    ASSERT_TRUE(preview);
    // "2,4": a third inked.
    EXPECT_NEAR(inkedShare(*preview), 1.0 / 3, 0.1);
    f.doc.inStream([&] { f.style.definitionForLineType(1)->setStringValueRecordUndo("6,0", true); });
    // No update is called between the edit and this drawing, so the view has to pick up the new
    // definition by itself.
    EXPECT_GT(inkedShare(*preview), 0.9);
    EXPECT_EQ(f.style.dashPreviews().shownPreview(5), nullptr);
}

TEST(KRStyleSettingLines, APresetSetsTheColoursItsPiecesName) {
    // 17 pieces; the third has two parts only; 6, 8 and 15 set nothing.
    std::string text;
    // Piece 2, counted from 0, gets two parts where the others have three.
    for (int j = 0; j < 17; ++j) text += (j ? "," : "") + (j == 2 ? std::string("1:2") : std::to_string(j) + ":0:0");
    const KRStyleColorPreset preset = KRStyleColorPresets::parse(text, "tip");
    EXPECT_EQ(preset.pieces, 17);
    // The map is keyed by position, so the skipped piece leaves a gap at 2 and the colours after
    // it do not move up.
    EXPECT_EQ(preset.colors.size(), 16u);
    EXPECT_FALSE(preset.colors.count(2));
    int set = 0;
    // Of the 16 colours read, those at 6, 8 and 15 have no number, which leaves 13.
    for (const auto& entry : preset.colors) set += KRStyleColorPresets::colorNumberForPosition(entry.first).has_value();
    EXPECT_EQ(set, 13) << "fourteen colours less the skipped piece";
    for (int ignored : {6, 8, 15, 17}) EXPECT_FALSE(KRStyleColorPresets::colorNumberForPosition(ignored));
    // Three positions before 16 are ignored and numbers start at 1, so 16 - 3 + 1 = 14, the
    // highest colour number.
    EXPECT_EQ(KRStyleColorPresets::colorNumberForPosition(16), 14);
    EXPECT_EQ(KRStyleColorPresets::colorNumberForPosition(9), 8);

    // Chosen from the pop-up of the colours' page: one undo step.
    Fixture f;
    const KRPanelEntry entry = KRButtonLine(KRStyleSettings::kColorPresetsLine, "Presets", "pickedEntry:");
    std::shared_ptr<platform::View> control = f.style.buttonLineControl(entry);
    auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
    ASSERT_TRUE(popUp);
    const auto& presets = KRStyleColorPresets::list();
    ASSERT_EQ(popUp->numberOfItems(), int(presets.size()) + 1);
    for (int i = 1; i < popUp->numberOfItems(); ++i) {
        const auto item = popUp->itemAtIndex(i);
        EXPECT_EQ(item->title(), "") << "a preset shows as its picture";
        const auto size = platform::MenuPictures::size(item->imageName());
        ASSERT_TRUE(size) << item->imageName();
        // The label at index 0 has no preset, hence the i - 1; the width follows from the number
        // of pieces, unreadable ones included.
        EXPECT_EQ(size->width, 13 * presets[i - 1].pieces + 1);
    }
    // Kept as a value, so it still holds the old colour after the preset has changed the setting.
    const std::optional<VQColor> before = f.style.colorNumber(2)->color();
    const size_t steps = f.doc.undo.undoCount();
    popUp->userSelects(2);  // the second preset
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "the pop-up says what it offers again";
    // A preset sets several colours but has to be undone as a whole, so the count rises by one
    // only.
    EXPECT_EQ(f.doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(f.doc.undo.undoActionName(), "Color Preset");
    for (const auto& [position, color] : presets[1].colors)
        if (auto n = KRStyleColorPresets::colorNumberForPosition(position))
            EXPECT_EQ(f.style.colorNumber(*n)->color(), color) << "Color " << *n;
    f.doc.undo.undo();
    // One colour stands for all of them here: it is back after a single undo.
    EXPECT_EQ(f.style.colorNumber(2)->color(), before);
    f.doc.readOnly = true;
    // The return value tells that nothing was applied, and the colour is compared as well to show
    // that it was left alone.
    EXPECT_FALSE(f.style.pickedEntry(1));
    EXPECT_EQ(f.style.colorNumber(2)->color(), before);
    f.doc.readOnly = false;
    // The document is writable again, so what is refused is the index, equal to the number of
    // presets and so past the last one.
    EXPECT_FALSE(f.style.pickedEntry(presets.size()));
}

}  // namespace kr_style_settings_test_file
