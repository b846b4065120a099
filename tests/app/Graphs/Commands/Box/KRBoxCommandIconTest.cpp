// The box command's icon in the command list: the pictogram of each display
// type with one group and with a location column, the line width held to 2,
// no outline for a zero width or a transparent colour, the pixel offset of
// thin lines, the fills by type (solid, by scheme for two groups), redraws
// only when a change marked the icon; and the panel taking the row's views.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Graphs/Commands/Box/KRBoxCommandTestSupport.h"

namespace box_icon_test {

using box_test::BoxFixture;
using box_test::Loop;

// Every path of a drawing with its style, depth first.
struct IconPath {
    // One loop per subpath, in drawing order: for the box pictogram the first loop is the box and
    // the second the median.
    std::vector<Loop> loops;
    VQDrawingStyleCurve::Ptr style;
};

// Groups are entered recursively and add no entry of their own. A leaf that is no
// VQDrawingPathFromObj is skipped, and so is a null node, since both casts then give null.
void collect(const VQDrawingBasic::Ptr& node, std::vector<IconPath>& out) {
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node)) {
        for (const auto& child : group->children()) collect(child, out);
    } else if (auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node)) {
        out.push_back({box_test::loopsOf(*path), path->curveStyle()});
    }
}

// A null icon gives an empty list, the same answer as an icon without paths, so a test that must
// tell them apart has to look at the icon itself.
std::vector<IconPath> pathsOf(const std::shared_ptr<VQDrawingGroup>& icon) {
    std::vector<IconPath> out;
    if (icon) collect(icon, out);
    return out;
}

// The stroked paths (the outline and base lines) and the filled ones.
std::vector<IconPath> only(const std::vector<IconPath>& paths, bool filled) {
    // A path without a style counts neither as filled nor as stroked, so the two halves may add up
    // to less than the whole. Callers may dereference the style of what comes back.
    std::vector<IconPath> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out),
                 [&](const IconPath& p) { return p.style && p.style->fillCurve() == filled; });
    return out;
}

// The extent across (x for "X or Y" 1) of every point of the paths.
std::pair<double, double> acrossExtent(const std::vector<IconPath>& paths) {
    // Without any point the result stays {+infinity, -infinity}, which lies within every range
    // asked for, so check separately that there are paths before trusting the bounds.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const IconPath& p : paths)
        for (const Loop& loop : p.loops)
            for (auto [x, y] : loop) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
}

// The drawings that are no groups (paths, markers, pictures).
size_t leafCount(const VQDrawingBasic::Ptr& node) {
    // A null node also fails the cast; it counts 0, while any other drawing that is no group
    // counts 1. A group counts only through its children.
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node);
    if (!group) return node ? 1 : 0;
    size_t n = 0;
    for (const auto& child : group->children()) n += leafCount(child);
    return n;
}


// The members are made before the constructor body runs, so the command exists when it gets its
// icon view. The location column pairs row by row with the values: 1 and 2 form the first group, 3
// to 5 the second. It is not selected here, so each test starts with one group.
struct BoxIcon : BoxFixture {
    std::shared_ptr<KRBoxCommand> command = add(doc.addNumbers({1, 2, 3, 4, 5}));
    int64_t locations = doc.addNumbers({1, 1, 2, 2, 2});
    BoxIcon() { command->makeIconView(); }
    // Gives back the drawing already shown when no change marked the icon, so calling it twice in
    // a row is harmless.
    std::shared_ptr<VQDrawingGroup> redraw() { return command->updateIcon(); }
    std::vector<IconPath> outline() {
        // The erase below reads the style unchecked, which holds because only() has already
        // dropped the paths without one.
        std::vector<IconPath> stroked = only(pathsOf(redraw()), false);
        // The histograms' light grey base line is not the outline.
        std::erase_if(stroked, [](const IconPath& p) { return p.style->color() == VQColor::grey(0.8); });
        return stroked;
    }
};

