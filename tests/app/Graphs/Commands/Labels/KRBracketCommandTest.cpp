// The bracket's settings: what a new one stores, older documents' keys,
// damaged stored values, which changes reach the graph, the ranges it asks
// of the axes, its margins, read-outs (with the circular guard) and sliders.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "tests/app/Graphs/Commands/Labels/KRBracketCommandTestSupport.h"

namespace {

using namespace bracket_test;
using PL = platform::PropertyList;

struct BracketSettings : BracketFixture {
    // The result can be empty, so each caller asserts it before use.
    std::shared_ptr<KRBracketCommand> read(const PL& list) {
        return label_test::readCommand<KRBracketCommand>(*graph, "Bracket", list);
    }
    // NaN equals nothing, itself included, so an EXPECT_EQ on a missing read-out fails; a test
    // that expects none has to ask with isnan.
    static double number(const std::optional<PL>& answer) {
        const PL* v = answer ? answer->get("Number") : nullptr;
        return v && v->isNumber() ? v->asReal() : std::nan("");
    }
};

TEST_F(BracketSettings, ANewBracketStoresItsSettingsUnderTheirKeys) {
    auto bracket = add();
    EXPECT_EQ(bracket->type(), "Bracket");
    EXPECT_EQ(bracket->helpDocument(), "Commands/Bracket");
    // Python prints the string '1' and the number 1 alike, so this fixes the keys and their values
    // but not the kind each is stored as. It also shows that the lengths keep the words pen and
    // point instead of a computed number, and that an empty label is an empty list.
    EXPECT_EQ(label_test::readByPython(*bracket, R"(
print(d['Type'], d['Line Width'], d['Label'], d['Label Position'], d['Label Offset'], d['Position'])
print(d['Bracket Type'], d['Horizontal Connector'], d['Horizontal Offset'], d['Horizontal Coordinate'])
print(d['Axis Offset'], d['Axis Width'], d['Vertical Connector'], d['Vertical Offset'], d['Vertical Coordinate'])
print(d['Starting Point'], d['Ending Point'], d['Starting Point Vertical'], d['Ending Point Vertical'])
print(d['Axis Range'], d['Axis Range Vertical'], d['Allow Dragging'], d['Line Color']['Which'])
)"),
              "Bracket pen [] 1 point 1\n"
              "1 1 point 0\n"
              "0 point 1 point 0\n"
              "0,0 1,0 0,0 0,1\n"
              "0,1 0,1 True 1\n");
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Bracket"));
}

TEST_F(BracketSettings, OlderDocumentsGetTheirPointsAndRangeForTheVerticalPlacements) {
    auto old = read(label_test::writtenByPython(
        "d = {'Type': 'Bracket', 'Starting Point': '2,3', 'Ending Point': '4,5', 'Axis Range': '1,7', 'Position': 2}\n"));
    ASSERT_TRUE(old);
    // With no vertical start in the list, the older keys serve both orientations.
    EXPECT_EQ(old->startingPointVert().currentString(), "2,3");
    EXPECT_EQ(old->endingPointVert().currentString(), "4,5");
    EXPECT_EQ(old->axisRangeVert().currentString(), "1,7");
    // A document that has the vertical start keeps every key as it is, even with the vertical end missing.
    auto newer = read(label_test::writtenByPython(
        "d = {'Type': 'Bracket', 'Starting Point': '2,3', 'Ending Point': '4,5', 'Starting Point Vertical': '6,6'}\n"));
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->startingPointVert().currentString(), "6,6");
    // The vertical start alone marks the document as a newer one, so the missing vertical end gets
    // the default 0,1 and not the 4,5 of the horizontal end.
    EXPECT_EQ(newer->endingPointVert().currentString(), "0,1");
    // Neither filling in from older keys nor a missing key counts as damage.
    EXPECT_TRUE(app_test::messages().empty());
}

