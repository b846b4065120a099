// The rows of the colour and marker schemes in the definitions list: lines
// per rule with its controls, inside the row and none over another, lines
// that follow the rules, and changes made in the controls that are the
// scheme's, one undo step each, saved.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Model/RowLayoutCheck.h"
#include "tests/app/Model/Schemes/SchemeRowTestSupport.h"

namespace scheme_row_test {

using scheme_row_support::rgba;
using scheme_row_support::SchemeRowFixture;
using scheme_row_support::viewsOf;

// The names on the row's lines below its top line.
std::vector<std::string> lineNames(const platform::View& row) {
    std::vector<std::string> names;
    for (const auto& sub : row.subviews()) {
        auto* field = dynamic_cast<platform::TextField*>(sub.get());
        if (field && !field->isEditable() && field->frame().x < 30) names.push_back(field->stringValue());
    }
    return names;
}

// The pop-up among the row's whose items include the title, and the item's index.
std::pair<platform::PopUpButton*, int> popUpWithItem(platform::View& row, const std::string& title) {
    for (platform::PopUpButton* popUp : viewsOf<platform::PopUpButton>(row))
        for (int i = 0; i < popUp->numberOfItems(); ++i)
            if (popUp->menu()->itemAtIndex(i)->title() == title) return {popUp, i};
    return {nullptr, -1};
}

// The editable fields that show, in the row's order.
std::vector<platform::TextField*> shownFields(platform::View& row) {
    std::vector<platform::TextField*> shown;
    for (platform::TextField* field : viewsOf<platform::TextField>(row))
        if (field->isEditable() && !field->isHidden() && field != row.subviews()[1].get()) shown.push_back(field);
    return shown;
}

TEST_F(SchemeRowFixture, AColourSchemesRowShowsALinePerRuleTheOpacityAndThePalettes) {
    auto scheme = keep(KRColorScheme::createColorSchemeFor(&doc));
    const std::shared_ptr<platform::View> row = scheme->containingListView();
    ASSERT_TRUE(row);
    // A rule's colour and buttons on its line, what it matches below it.
    EXPECT_EQ(lineNames(*row), (std::vector<std::string>{"Line 1", "  Matches", "Opacity", "Palette"}));
    row_check::expectLaidOutInside(*row);
    ASSERT_EQ(viewsOf<KRColorWell>(*row).size(), 1u);
    EXPECT_EQ(viewsOf<KRColorWell>(*row)[0], scheme->allLines()[0]->colorWell().get());
    // The value field of a kind-1 rule, and the opacity's.
    std::vector<platform::TextField*> fields = shownFields(*row);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->stringValue(), "1");
    EXPECT_EQ(fields[1]->stringValue(), "1");

    // A rule added: a line more, the row taller, still laid out inside.
    const double height = row->height();
    scheme->addLineAfter(scheme->allLines()[0].get());
    EXPECT_EQ(lineNames(*row),
              (std::vector<std::string>{"Line 1", "  Matches", "Line 2", "  Matches", "Opacity", "Palette"}));
    EXPECT_EQ(row->height(), height + 2 * KRVariable::kLineHeight);
    row_check::expectLaidOutInside(*row);
    EXPECT_EQ(viewsOf<KRColorWell>(*row).size(), 2u);
    scheme->removeLine(scheme->allLines()[1]);
    EXPECT_EQ(lineNames(*row).size(), 4u);
    EXPECT_EQ(row->height(), height);
}

// The buttons of the lines (found by their pictures), as the row shows them now.
std::vector<platform::Button*> lineButtons(platform::View& row, const std::string& picture) {
    std::vector<platform::Button*> found;
    for (platform::Button* button : viewsOf<platform::Button>(row))
        if (button->imageName() == picture) found.push_back(button);
    return found;
}