TEST_F(BoxIcon, EveryDisplayTypeHasOneAndTwoGroupPictograms) {
    // Filled closed shapes with a solid fill (the markers of types 4 and 11
    // are filled by their own colour, not by "Fill"); stroked paths.
    struct Case {
        int32_t type;
        size_t shapesOne, shapesTwo;
    } cases[] = {{KRBoxCommand::kBoxAndWhisker, 1, 2}, {KRBoxCommand::kHistogram, 1, 2},
                 {KRBoxCommand::kProbabilityHistogram, 1, 2}, {KRBoxCommand::kViolin, 1, 2},
                 {KRBoxCommand::kViolinCounts, 1, 2}, {KRBoxCommand::kSmoothUp, 1, 2},
                 {KRBoxCommand::kSmoothDownCounts, 1, 2}};
    // Without a solid fill the shapes would not come out as filled paths, and the counts below
    // rest on those.
    command->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setTag(command->boxTypeMenu(), c.type);
        // Back to a single group: the round before left the location column selected.
        command->locations().setSelectionRecordUndo(0, false);
        // Drawing here uses up the mark left by the new type, so the mark found after selecting
        // the locations can only come from that selection.
        redraw();
        const std::vector<IconPath> one = pathsOf(redraw());
        EXPECT_FALSE(one.empty());
        EXPECT_EQ(only(one, true).size(), c.shapesOne);
        command->locations().setSelectionRecordUndo(locations, false);
        EXPECT_TRUE(command->iconMarkedChanged()) << "a location column marks the icon";
        const std::vector<IconPath> two = pathsOf(redraw());
        EXPECT_GT(only(two, false).size(), 0u);
        EXPECT_EQ(only(two, true).size(), c.shapesTwo);
        EXPECT_GT(two.size(), 0u);
        // Both groups together must stay within the 32 units across that the icon has.
        const auto [lo, hi] = acrossExtent(two);
        EXPECT_GE(lo, 0);
        EXPECT_LE(hi, 32);
    }
    // Markers: eight for one group, their reflections too for two; the interval's middle markers.
    setTag(command->pointType(), 2);
    setTag(command->boxTypeMenu(), KRBoxCommand::kPoints);
    command->locations().setSelectionRecordUndo(0, false);
    // The place of the markers is measured, not their number: one group stays between 8 and 24
    // across, and two groups reach past both limits.
    const VQRect one = redraw()->objectAtIndex(0)->boundingRectangle();
    EXPECT_GT(one.x, 8);
    EXPECT_LT(one.x + one.width, 24) << "one column of markers in the middle";
    command->locations().setSelectionRecordUndo(locations, false);
    const VQRect two = redraw()->objectAtIndex(0)->boundingRectangle();
    EXPECT_LT(two.x, 8);
    EXPECT_GT(two.x + two.width, 24) << "and their reflections through the centre";
    setTag(command->boxTypeMenu(), KRBoxCommand::kInterval);
    setTag(command->intervalPoint(), 2);
    setTag(command->intervalPointOption(), 1);
    // Only the point option differs between the two counts, so the leaves lost are the middle
    // markers.
    const size_t withMarkers = leafCount(redraw());
    setTag(command->intervalPointOption(), 3);
    const size_t without = leafCount(redraw());
    EXPECT_LT(without, withMarkers) << "option 3 draws no middle marker";
    EXPECT_GT(without, 0u) << "the interval lines stay";
}

TEST_F(BoxIcon, BoxPictogramWithCapsAndThePixelOffset) {
    // Width 1 on a window of scale 1: lines sit on pixel centres (offset 0.5).
    const std::vector<IconPath> lines = outline();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].style->lineWidth(), 1);
    // Whole coordinates 5 to 27 across and 9 to 23 down, each moved by 0.5. The first corner is
    // repeated at the end because the loop is closed.
    const Loop box{{5.5, 9.5}, {27.5, 9.5}, {27.5, 23.5}, {5.5, 23.5}, {5.5, 9.5}};
    EXPECT_EQ(lines[0].loops.front(), box);
    EXPECT_EQ(lines[0].loops.size(), 6u) << "box, median, two whiskers, two caps";
    EXPECT_EQ(lines[0].loops[1], (Loop{{5.5, 16.5}, {27.5, 16.5}}));

    struct Case {
        // The offset follows device pixels, width times scale. 0.5 at scale 2 covers one pixel and
        // moves by half a pixel, 0.25 units; 0.3 at scale 1 moves by 0.5. Two pixels (2 at scale
        // 1, 1 at scale 2) stay on whole coordinates. 5 is first held to 2.
        const char* width;
        double scale, drawnWidth, offset;
    } cases[] = {{"5", 1, 2, 0}, {"2", 1, 2, 0}, {"0.5", 2, 0.5, 0.25}, {"1", 2, 1, 0}, {"0.3", 1, 0.3, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The scale has to be in place before outline() redraws. The assertion after the new width
        // makes sure that a redraw does happen; otherwise the drawing of the case before would be
        // measured.
        command->iconView()->setBackingScaleFactor(c.scale);
        setText(command->lineWidth(), c.width);
        ASSERT_TRUE(command->iconMarkedChanged());
        const std::vector<IconPath> drawn = outline();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(drawn[0].style->lineWidth(), c.drawnWidth);
        EXPECT_DOUBLE_EQ(drawn[0].loops.front().front().first, 5 + c.offset);
    }

    // No outline for a zero width or a transparent line colour.
    setText(command->lineWidth(), "0");
    EXPECT_TRUE(outline().empty());
    // The width goes back to 1 first, so that only the alpha of 0 can explain the missing outline.
    setText(command->lineWidth(), "1");
    command->lineColor().setColorRecordUndo(VQColor::rgb(1, 0, 0, 0), false);
    EXPECT_TRUE(outline().empty());
}

