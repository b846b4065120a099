// The toolbar's identifiers, its items, their validation and the popover buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Document/KRToolbarButtonController.h"
#include "platform/Settings/Settings.h"

namespace {

bool holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

TEST(DocumentToolbar, ThePaletteOffersPreReleaseItemsOnlyInPreReleaseBuildsButTheTableKnowsThem) {
    const auto release = KRDocumentToolbar::allowedItemIdentifiers(false);
    const auto beta = KRDocumentToolbar::allowedItemIdentifiers(true);
    for (const char* id : {"Scalar Field", "Color Ramp Legend"}) {
        EXPECT_FALSE(holds(release, id)) << id;
        EXPECT_TRUE(holds(beta, id)) << id;
        // A toolbar saved by a pre-release build gets its item all the same.
        EXPECT_TRUE(KRDocumentToolbar::itemForIdentifier(id, true)) << id;
    }
    EXPECT_EQ(beta.size(), release.size() + 2);
    // Every default and allowed identifier but the toolkit's own has an item.
    // ("Legend+" names no row of the item table, so it gives no item.)
    for (const auto& id : beta) {
        if (id.rfind("NSToolbar", 0) == 0) continue;
        EXPECT_EQ(KRDocumentToolbar::itemForIdentifier(id, true).has_value(), id != "Legend+") << id;
    }
    EXPECT_EQ(KRDocumentToolbar::defaultItemIdentifiers().front(), KRDocumentToolbar::kFlexibleSpace);
    EXPECT_FALSE(KRDocumentToolbar::itemForIdentifier("Nothing", true));
}

TEST(DocumentToolbar, ItemsCarryTheirLabelsActionsAndPriorities) {
    struct Case {
        std::string id, label, image, action;
        int priority;
    };
    for (const Case& c : {Case{"Scatter", "Points", "Scatter", "addScatter:", 0},
                          Case{"Multivariable Fit", "ND Fit", "Multifit", "addNDFitBars:", 0},
                          Case{"Definitions", "Data", "Definitions", "toggleDefinitionDrawer:", 1000},
                          Case{"New Graph", "Add Graph", "Plus", "addNewGraph:", 1000},
                          Case{"Graph", "Draw", "ToolbarGraph", "clickedOnToolbar:", 0}}) {
        auto item = KRDocumentToolbar::itemForIdentifier(c.id, true);
        ASSERT_TRUE(item) << c.id;
        EXPECT_EQ(item->label, c.label);
        EXPECT_EQ(item->imageName, c.image);
        EXPECT_EQ(item->action, c.action);
        EXPECT_EQ(item->visibilityPriority, c.priority) << c.id;
    }
    auto graph = KRDocumentToolbar::itemForIdentifier("Annotate", true);
    EXPECT_TRUE(graph->popoverButton);
    EXPECT_EQ(graph->minimumSize, 24);
    EXPECT_EQ(graph->maximumSize, 32);
    // In the palette it is an ordinary item showing the graph options.
    auto palette = KRDocumentToolbar::itemForIdentifier("Annotate", false);
    EXPECT_FALSE(palette->popoverButton);
    EXPECT_EQ(palette->action, "showGraphWindow:");
}

TEST(DocumentToolbar, TheLoupeAndHoverImagesFollowTheirTools) {
    auto loupe = *KRDocumentToolbar::itemForIdentifier("Loupe", true);
    auto hover = *KRDocumentToolbar::itemForIdentifier("Hover", true);
    EXPECT_TRUE(KRDocumentToolbar::validateToolbarItem(loupe, true, false));
    EXPECT_EQ(loupe.imageName, "Loupe Check Icon");
    EXPECT_TRUE(KRDocumentToolbar::validateToolbarItem(loupe, true, false));
    EXPECT_EQ(loupe.imageName, "Loupe Check Icon");
    KRDocumentToolbar::validateToolbarItem(hover, true, true);
    EXPECT_EQ(hover.imageName, "Hover IconSelected");
    KRDocumentToolbar::validateToolbarItem(hover, true, false);
    EXPECT_EQ(hover.imageName, "Hover Icon");
}

TEST(DocumentToolbar, PopoverButtonsNameDocumentActionsAndHelpPages) {
    std::vector<std::string> performed;
    KRToolbarButtonController controller("Toolbar - Graph", "ToolbarGraph", [&](const std::string& action) {
        if (action != "addPlot:") return false;
        performed.push_back(action);
        return true;
    });
    EXPECT_TRUE(controller.createButtonClicked("addPlot"));
    EXPECT_FALSE(controller.createButtonClicked("noSuchAction"));
    EXPECT_FALSE(controller.createButtonClicked(""));
    EXPECT_EQ(performed, std::vector<std::string>{"addPlot:"});
    controller.showWindowForButton(-400);
    EXPECT_EQ(controller.preferredEdge(), KRToolbarButtonController::Edge::MaxX);
    controller.showWindowForButton(-100);
    EXPECT_EQ(controller.preferredEdge(), KRToolbarButtonController::Edge::MinX);
    EXPECT_EQ(controller.optionsLoads(), 1);
    controller.popoverDidClose();
    EXPECT_FALSE(controller.popoverShown());
    controller.showWindowForButton(0);
    EXPECT_EQ(controller.optionsLoads(), 2);  // the options start afresh after a close
    platform::Settings::resetForTesting();
    EXPECT_EQ(KRToolbarButtonController::helpAddress("plots"), std::nullopt);
    platform::Settings::setString(KRToolbarButtonController::kSupportSiteSetting, "https://support.example/");
    EXPECT_EQ(KRToolbarButtonController::helpAddress("plots"), "https://support.example/ambrel/knowledge-base/plots/");
    EXPECT_EQ(KRToolbarButtonController::helpAddress(""), std::nullopt);
    platform::Settings::resetForTesting();
}
