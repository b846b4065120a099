// The drawn plot title as the user reaches it in the graph: its click area
// lies where the title is drawn, a double click there edits its text in the
// mini panel, and the context menu there offers its font, each choice one
// undo step that the canvas saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace plot_title_clicks_test_file {

namespace {

// The base class makes the graph before canvas is initialized from it. Click areas come from the
// latest drawing pass, so after any change to a title a test must call draw before it looks for
// areas or clicks.
struct Fixture : cartesian_test::GraphFixture {
    KRDrawingView view{{400, 300}};
    KRCanvasSettingsGraph* canvas = graph->canvasSettingsCommandForGraph();

    Fixture() {
        command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 10));
        graph->setDrawView(&view);
        canvas->plotTitle()->setStringValueRecordUndo("Signal over time", false);
        draw();
    }
    // Draws at the size of the view, 400 by 300, so the areas and the points clicked share one
    // coordinate system.
    void draw() { graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); }
    VQRect region() const { return graph->lastDrawInfo()->objectAtIJ(0, 0)->graphRegion(); }
    // The title's areas of the last pass: its hit region and its double-click region.
    std::vector<const KRClickRegion*> titleAreas() const {
        // The menu's region is recognised by its type and has the canvas as target; the
        // double-click region is recognised by its target, the title itself. Hit regions are added
        // first, so the front element is the menu's. The pointers lead into the graph's own lists
        // and must be fetched again after a draw.
        std::vector<const KRClickRegion*> found;
        const KRClickRegions& regions = graph->informationAboutDrawingElements().regions;
        for (const KRClickRegion& r : regions.hitRects)
            if (r.type == KRCanvasSettings::kTitleHitType) found.push_back(&r);
        for (const KRClickRegion& r : regions.doubleClick)
            if (r.target == canvas->plotTitle()) found.push_back(&r);
        return found;
    }
    _Point2D titleMiddle() const {
        const std::vector<const KRClickRegion*> areas = titleAreas();
        // Without an area the rectangle is all zero and the result is (0, 0). A rectangle at x
        // 100, y 270, 200 wide and 20 high would give (200, 280).
        const VQRect r = areas.empty() ? VQRect{} : areas.front()->rect;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    int32_t storedFontTag() {
        // Reads the tag from the property list that the canvas would save, not from the control,
        // so it proves that a choice is stored. A missing key gives -1, which none of the expected
        // tags equals.
        const platform::PropertyList list = canvas->propertyList(platform::PropertyList());
        const platform::PropertyList* font = list.get("Title Font Style");
        const platform::PropertyList* tag = font ? font->get("Font") : nullptr;
        return tag ? static_cast<int32_t>(tag->asInteger()) : -1;
    }
};

// The pointer belongs to the menu, so the menu must be kept alive while the item is used. Null
// means that no entry has the title.
platform::MenuItem* itemTitled(const platform::Menu& menu, const std::string& title) {
    for (const auto& item : menu.items())
        if (!item->isSeparator() && item->title() == title) return item.get();
    return nullptr;
}

std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
    return out;
}

TEST(PlotTitleClicks, TheTitlesAreasCoverItsTextAboveThePlotAndGoWithIt) {
    Fixture f;
    const std::vector<const KRClickRegion*> areas = f.titleAreas();
    ASSERT_EQ(areas.size(), 2u) << "one hit region for the menu, one double-click region";
    // The same rectangle serves two targets: the canvas answers for the menu, the title for the
    // double click.
    EXPECT_EQ(areas[0]->target, f.canvas);
    EXPECT_EQ(areas[0]->rect, areas[1]->rect);
    const VQRect title = areas[0]->rect, plot = f.region();
    // Centred on the plot (the default alignment), wholly above it, and as
    // wide as a line of 16 letters, not the whole drawing.
    EXPECT_NEAR(title.x + title.width / 2, plot.x + plot.width / 2, 1.0);
    // The y coordinate grows upwards: the title starts at or above the plot's top edge and ends
    // within the drawing's height of 300.
    EXPECT_GE(title.y, plot.y + plot.height);
    EXPECT_LE(title.y + title.height, 300.0);
    EXPECT_GT(title.width, 40.0);
    EXPECT_LT(title.width, plot.width);

    // Left alignment moves the area with the text.
    dynamic_cast<KRMenuInputController*>(f.canvas->objectWithName("Title Alignment"))->setTagRecordUndo(2, false);
    f.draw();
    ASSERT_EQ(f.titleAreas().size(), 2u);
    // The areas are fetched anew because the pointers taken before the redraw belong to the
    // earlier pass. With left alignment the left edges meet, where before the centres did.
    EXPECT_NEAR(f.titleAreas()[0]->rect.x, plot.x, 1.0);

    f.canvas->plotTitle()->setStringValueRecordUndo("", false);
    f.draw();
    EXPECT_TRUE(f.titleAreas().empty()) << "no title, nothing to click";
}