// Each line has a minus and a plus button: plus adds a line after its own,
// minus takes its own away, one undo step each; the only line's minus is
// off. So a scheme is made long enough for the palettes of three colours.
TEST_F(SchemeRowFixture, AColourSchemesLinesAreAddedAndRemovedByTheirButtons) {
    auto scheme = keep(KRColorScheme::createColorSchemeFor(&doc));
    const std::shared_ptr<platform::View> row = scheme->containingListView();
    ASSERT_EQ(lineButtons(*row, "Plus").size(), 1u);
    ASSERT_EQ(lineButtons(*row, "Minus").size(), 1u);
    EXPECT_FALSE(lineButtons(*row, "Minus")[0]->isEnabled());
    for (int pressed = 1; pressed <= 2; ++pressed) {
        lineButtons(*row, "Plus")[0]->click();
        EXPECT_EQ(scheme->allLines().size(), size_t(pressed + 1));
        EXPECT_EQ(lineButtons(*row, "Plus").size(), size_t(pressed + 1));
        row_check::expectLaidOutInside(*row);
    }
    EXPECT_EQ(doc.undo.undoActionName(), "Add Color Scheme Line");
    for (platform::Button* minus : lineButtons(*row, "Minus")) EXPECT_TRUE(minus->isEnabled());
    auto [palettes, title] = popUpWithItem(*row, "Palettes");
    ASSERT_TRUE(palettes);
    palettes->menu()->open();
    EXPECT_TRUE(popUpWithItem(*row, "Accent").first) << "no palettes of three colours";

    const KRColorSchemeSingleLine::Ptr last = scheme->allLines()[2];
    lineButtons(*row, "Minus")[1]->click();
    ASSERT_EQ(scheme->allLines().size(), 2u);
    EXPECT_EQ(scheme->allLines()[1], last) << "minus took another line than its own";
    doc.undo.undo();
    EXPECT_EQ(scheme->allLines().size(), 3u);
    EXPECT_EQ(lineButtons(*row, "Minus").size(), 3u);
}

// A marker scheme's lines have the same buttons.
TEST_F(SchemeRowFixture, AMarkerSchemesLinesAreAddedAndRemovedByTheirButtons) {
    auto scheme = keep(KRMarkerScheme::createMarkerSchemeFor(&doc));
    const std::shared_ptr<platform::View> row = scheme->containingListView();
    const size_t lines = scheme->allLines().size();
    ASSERT_EQ(lineButtons(*row, "Plus").size(), lines);
    lineButtons(*row, "Plus")[0]->click();
    EXPECT_EQ(scheme->allLines().size(), lines + 1);
    row_check::expectLaidOutInside(*row);
    lineButtons(*row, "Minus")[0]->click();
    EXPECT_EQ(scheme->allLines().size(), lines);
}

// The Palette pull-down, opened as the user opens it, lists the palettes of
// as many colours as the scheme has rules; the one chosen recolours them in
// one undo step, and the pull-down keeps showing its title.
TEST_F(SchemeRowFixture, APaletteChosenInTheRowsPullDownRecoloursTheRules) {
    auto scheme = keep(KRColorScheme::createColorSchemeFor(&doc));
    scheme->addLineAfter(nullptr);
    scheme->addLineAfter(nullptr);
    const std::shared_ptr<platform::View> row = scheme->containingListView();
    auto [palettes, title] = popUpWithItem(*row, "Palettes");
    ASSERT_TRUE(palettes);
    EXPECT_TRUE(palettes->pullsDown());
    palettes->menu()->open();
    auto [same, accent] = popUpWithItem(*row, "Accent");
    ASSERT_EQ(same, palettes) << "the palettes of three colours are listed once the menu opens";
    doc.undo.removeAllActions();
    palettes->userSelects(accent);
    const std::array<double, 4> green{127 / 255.0, 201 / 255.0, 127 / 255.0, 1};
    EXPECT_EQ(rgba(scheme->allLines()[0]->colorValue()), green);
    EXPECT_EQ(palettes->indexOfSelectedItem(), title);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(rgba(scheme->allLines()[0]->colorValue()), (std::array<double, 4>{0, 0, 0, 1}));
}

