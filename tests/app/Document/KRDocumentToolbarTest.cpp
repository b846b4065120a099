// The toolbar's identifiers, its items, their validation and the popover buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Document/KRToolbarButtonController.h"
#include "app/Document/KRToolbarView.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Button.h"
#include "platform/UI/MenuMnemonics.h"

namespace {

// Compares whole identifiers, case included, so "Legend" would not be found through "Legend+".
bool holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The flag given to allowedItemIdentifiers filters what the palette offers, while
// itemForIdentifier looks up an identifier without regard to the kind of build. The size check
// makes sure that the two listed identifiers are the whole difference between the lists.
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
        // Searching backwards from position 0 can match at the start only, so this is a prefix
        // test. It skips the toolkit's own identifiers, for which the item table is not expected
        // to have a row.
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
    // Identifier, label and image name are independent of each other: "Scatter" is shown as
    // "Points", and "New Graph" uses the image "Plus". A saved toolbar refers to the identifier,
    // so a label can change without losing the item, but an identifier cannot.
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
    // With true the item is built for the toolbar itself, where "Annotate" is a button that opens
    // a popover and may be 24 to 32 in size. With false it is built for the palette and has a
    // plain action instead.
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
    // Validation rewrites the image name in the item it is given, so the test works on its own
    // copies of the looked-up items.
    auto loupe = *KRDocumentToolbar::itemForIdentifier("Loupe", true);
    auto hover = *KRDocumentToolbar::itemForIdentifier("Hover", true);
    EXPECT_TRUE(KRDocumentToolbar::validateToolbarItem(loupe, true, false));
    EXPECT_EQ(loupe.imageName, "Loupe Check Icon");
    // Validating again with the same state must give the same name. The name is therefore set from
    // the state, not built by adding to the one already there.
    EXPECT_TRUE(KRDocumentToolbar::validateToolbarItem(loupe, true, false));
    EXPECT_EQ(loupe.imageName, "Loupe Check Icon");
    KRDocumentToolbar::validateToolbarItem(hover, true, true);
    EXPECT_EQ(hover.imageName, "Hover IconSelected");
    // The last flag is what differs from the call before, and clearing it must bring the plain
    // hover image back. An item that only ever switched to the selected image would fail here.
    KRDocumentToolbar::validateToolbarItem(hover, true, false);
    EXPECT_EQ(hover.imageName, "Hover Icon");
}

TEST(DocumentToolbar, PopoverButtonsNameDocumentActionsAndHelpPages) {
    std::vector<std::string> performed;
    // The callback stands for the document: it gets the action name and answers whether it
    // performed it. The controller appends the colon, so "addPlot" arrives as "addPlot:", and
    // createButtonClicked passes the answer on. An empty name also yields false and leaves nothing
    // in the performed list.
    KRToolbarButtonController controller("Toolbar - Graph", "ToolbarGraph", [&](const std::string& action) {
        if (action != "addPlot:") return false;
        performed.push_back(action);
        return true;
    });
    EXPECT_TRUE(controller.createButtonClicked("addPlot"));
    EXPECT_FALSE(controller.createButtonClicked("noSuchAction"));
    EXPECT_FALSE(controller.createButtonClicked(""));
    EXPECT_EQ(performed, std::vector<std::string>{"addPlot:"});
    // The argument is an offset that decides the side on which the popover opens: -400 gives MaxX
    // and -100 gives MinX. The second call comes while the popover is still up, so the edge
    // changes but the options are not loaded again.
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
    // Without a support site in the settings there is no help address at all. Once one is set, the
    // address is the site, a fixed path and the page name with a closing slash; an empty page name
    // still gives none.
    EXPECT_EQ(KRToolbarButtonController::helpAddress("plots"), std::nullopt);
    platform::Settings::setString(KRToolbarButtonController::kSupportSiteSetting, "https://support.example/");
    EXPECT_EQ(KRToolbarButtonController::helpAddress("plots"), "https://support.example/ambrel/knowledge-base/plots/");
    EXPECT_EQ(KRToolbarButtonController::helpAddress(""), std::nullopt);
    // The settings outlive the test, so the site is removed again before other tests read them.
    platform::Settings::resetForTesting();
}

TEST(DocumentToolbar, ImagesTakeTheSmallFormOnNewerSystemsAndTheMenuFormIsSixteenPoints) {
    auto item = KRDocumentToolbar::itemForIdentifier("Scatter", true);
    ASSERT_TRUE(item);
    struct Case {
        int version;
        bool present;  // the application has "Scatter24"
        std::string image;
    };
    // The small form needs both a system version of at least 11 and an image of that name. Version
    // 10 keeps "Scatter" although "Scatter24" is present, and version 12 falls back to "Scatter"
    // because it is absent.
    for (const Case& c : {Case{11, true, "Scatter24"}, Case{14, true, "Scatter24"}, Case{10, true, "Scatter"},
                          Case{12, false, "Scatter"}}) {
        const auto has = [&c](const std::string& name) { return c.present && name == "Scatter24"; };
        EXPECT_EQ(KRDocumentToolbar::imageForItem(*item, c.version, has), c.image) << c.version << " " << c.present;
    }
    const KRToolbarMenuForm menu = item->menuForm();
    EXPECT_EQ(menu.title, item->label);
    EXPECT_EQ(menu.action, "addScatter:");
    EXPECT_EQ(menu.keyEquivalent, "");
    // The menu form keeps the item's plain image name and states its own 16 by 16 size, so it does
    // not depend on the system version.
    EXPECT_EQ(menu.imageName, "Scatter");
    EXPECT_EQ(menu.imageWidth, 16);
    EXPECT_EQ(menu.imageHeight, 16);
}