TEST(PlotTitleClicks, ADoubleClickOnTheTitleEditsItInTheMiniPanelInOneUndoStep) {
    // The panel is shared by the program, so one left open by another test could pass for the one
    // opened here.
    KRMiniPanel::resetForTesting();
    Fixture f;
    const _Point2D p = f.titleMiddle();
    // Same x as the title but half the plot's height, so only the vertical position tells the two
    // clicks apart.
    ASSERT_FALSE(f.graph->handleDoubleClickAtScale({p.x, f.region().y + f.region().height / 2}, 1))
        << "the middle of the plot is not the title";
    ASSERT_TRUE(f.graph->handleDoubleClickAtScale(p, 1));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->miniWindow()->title(), "Tokenized text");
    EXPECT_EQ(panel->currentTarget(), f.canvas->plotTitle());
    platform::TokenField* field = f.canvas->plotTitle()->miniField();
    ASSERT_TRUE(field);
    EXPECT_EQ(panel->miniWindow()->firstResponder(), field) << "the field takes the keys";
    ASSERT_EQ(field->displayStrings(), std::vector<std::string>{"Signal over time"});
    EXPECT_EQ(field->selectedRange().length, field->length()) << "what is typed replaces the title";

    // Typing changes the field alone. The title takes the text in endEditing, which makes the
    // whole edit a single undo step.
    field->typeText("Noise");
    EXPECT_EQ(f.canvas->titleString(), "Signal over time") << "taken when the edit ends";
    field->endEditing();
    EXPECT_EQ(f.canvas->titleString(), "Noise");
    f.doc.undo.undo();
    EXPECT_EQ(f.canvas->titleString(), "Signal over time");

    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(f.canvas->plotTitle()->miniField()) << "closing gives the field back";
}

TEST(PlotTitleClicks, AnAxisTitlesDoubleClickOpensItsTextTheSameWay) {
    KRMiniPanel::resetForTesting();
    Fixture f;
    KRAxisSettings* main = f.graph->mainAxisCommand();
    main->axis(0).title->setStringValueRecordUndo("Time", false);
    // The axis title was set after the fixture's own drawing pass, so it has no area until this
    // one.
    f.draw();
    const KRClickRegion* area = nullptr;
    for (const KRClickRegion& r : f.graph->informationAboutDrawingElements().regions.doubleClick)
        if (r.target == main->axis(0).title.get()) area = &r;
    ASSERT_TRUE(area);
    // Copied, so that the click does not depend on the region list staying as it is.
    const VQRect r = area->rect;
    ASSERT_TRUE(f.graph->handleDoubleClickAtScale({r.x + r.width / 2, r.y + r.height / 2}, 1));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->miniWindow()->title(), "Tokenized text");
    ASSERT_TRUE(main->axis(0).title->miniField());
    EXPECT_EQ(main->axis(0).title->miniField()->displayStrings(), std::vector<std::string>{"Time"});
    KRMiniPanel::closeMiniView();
}

TEST(PlotTitleClicks, TheContextMenuOverTheTitleOffersItsFontsEachChoiceOneSavedUndoStep) {
    Fixture f;
    std::shared_ptr<platform::Menu> menu = f.graph->menuAtPoint(f.titleMiddle());
    platform::MenuItem* carrier = itemTitled(*menu, "Title font");
    ASSERT_TRUE(carrier && carrier->submenu());
    const platform::Menu& fonts = *carrier->submenu();
    EXPECT_EQ(titles(fonts), (std::vector<std::string>{"Main", "X/Y Title", "Local", "-", "Specify..."}));
    // The menu here is a temporary, and the item is only compared with null before the menu goes
    // away.
    EXPECT_FALSE(itemTitled(*f.graph->menuAtPoint({f.region().x + 5, f.region().y + 5}), "Title font"))
        << "only over the title";
    EXPECT_EQ(f.storedFontTag(), 1);

    const struct {
        const char* item;
        int32_t tag;
    } choices[] = {{"X/Y Title", 2}, {"Local", 5}, {"Specify...", KRFontInputController::kUserFont}};
    // Holds the tag stored before the choice. Undo must bring it back and redo applies the choice
    // again, so the rounds build on each other: 1 to 2, back to 1, again 2, then 2 to 5, back to
    // 2, again 5.
    int32_t before = 1;
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.item);
        // The menu is asked for again in each round, as the one from the round before was built
        // for the previous font.
        menu = f.graph->menuAtPoint(f.titleMiddle());
        platform::MenuItem* item = itemTitled(*itemTitled(*menu, "Title font")->submenu(), choice.item);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->choose());
        EXPECT_EQ(f.canvas->fontStyle()->styleTag(), choice.tag);
        EXPECT_EQ(f.storedFontTag(), choice.tag);
        f.doc.undo.undo();
        EXPECT_EQ(f.storedFontTag(), before) << "one step takes it back";
        f.doc.undo.redo();
        before = choice.tag;
    }
    // The menu marks the font in use.
    menu = f.graph->menuAtPoint(f.titleMiddle());
    // The last redo left the last choice in force, so this is the entry that has to carry the
    // mark.
    EXPECT_EQ(itemTitled(*itemTitled(*menu, "Title font")->submenu(), "Specify...")->state(), platform::MenuItem::kOn);
}

TEST(PlotTitleClicks, AReadOnlyDocumentKeepsItsTitleFont) {
    Fixture f;
    f.doc.readOnly = true;
    std::shared_ptr<platform::Menu> menu = f.graph->menuAtPoint(f.titleMiddle());
    platform::MenuItem* carrier = itemTitled(*menu, "Title font");
    ASSERT_TRUE(carrier && carrier->submenu());
    // The menu is still offered in a read-only document; choosing from it must leave the stored
    // tag at its first value.
    itemTitled(*carrier->submenu(), "X/Y Title")->choose();
    EXPECT_EQ(f.storedFontTag(), 1);
}

}  // namespace

}  // namespace plot_title_clicks_test_file