TEST_F(BracketSettings, StoredValuesOfTheWrongKindKeepTheirDefaultsWithAMessage) {
    auto bracket = read(label_test::writtenByPython(
        "d = {'Type': 'Bracket', 'Position': 'Left', 'Label Position': [2], 'Line Color': 'red', 'Ending Point': '3,3'}\n"));
    ASSERT_TRUE(bracket);
    EXPECT_EQ(bracket->position(), KRBracketCommand::kHorizontal);
    EXPECT_EQ(bracket->labelPosition().whichTagSelected(), 1);
    // A damaged key does not stop the rest from being read: the good end point is taken over.
    EXPECT_EQ(bracket->endingPointHoriz().currentString(), "3,3");
    const auto m = app_test::messages();
    // All damaged keys of one bracket share a single message, which names them in the order below.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("\"Line Color\", \"Label Position\", \"Position\""), std::string::npos) << m[0];
    app_test::clearMessages();
    // Not even a dictionary: a bracket is still made, with its defaults, and a message of its own.
    auto plain = read(PL::string("Bracket"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->endingPointHoriz().currentString(), "1,0");
    EXPECT_TRUE(app_test::received("A stored bracket is not a dictionary; the bracket keeps its defaults."));
}

TEST_F(BracketSettings, OnlyChangesThatAlterTheDrawingReachTheGraph) {
    auto bracket = add();
    // Reports whether the change raised or altered the bracket's change count, so each check
    // stands alone whatever happened before it.
    auto changes = [&](auto&& change) {
        const int32_t before = bracket->changeCount();
        change();
        return bracket->changeCount() != before;
    };
    EXPECT_FALSE(changes([&] { set(bracket->axisHeight(), "12"); })) << "the depth means nothing between points";
    EXPECT_FALSE(changes([&] { set(bracket->axisOffset(), "3"); }));
    // Whether the bracket may be dragged has no effect on how it looks.
    EXPECT_FALSE(changes([&] { bracket->allowDragging().setSelectionRecordUndo(false, false); }));
    EXPECT_TRUE(changes([&] { set(bracket->positionType(), KRBracketCommand::kLeft); }));
    // The depth was already set to 12 while it had no effect; a different value is needed here for
    // there to be a change at all.
    EXPECT_TRUE(changes([&] { set(bracket->axisHeight(), "4"); })) << "beside the plot it moves the bar";
    // Brings the icon up to date first, so that the flag seen after the new line width can only
    // come from that change.
    bracket->updateIcon();
    EXPECT_FALSE(bracket->iconNeedsUpdate());
    set(bracket->lineWidth(), "3");
    EXPECT_TRUE(bracket->iconNeedsUpdate());
}

TEST_F(BracketSettings, ReadOutsAndRangesFollowThePlacement) {
    auto bracket = add();
    bracket->startingPointHoriz().setPointStringRecordUndo("1,5", false);
    // The end point lies lower than the start, so Y Min has to be the smaller of the two values,
    // -2, and not simply the start's 5.
    bracket->endingPointHoriz().setPointStringRecordUndo("3,-2", false);
    EXPECT_EQ(bracket->numericalValueNames(), (std::vector<std::string>{"X Min", "X Max", "Y Min", "Y Max"}));
    EXPECT_EQ(number(bracket->numericalValueFor("X Min")), 1);
    EXPECT_EQ(number(bracket->numericalValueFor("X Max")), 3);
    EXPECT_EQ(number(bracket->numericalValueFor("Y Min")), -2);
    EXPECT_EQ(number(bracket->numericalValueFor("Y Max")), 5);
    // A name the bracket does not offer gives no number, rather than 0.
    EXPECT_TRUE(std::isnan(number(bracket->numericalValueFor("Width"))));
    // The two range questions below are answered after this update; it is repeated after the
    // placement changes for the same reason.
    bracket->updateDataXLinearYLinear(true, true);
    const VQBoundingRange y = bracket->valueRangeXLinearYLinear(true, true);
    EXPECT_TRUE(y.couldBeFound);
    EXPECT_EQ(y.minR, -2);
    EXPECT_EQ(y.maxR, 5);
    EXPECT_FALSE(bracket->valueRangeXLinearYLinear(true, false).couldBeFound) << "-2 has no place on a log axis";
    // X is logarithmic here, and 1 and 3 are both positive, so a range is still found; on the Y
    // axis -2 ruled it out.
    EXPECT_EQ(bracket->domainRangeXLinearYLinear(false, true).minR, 1);

    // Beside the plot the range is the read-out and the axes are left alone.
    set(bracket->positionType(), KRBracketCommand::kAbove);
    bracket->axisRangeHoriz().setRangeStringRecordUndo("2,8", false);
    bracket->updateDataXLinearYLinear(true, true);
    // A bracket beside the plot must not stretch the axes, so no range is offered although 2 to 8
    // is set.
    EXPECT_FALSE(bracket->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_EQ(bracket->numericalValueNames(), (std::vector<std::string>{"X Min", "X Max"}));
    EXPECT_EQ(number(bracket->numericalValueFor("X Max")), 8);
    // An answer does come back, but it is empty: Y has no meaning for a bracket above the plot.
    EXPECT_TRUE(bracket->numericalValueFor("Y Max")->size() == 0);
    set(bracket->positionType(), 9);
    // An unknown placement offers no read-outs, and the name falls back to the plain one.
    EXPECT_TRUE(bracket->numericalValueNames().empty());
    EXPECT_EQ(bracket->commandName(), "Bracket");
}

TEST_F(BracketSettings, AReadOutAskedForWhileOneIsComputedAnswersCircular) {
    auto bracket = add();
    // Holds the lock for derived data and asks for a read-out from inside it, as an expression
    // that refers back to its own bracket would. The guard answers at once, where a nested
    // computation could go on without end.
    const auto inner = bracket->lockForDerivedData().run([&] { return bracket->numericalValueFor("X Min"); });
    // Two layers to check: the result of run, and the answer inside it.
    ASSERT_TRUE(inner && *inner);
    const PL* circular = (*inner)->get("Circular");
    ASSERT_TRUE(circular);
    // The mark is the string YES, not a boolean.
    EXPECT_EQ(circular->asString(), "YES");
}

TEST_F(BracketSettings, MarginsCountWidthOffsetDepthAndTheLabel) {
    auto bracket = add();
    set(bracket->positionType(), KRBracketCommand::kAbove);
    set(bracket->lineWidth(), "1");
    set(bracket->axisOffset(), "0");
    set(bracket->axisHeight(), "4");
    EXPECT_EQ(bracket->spaceForPlotTitle(), 8) << "1 + 0 + 4 + 2 + 1";
    // Only the side the bracket lies on asks for space; below the axis that is no value at all, to
    // the right it is 0.
    EXPECT_FALSE(bracket->spaceBelowAxis());
    EXPECT_EQ(bracket->spaceToTheRight(), 0);
    bracket->label().setStringValueRecordUndo("Two\nlines", false);
    const VQDrawingStyleFont::Ptr font = bracket->fontStyle().drawingStyle();
    ASSERT_TRUE(font);
    // The label has two lines, so the line height counts twice. With a line height of 12 and 3
    // below, the space is 1 + 4 + 24 + 3 + 1 = 33.
    EXPECT_NEAR(bracket->spaceForPlotTitle(), 1 + 4 + 2 * font->lineHeight() + font->spaceBelow() + 1, 1e-9);
    set(bracket->positionType(), KRBracketCommand::kBelow);
    set(bracket->lineWidth(), "1/0");
    ASSERT_TRUE(bracket->spaceBelowAxis());
    EXPECT_NEAR(*bracket->spaceBelowAxis(), 1 + 4 + 2 * font->lineHeight() + font->spaceBelow() + 1, 1e-9)
        << "a width that is not finite counts as 1";
    EXPECT_EQ(bracket->spaceForPlotTitle(), 0);
}

TEST_F(BracketSettings, SlidersOfTheLengthsRunAroundTheirValue) {
    auto bracket = add();
    struct Case {
        const char* value;
        double lo, hi;
    };
    // The range lies on the value's side of zero: 10 gives 0 to 50 and -10 gives -50 to 0, while 0
    // itself gets both sides. Small values still get 50 to move in, and an infinite one falls back
    // to the same 50.
    for (const Case& c : {Case{"100", 0, 220}, Case{"200", 0, 300}, Case{"10", 0, 50}, Case{"-10", -50, 0},
                          Case{"-200", -300, 0}, Case{"0", -50, 50}, Case{"1/0", 0, 50}, Case{"-1/0", -50, 0}}) {
        SCOPED_TRACE(c.value);
        set(bracket->axisOffset(), c.value);
        const VQBoundingRange r = bracket->rangeOfSliderFor(bracket->axisOffset());
        EXPECT_EQ(r.minR, c.lo);
        EXPECT_EQ(r.maxR, c.hi);
    }
    const VQBoundingRange r = bracket->rangeOfSliderFor(bracket->labelOffset());
    // Near zero the slider snaps: 2.9 gives 0, where plain rounding would give 3. Further out it
    // goes to whole numbers, as -7.4 to -7.
    EXPECT_EQ(bracket->valueForSliderForRangeProposedValue(bracket->labelOffset(), r, 2.9), 0);
    EXPECT_EQ(bracket->valueForSliderForRangeProposedValue(bracket->labelOffset(), r, -7.4), -7);
}

}  // namespace

namespace {

TEST_F(BracketSettings, ThePanelTakesOverATwinsControlsAndRefusesAnotherKind) {
    auto bracket = add();
    EXPECT_FALSE(bracket->panelExists());
    // Asking for the view is what builds the panel and connects the controls; until then the
    // settings work without any interface.
    bracket->containingView();
    ASSERT_TRUE(bracket->panelExists());
    ASSERT_TRUE(bracket->positionType().popUpMenu());
    EXPECT_TRUE(bracket->axisRangeVert().hasConnectedUI());
    app_test::clearMessages();
    // A command of another kind, whose controls do not match a bracket's settings.
    auto label = DataDrawingCommand::createNewFor<KRLabelCommand>(graph.get());
    bracket->moveUIFrom(label.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRBracketCommand"));
    EXPECT_TRUE(bracket->panelExists()) << "the interface stays as it was";
    bracket->clearView();
    EXPECT_FALSE(bracket->panelExists());
    // clearView also lets go of the single controls, so no setting still points at a menu of the
    // closed panel.
    EXPECT_FALSE(bracket->positionType().popUpMenu());
}

}  // namespace