TEST(DocumentToolbar, ThePopoverButtonsViewIsSizedByItsControlSizeAndOpensThePopover) {
    KRToolbarView sized;
    sized.setControlSize(KRToolbarView::ControlSize::Small);
    EXPECT_EQ(sized.width(), 24);
    EXPECT_EQ(sized.height(), 24);
    // Small is the one size of these three that gives 24; Regular and Mini both give 32.
    for (auto size : {KRToolbarView::ControlSize::Regular, KRToolbarView::ControlSize::Mini}) {
        sized.setControlSize(size);
        EXPECT_EQ(sized.width(), 32);
        EXPECT_EQ(sized.height(), 32);
    }
    KRToolbarButtonController controller("Toolbar - Annotate", "ToolbarAnnotate", nullptr);
    double offset = -400;
    // The offset is supplied as a function, so the controller can ask for the current value when
    // the button is clicked. The lambda refers to the local variable, which has to live as long as
    // the controller may call it.
    controller.setCommandListOffset([&offset] { return offset; });
    const std::shared_ptr<KRToolbarView> view = controller.viewForToolbarItem();
    ASSERT_EQ(view->subviews().size(), 1u);
    auto* button = dynamic_cast<platform::Button*>(view->subviews().front().get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->imageName(), "ToolbarAnnotate");
    EXPECT_EQ(view->width(), 24);
    EXPECT_FALSE(controller.popoverShown());
    // Clicking the real button goes the whole way from its action through the offset function to
    // the popover. The offset of -400 must lead to the same edge as a direct call with that
    // number.
    EXPECT_TRUE(button->sendAction());
    EXPECT_TRUE(controller.popoverShown());
    EXPECT_EQ(controller.preferredEdge(), KRToolbarButtonController::Edge::MaxX);
}

// The Commands menu lists these items (and "Group Selection" after them):
// a letter typed in it fires an item one of whose words starts with the
// letter whenever any title starts with it, in release and pre-release builds.
TEST(DocumentToolbar, EachLetterOfTheCommandsMenuFiresAnItemWhoseWordItStarts) {
    // A word starts at the beginning of the title or after a space, so "Group Selection" answers
    // to g and s. The letter has to be lower case already. The cast is needed because tolower is
    // undefined for negative char values.
    const auto startsAWord = [](const std::string& title, char letter) {
        for (size_t i = 0; i < title.size(); ++i)
            if ((i == 0 || title[i - 1] == ' ') && std::tolower(static_cast<unsigned char>(title[i])) == letter)
                return true;
        return false;
    };
    for (bool preRelease : {false, true}) {
        SCOPED_TRACE(preRelease ? "pre-release" : "release");
        std::vector<std::string> titles;
        for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(preRelease)) titles.push_back(item.label);
        titles.push_back("Group Selection");
        // A nearly empty list would pass the loop below without testing much, so a minimum length
        // is required first.
        ASSERT_GT(titles.size(), 20u);
        // The labels come back in the order of the titles, which lets one index serve both lists
        // below.
        const std::vector<std::string> labels = platform::MenuMnemonics::labels(titles);
        std::string seen;
        for (size_t n = 0; n < titles.size(); ++n) {
            const std::optional<char> letter = platform::MenuMnemonics::letterOf(labels[n]);
            if (!letter) continue;
            // A letter may be handed out once, since a second item with it would make the key
            // ambiguous. Titles left without a letter were skipped above.
            EXPECT_EQ(seen.find(*letter), std::string::npos) << labels[n];
            seen += *letter;
            // This looks at the first character of each title, not at later words. If some title
            // begins with the letter, the item that holds it must have a word beginning with it;
            // otherwise a letter from inside a word is accepted.
            const bool anyWord = std::any_of(titles.begin(), titles.end(), [&](const std::string& t) {
                return !t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == *letter;
            });
            if (anyWord) EXPECT_TRUE(startsAWord(titles[n], *letter)) << labels[n] << " takes '" << *letter << "'";
        }
        // The histogram answers to its own initial.
        const auto histogram = std::find(titles.begin(), titles.end(), "Histogram");
        ASSERT_NE(histogram, titles.end());
        // The underscore stands before the letter that fires the item, here the first one.
        EXPECT_EQ(labels[size_t(histogram - titles.begin())], "_Histogram");
    }
}
