/*
 * Exercises a graph's canvas settings: how split axes are stacked, the row that opens to add such
 * axes, the stored form with its older fill keys, and the gear menu that fixes, copies and spreads
 * the size. Each test builds its own document with one graph and adds a second where copying or
 * spreading needs a target. Changes go in through named input controllers, menu items or buttons
 * and are read back from the settings or from their property list. Views and counts follow a
 * change of the graph's commands only after a reset, so the order of calls matters in those tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Base/Axes/StyleSheetTestSupport.h"

namespace {
using style_test::GraphFixture;

// Reads the size from the stored form, so a test sees what would be written. Keep it one
// expression: the list is a temporary and get returns a pointer, which should not outlive it.
std::string sizeText(KRCanvasSettingsGraph& canvas) {
    return canvas.propertyList(platform::PropertyList::dictionary()).get("Drawing Size")->asString();
}

// A plain drawing command with just its type set is enough, because split axes are recognised by
// that type text.
void addSplitAxis(DataDocumentDrawingGraph& graph, const std::string& type) {
    auto axis = std::make_shared<KRDrawingCommand>();
    axis->setType(type);
    graph.appendCommand(axis);
}

TEST(KRCanvasSettingsGraph, StackingChoiceTags) {
    GraphFixture f;
    EXPECT_TRUE(f.canvas().stackX());
    EXPECT_TRUE(f.canvas().stackY());
    // Tag 1 stacks both directions and matches the defaults checked above; 2 stacks only y, 3 only
    // x, and 4 neither.
    struct Case {
        int32_t tag;
        bool x, y;
    } cases[] = {{1, true, true}, {2, false, true}, {3, true, false}, {4, false, false}};
    for (const auto& c : cases) {
        f.canvas().objectWithName("Stacking Choice")->setFromPropertyList(platform::PropertyList::integer(c.tag));
        EXPECT_EQ(f.canvas().stackX(), c.x) << c.tag;
        EXPECT_EQ(f.canvas().stackY(), c.y) << c.tag;
        EXPECT_FALSE(KRCanvasSettingsGraph::stackingImageName(c.tag).empty());
    }
}

// Each stacking's item shows a picture of its own: four frames apart or
// sharing their edges, as the axes are stacked or joined.
TEST(KRCanvasSettingsGraph, EachStackingHasAPictureOfItsOwn) {
    // Holds each picture as text. Equal pictures collapse into one entry, so four entries at the
    // end mean four different drawings.
    std::set<std::string> drawn;
    for (int32_t tag = 1; tag <= 4; ++tag) {
        const std::string name = KRCanvasSettingsGraph::stackingImageName(tag);
        const std::optional<platform::GraphicsSize> size = platform::MenuPictures::size(name);
        ASSERT_TRUE(size) << name;
        // Pixel size and drawing size are the same, one pixel to a unit, so the pictures are
        // compared without scaling.
        auto bitmap = platform::GraphicsContext::createBitmap(int(size->width), int(size->height), size->width,
                                                              size->height);
        ASSERT_TRUE(bitmap && platform::MenuPictures::draw(*bitmap, name, {0, 0, size->width, size->height})) << name;
        const auto pixels = bitmap->drawnPixels();
        ASSERT_TRUE(pixels);
        std::string bytes;
        int inked = 0;
        for (int y = 0; y < pixels->height; ++y)
            for (int x = 0; x < pixels->width; ++x) {
                // A pixel takes four bytes with alpha last, and rows are stride bytes apart, which
                // may be more than width times four.
                const unsigned char alpha = pixels->data[y * pixels->stride + x * 4 + 3];
                // Reducing alpha to drawn or not drawn ignores faint edge pixels, so two pictures
                // differ only by their shapes.
                bytes.push_back(alpha > 100 ? '#' : '.');
                inked += alpha > 100;
            }
        // Without a minimum of ink, a picture that is almost blank could still count as a distinct
        // one.
        EXPECT_GT(inked, 40) << name;
        drawn.insert(bytes);
    }
    EXPECT_EQ(drawn.size(), 4u);
    // The pop-up made for the choice's line names them on its items.
    GraphFixture f;
    // The shared pointer has to stay in scope, since the pop-up below is a plain pointer into the
    // same object.
    const std::shared_ptr<platform::View> control = f.canvas().settingControl("Stacking Choice");
    auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
    ASSERT_TRUE(popUp);
    for (int32_t tag = 1; tag <= 4; ++tag) {
        // The item is looked up by tag, because its position in the menu need not equal the tag.
        const auto item = popUp->itemAtIndex(popUp->indexOfItemWithTag(tag));
        ASSERT_TRUE(item) << tag;
        EXPECT_EQ(item->imageName(), KRCanvasSettingsGraph::stackingImageName(tag));
    }
}

TEST(KRCanvasSettingsGraph, StackingChoiceHiddenUntilASplitAxisExists) {
    GraphFixture f;
    f.canvas().resetViewsAndValidity();
    EXPECT_TRUE(f.canvas().stackingChoiceHidden());
    addSplitAxis(*f.graph, "Y Axis");
    // Appending a command does not by itself bring the choice up to date in this test; the reset
    // makes the settings look at the graph again.
    f.canvas().resetViewsAndValidity();
    EXPECT_FALSE(f.canvas().stackingChoiceHidden());
    // Setting the counts directly to zero hides the choice at once, although the graph still has
    // its split axis.
    f.canvas().setAxisWithXCountYCount(0, 0);
    EXPECT_TRUE(f.canvas().stackingChoiceHidden());
}

// The buttons of the open row, by title.
platform::Button* buttonTitled(const platform::View& view, const std::string& title) {
    for (const auto& sub : view.subviews()) {
        if (auto* button = dynamic_cast<platform::Button*>(sub.get()); button && button->title() == title) return button;
        if (platform::Button* inside = buttonTitled(*sub, title)) return inside;
    }
    return nullptr;
}

// Empty entries in the list are skipped. The list is fetched twice, so it must come back by
// reference: iterators from two separate copies could not be compared.
int64_t commandsOfType(DataDocumentDrawingGraph& graph, const std::string& type) {
    return std::count_if(graph.listOfAllCommands().begin(), graph.listOfAllCommands().end(),
                         [&](const auto& command) { return command && command->type() == type; });
}

TEST(KRCanvasSettingsGraph, OpenRowBeginsWithTheButtonsThatAddSplitAxes) {
    GraphFixture f;
    KRCanvasSettingsGraph& canvas = f.canvas();
    std::shared_ptr<platform::View> inside = canvas.insideToggleView();
    ASSERT_TRUE(inside);
    // Both heights are worked out separately; if they drift apart, the box would cut off its
    // contents or leave a gap.
    EXPECT_EQ(inside->height(), canvas.settingsAreaHeight()) << "the box is as tall as what it shows";
    platform::Button* addX = buttonTitled(*inside, "Add X Axis");
    platform::Button* addY = buttonTitled(*inside, "Add Y Axis");
    ASSERT_TRUE(addX && addY);
    EXPECT_EQ(addX, canvas.splitXButton().get());
    // The buttons lie above the settings' lines, at the area's top, where
    // a taller page of the lines' tabs cannot reach them.
    EXPECT_GT(addY->frame().y, inside->height() - KRCanvasSettingsGraph::kButtonLineHeight - 1);
    EXPECT_LE(addY->frame().y + addY->frame().height, inside->height());

    // Two clicks on one button show that it stays usable after the first and adds an axis each
    // time.
    addY->click();
    addY->click();
    addX->click();
    EXPECT_EQ(commandsOfType(*f.graph, "Y Axis"), 2);
    EXPECT_EQ(commandsOfType(*f.graph, "X Axis"), 1);
    EXPECT_FALSE(canvas.stackingChoiceHidden()) << "split axes bring the stacking choice";

    canvas.disconnectInsideView();
    // The settings let go of their buttons when the row closes, so these accessors must be tested
    // for null outside the open row.
    EXPECT_FALSE(canvas.splitXButton());
    EXPECT_FALSE(canvas.splitYButton());
}

TEST(KRCanvasSettingsGraph, StoredFormCarriesGraphTypeAndRoundTrips) {
    GraphFixture f;
    // Tag 3 switches y stacking off while both are on by default, so the copy's false can only
    // come from the list it read.
    f.canvas().objectWithName("Stacking Choice")->setFromPropertyList(platform::PropertyList::integer(3));
    platform::PropertyList list = f.canvas().propertyList(platform::PropertyList::dictionary());
    EXPECT_EQ(list.get("Graph Type")->asString(), "XY");
    // Going through the binary form also checks that every stored value has a type the codec can
    // carry.
    auto read = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(list));
    ASSERT_TRUE(read);
    auto other = f.doc.addGraph();
    auto& copy = *dynamic_cast<KRCanvasSettingsGraph*>(other->canvasSettingsCommand());
    copy.fillFromPropertyListDataFile(*read, nullptr);
    EXPECT_TRUE(copy.stackX());
    EXPECT_FALSE(copy.stackY());
}

TEST(KRCanvasSettingsGraph, OlderFillsBecomeRecords) {
    platform::PropertyList stored = platform::PropertyList::dictionary();
    platform::PropertyList color = VQColor::rgb(1, 0, 0).propertyList();
    stored.set("Foreground", platform::PropertyList::integer(2));
    stored.set("Foreground Color", color);
    stored.set("Axis Background", platform::PropertyList::integer(3));
    stored.set("Axis Background Image Position", platform::PropertyList::integer(4));
    platform::PropertyList converted = KRCanvasSettingsGraph::convertOldFills(stored);
    // The foreground fill moves to a new key, while the axis background keeps its key and changes
    // from a number to a dictionary. Type 2 and the colour from the separate colour key end up
    // together in one record.
    const platform::PropertyList* fg = converted.get("FG");
    ASSERT_TRUE(fg && fg->isDictionary());
    EXPECT_EQ(fg->get("Type")->asInteger(), 2);
    EXPECT_EQ(*fg->get("Color"), color);
    // The old list held no gradient, so none is made up for the record.
    EXPECT_EQ(fg->get("Gradient"), nullptr);
    const platform::PropertyList* axis = converted.get("Axis Background");
    ASSERT_TRUE(axis && axis->isDictionary());
    EXPECT_EQ(axis->get("Type")->asInteger(), 3);
    EXPECT_EQ(axis->get("Position")->asInteger(), 4);
    // The old keys stay; the caller's list is untouched.
    EXPECT_NE(converted.get("Foreground Color"), nullptr);
    // The key is reused for the record, so converting in place would show here: the caller's entry
    // is still the number 3.
    EXPECT_TRUE(stored.get("Axis Background")->isNumber());

    // A fill that is already a record passes unchanged, and restores.
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Type", platform::PropertyList::integer(2));
    record.set("Color", color);
    platform::PropertyList current = platform::PropertyList::dictionary();
    current.set("Background", record);
    // Conversion can run on a list of the current form without wrapping the record a second time.
    EXPECT_EQ(KRCanvasSettingsGraph::convertOldFills(current), current);

    GraphFixture f;
    // The older list goes in unconverted; reading it has to do the conversion itself.
    f.canvas().fillFromPropertyListDataFile(stored, nullptr);
    platform::PropertyList written = f.canvas().propertyList(platform::PropertyList::dictionary());
    ASSERT_NE(written.get("FG"), nullptr);
    EXPECT_EQ(*written.get("FG")->get("Type"), *fg->get("Type"));
    auto* foreground = dynamic_cast<KRFillStyleInputController*>(f.canvas().objectWithName("FG"));
    ASSERT_TRUE(foreground);
    EXPECT_TRUE(foreground->solidColor());
    EXPECT_TRUE(foreground->fillColor().color() == VQColor::rgb(1, 0, 0));
    auto* axisFill = dynamic_cast<KRFillStyleInputController*>(f.canvas().objectWithName("Axis Background"));
    ASSERT_TRUE(axisFill && axisFill->imagePosition()) << "the axis background offers a picture";
    // The old position 4 arrives in the menu of the fill, so the converted record is applied and
    // not merely stored.
    EXPECT_EQ(axisFill->imagePosition()->whichTagSelected(), 4);
}

TEST(KRCanvasSettingsGraph, FixCurrentSizeStoresTheViewSizeInOneUndoStep) {
    GraphFixture f;
    auto menu = f.canvas().gearMenuFor();
    ASSERT_GE(menu->indexOfItemWithTitle("Fix current size"), 0);
    const std::string before = sizeText(f.canvas());
    // The view gets its size after the menu was made, so the item must ask for the size when it is
    // chosen.
    f.graph->setDrawingViewSize(640, 480);
    menu->itemAtIndex(menu->indexOfItemWithTitle("Fix current size"))->choose();
    EXPECT_EQ(f.canvas().drawingSizeOption()->whichTagSelected(), 2);
    EXPECT_EQ(sizeText(f.canvas()), "640,480");
    // A menu made afterwards leaves the item out, as the size is already fixed; -1 means not
    // found.
    EXPECT_EQ(f.canvas().gearMenuFor()->indexOfItemWithTitle("Fix current size"), -1);
    f.doc.undo.undo();
    // The option and the size text change together, so a single undo must restore both.
    EXPECT_EQ(f.canvas().drawingSizeOption()->whichTagSelected(), 1);
    EXPECT_EQ(sizeText(f.canvas()), before);
}

TEST(KRCanvasSettingsGraph, FixCurrentSizeWithoutAViewStoresNothing) {
    GraphFixture f;
    const std::string before = sizeText(f.canvas());
    // No view has reported a size in this test, so the call has to leave the option and the text
    // alone.
    f.canvas().setCurrentSize();
    EXPECT_EQ(f.canvas().drawingSizeOption()->whichTagSelected(), 1);
    EXPECT_EQ(sizeText(f.canvas()), before);
    // An undo step that changes nothing would be confusing, so none may be recorded.
    EXPECT_FALSE(f.doc.undo.canUndo());
}

TEST(KRCanvasSettingsGraph, GearMenuOfASingleGraph) {
    GraphFixture f;
    auto menu = f.canvas().gearMenuFor();
    EXPECT_GE(menu->indexOfItemWithTitle("Copy settings"), 0);
    EXPECT_GE(menu->indexOfItemWithTitle("Copy size only"), 0);
    // Settings can be spread only if another graph exists, so these items appear once the second
    // graph is added and the menu is made again.
    EXPECT_EQ(menu->indexOfItemWithTitle("Set same canvas setting for every graph"), -1);
    EXPECT_EQ(menu->indexOfItemWithTitle("Set same size for every graph"), -1);
    f.doc.addGraph();
    menu = f.canvas().gearMenuFor();
    EXPECT_GE(menu->indexOfItemWithTitle("Set same canvas setting for every graph"), 0);
    EXPECT_GE(menu->indexOfItemWithTitle("Set same size for every graph"), 0);
}

TEST(KRCanvasSettingsGraph, CopySizeOnlyPutsTheThreeSizeKeys) {
    GraphFixture f;
    // The general pasteboard is shared by the whole process, so data left by another test has to
    // be cleared first.
    platform::Pasteboard::resetForTesting();
    f.canvas().copySizeOnly();
    auto bytes = platform::Pasteboard::generalPasteboard()->dataForType("MBCommandClipboard-Canvas");
    ASSERT_TRUE(bytes);
    auto list = platform::PropertyListCodec::fromBinary(*bytes);
    ASSERT_TRUE(list);
    std::set<std::string> keys;
    for (const auto& [key, value] : list->entries()) keys.insert(key);
    // Comparing the full set fails for an extra key as well as for a missing one.
    EXPECT_EQ(keys, KRCanvasSettingsGraph::sizeKeys());
}

TEST(KRCanvasSettingsGraph, SameCanvasEverywhereKeepsTitlesAndOpenRows) {
    GraphFixture f;
    auto other = f.doc.addGraph();
    auto& target = *dynamic_cast<KRCanvasSettingsGraph*>(other->canvasSettingsCommand());
    auto setTitle = [](KRCanvasSettingsGraph& c, const std::string& title) {
        auto* token = dynamic_cast<KRTokenInputController*>(c.objectWithName("Title"));
        platform::PropertyList value = c.propertyList(platform::PropertyList::dictionary());
        token->setFromPropertyList(platform::PropertyList::string(title));
    };
    setTitle(target, "Theirs");
    // The title is copied in its stored form before the canvas is spread, so the later comparison
    // does not depend on how a title is stored.
    const platform::PropertyList theirTitle = *target.propertyList(platform::PropertyList::dictionary()).get("Title");
    setTitle(f.canvas(), "Mine");
    // The two rows are put in opposite states; with equal states, keeping the target's own could
    // not be told from copying the source's.
    target.setOpen(true);
    f.canvas().setOpen(false);
    f.canvas().objectWithName("Stacking Choice")->setFromPropertyList(platform::PropertyList::integer(4));
    f.canvas().drawingSize()->setPointStringRecordUndo("300,200", false);
    f.canvas().setSameCanvasEverywhere();
    // The target had the default stacking, so false shows that the source's tag 4 arrived. Size
    // and stacking are taken over, title and open state are not.
    EXPECT_FALSE(target.stackX());
    EXPECT_EQ(sizeText(target), "300,200");
    EXPECT_EQ(*target.propertyList(platform::PropertyList::dictionary()).get("Title"), theirTitle);
    EXPECT_TRUE(target.isOpen());
}

}  // namespace