// The rule's kind chosen in its pop-up, a colour picked in its well and a
// value typed in its field: each the scheme's change, one undo step, saved.
TEST_F(SchemeRowFixture, AColourSchemesControlsChangeTheSchemeWithOneUndoStepEach) {
    auto scheme = keep(KRColorScheme::createColorSchemeFor(&doc));
    const std::shared_ptr<platform::View> row = scheme->containingListView();
    const KRColorSchemeSingleLine::Ptr line = scheme->allLines()[0];
    doc.undo.removeAllActions();
    auto [kind, pattern] = popUpWithItem(*row, "Pattern");
    ASSERT_TRUE(kind);
    kind->userSelects(pattern);
    EXPECT_EQ(line->kind(), 6);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    const platform::PropertyList saved = scheme->propertyList(platform::PropertyList());
    ASSERT_TRUE(saved.get("Lines"));
    EXPECT_EQ(saved.get("Lines")->asArray()[0].get("Type")->asInteger(), 6);
    // Drawn, the line shows the pattern's field in place of the value's.
    auto context = platform::GraphicsContext::createBitmap(300, 200, 300, 200);
    ASSERT_TRUE(context);
    row->drawHierarchyInRects(*context, {row->bounds()});
    std::vector<platform::TextField*> fields = shownFields(*row);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0]->stringValue(), "*");
    fields[0]->enter("a*");
    EXPECT_EQ(line->match().stringValue(), "a*");
    EXPECT_EQ(doc.undo.undoCount(), 2u);

    line->colorWell()->setColorByUser(VQColor::rgb(1, 0, 0));
    const std::array<double, 4> red{1, 0, 0, 1}, black{0, 0, 0, 1};
    EXPECT_EQ(rgba(line->colorValue()), red);
    EXPECT_EQ(rgba(scheme->colors()[0]), red);
    EXPECT_EQ(doc.undo.undoCount(), 3u);
    doc.undo.undo();
    EXPECT_EQ(rgba(line->colorValue()), black);
    EXPECT_EQ(rgba(line->colorWell()->color()), black) << "the well shows the colour undone";
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(line->kind(), 1);
    EXPECT_EQ(kind->selectedTag(), 1) << "the pop-up shows the kind undone";

    // Locked by the row's lock (one step), the rule's kind stays.
    const size_t steps = doc.undo.undoCount();
    scheme->row()->lock->click();
    EXPECT_TRUE(scheme->isLocked());
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    kind->userSelects(pattern);
    EXPECT_EQ(line->kind(), 1);
    EXPECT_EQ(kind->selectedTag(), 1) << "the pop-up shows the kind kept";
    doc.undo.undo();
    EXPECT_FALSE(scheme->isLocked());
    EXPECT_EQ(scheme->row()->lock->state(), platform::Button::kOff);
}

TEST_F(SchemeRowFixture, AMarkerSchemesRowShowsEachRulesMarkerAndChangesIt) {
    auto scheme = keep(KRMarkerScheme::createMarkerSchemeFor(&doc));
    const std::shared_ptr<platform::View> row = scheme->containingListView();
    ASSERT_TRUE(row);
    EXPECT_EQ(lineNames(*row), (std::vector<std::string>{"Line 1", "  Matches"}));
    row_check::expectLaidOutInside(*row);
    auto [marker, box] = popUpWithItem(*row, "Solid Box");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->selectedTag(), 2) << "a new rule's circle";
    // Every marker type a scheme may store is offered: the wedges, "60", the symbols and both asterisks too.
    EXPECT_EQ(marker->menu()->numberOfItems(), 42);
    for (const char* title : {"Right", "60", "Asterisk heavy", "Male", "Female"})
        EXPECT_EQ(popUpWithItem(*row, title).first, marker) << title;
    doc.undo.removeAllActions();
    marker->userSelects(box);
    EXPECT_EQ(scheme->markerList(), std::vector<int32_t>{7});
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    const platform::PropertyList saved = scheme->propertyList(platform::PropertyList());
    ASSERT_TRUE(saved.get("Markers"));
    EXPECT_EQ(saved.get("Markers")->asArray()[0].get("Marker")->asInteger(), 7);
    doc.undo.undo();
    EXPECT_EQ(scheme->markerList(), std::vector<int32_t>{2});

    scheme->addLineAfter(nullptr);
    EXPECT_EQ(lineNames(*row).size(), 4u);
    row_check::expectLaidOutInside(*row);
}

}  // namespace scheme_row_test