TEST_F(BoxIcon, RedrawnOnlyWhenMarked) {
    const auto first = redraw();
    EXPECT_FALSE(command->iconMarkedChanged());
    // The pointers are compared, so an equal drawing made anew would fail here.
    EXPECT_EQ(redraw(), first) << "nothing changed: the icon shown";
    // The whisker choice marks the icon although the pictogram has no more or fewer paths for it:
    // the mark follows the setting, not the look.
    setTag(command->whiskerChoice(), 2);
    EXPECT_TRUE(command->iconMarkedChanged());
    const auto again = redraw();
    EXPECT_NE(again, first);
    EXPECT_EQ(pathsOf(again).size(), pathsOf(first).size()) << "the same pictogram";
    EXPECT_EQ(command->iconView()->graphic(), again);

    // This command never got makeIconView(), unlike the one of the fixture.
    auto bare = add(doc.addNumbers({1, 2}));
    EXPECT_FALSE(bare->iconView());
    EXPECT_FALSE(bare->updateIcon()) << "no icon without an icon view";
}

TEST_F(BoxIcon, SmoothShapesPointTheOtherWayForTypesNineAndTen) {
    setTag(command->boxTypeMenu(), KRBoxCommand::kSmoothUp);
    const auto [upLo, upHi] = acrossExtent(outline());
    setTag(command->boxTypeMenu(), KRBoxCommand::kSmoothDown);
    const auto [downLo, downHi] = acrossExtent(outline());
    // 16.5 is the middle, 16, plus the half pixel of a line of width 1. The base stays there for
    // both directions and only the bulge changes sides.
    EXPECT_NEAR(upLo, 16.5, 1e-9);
    EXPECT_GT(upHi, 26);
    EXPECT_NEAR(downHi, 16.5, 1e-9);
    EXPECT_LT(downLo, 7);
    // Along x for "X or Y" 2.
    setTag(command->xOrY(), 2);
    // The type is still kSmoothDown, so the bulge now points to smaller y with its base on the
    // middle line.
    const std::vector<IconPath> sideways = outline();
    ASSERT_FALSE(sideways.empty());
    double yLo = HUGE_VAL, yHi = -HUGE_VAL;
    for (const Loop& loop : sideways[0].loops)
        for (auto [x, y] : loop) yLo = std::min(yLo, y), yHi = std::max(yHi, y);
    EXPECT_NEAR(yHi, 16.5, 1e-9);
    EXPECT_LT(yLo, 7);
}

TEST_F(BoxIcon, SchemeFillsColourTheTwoGroupShapesOnly) {
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    command->fillType().fillStyle().setTagRecordUndo(KRBoxCommand::kFillColorScheme, false);
    command->colorScheme().setVariableRecordUndo(ramp.get(), false);
    EXPECT_TRUE(only(pathsOf(redraw()), true).empty()) << "one group: no scheme fill";
    command->locations().setSelectionRecordUndo(locations, false);
    // The fills come in the order of the groups, so the first shape must have the first of the two
    // representative colours.
    const std::vector<IconPath> fills = only(pathsOf(redraw()), true);
    ASSERT_EQ(fills.size(), 2u);
    const std::vector<VQColor> expected = ramp->representativeColors(2);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(*fills[0].style->color(), expected[0]);
    EXPECT_EQ(*fills[1].style->color(), expected[1]);

    command->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    // The second shape had a colour of its own under the scheme; with the solid fill it takes the
    // one fill colour.
    command->fillType().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    const std::vector<IconPath> solid = only(pathsOf(redraw()), true);
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(*solid[1].style->color(), VQColor::rgb(0, 0, 1));
}

TEST_F(BoxIcon, TheRowDrawsTheIconAndItsPanelShowsTheSchemeForFillType100) {
    auto fresh = add(doc.addNumbers({1, 2, 3}));
    EXPECT_FALSE(fresh->iconView());
    // The row built as the command list builds it.
    DataDrawingCommand& listed = *fresh;
    // Called for its effect, through the base class as the list does; the view it returns is not
    // needed.
    listed.containingListView();
    fresh->setOpen(true);
    ASSERT_TRUE(fresh->panelExists());
    ASSERT_TRUE(fresh->iconView()) << "the row's icon view comes with the panel";
    EXPECT_TRUE(fresh->iconView()->graphic());
    EXPECT_EQ(fresh->rowIconDrawing(), fresh->iconView()->graphic()) << "the row shows the icon drawn";
    EXPECT_TRUE(fresh->values().hasConnectedUI()) << "the open row's lines took the settings' controls";
    // Asks the setting groups afresh on each call, so the answer follows the fill type without an
    // update of the view in between.
    auto schemeShown = [&] {
        const std::vector<std::string> names = fresh->settingLineNames();
        for (const KRSettingGroup& group : fresh->settingGroups(names))
            if (std::find(group.names.begin(), group.names.end(), "Fill Scheme") != group.names.end()) return true;
        return false;
    };
    EXPECT_FALSE(schemeShown()) << "shown only for fill type 100";
    fresh->fillType().fillStyle().setTagRecordUndo(KRBoxCommand::kFillColorScheme, false);
    EXPECT_TRUE(schemeShown()) << "fill type 100 shows the scheme";
    fresh->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    EXPECT_FALSE(schemeShown());
    // Letting go of the row must also disconnect the settings from their controls, or they would
    // still refer to views of a closed row.
    fresh->clearView();
    EXPECT_FALSE(fresh->values().hasConnectedUI());
    EXPECT_FALSE(fresh->panelExists());
}

}  // namespace box_icon_test
