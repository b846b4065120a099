/*
 * Checks the settings of the points command: their defaults, their stored form and its older keys,
 * their limits, and what a change to one of them sets off. Most tests change a setting through the
 * fixture's helpers and then look at the command, such as its change count, its cached points or
 * the height of its row. The cache is built on request by updateCacheXLinearYLinear, so tests that
 * read it call that first. The popover and mask tests press real controls to show that view and
 * setting are tied together.
 */
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"

#include <cmath>
#include <limits>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "platform/UI/Button.h"
#include "platform/UI/Popover.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using points_test::PointsFixture;

namespace {

// These names serve two tests, as lookup names for objectWithName and as keys expected in the
// stored property list. A name added here also changes the count of 47 checked below.
const char* const kKeys[] = {
    "X", "Default X", "Y", "Default Y", "Point Style", "Point Size", "Point Color", "Legend", "Error Style",
    "Error Color", "Error Fill Color", "Error Bar Size", "Negative X Error", "Positive X Error", "Negative Y Error",
    "Positive Y Error", "X Error Type", "Y Error Type", "Point Size Scale", "Point Size Column", "Point Size Type",
    "Label Formatter", "Labels", "Hover", "Constant Label", "Label Border Width", "Label Border Color",
    "Labels Offset", "Labels Rotation", "Label Background", "Label Background Type", "Label Alignment", "Label Font",
    "Point Line Width", "Point Fill Color", "Point Color Variable", "Point Color Method", "Fill Color Variable",
    "Click Option", "Overwrite Variable", "Click Option Set", "Overwrite Set Variable",
    "Overwrite Set Variable Label", "Fill Color Method", "Point Style Variable", "Point Marker Scheme", "Mask"};

// Builds a dictionary in one expression, so that the table of older keys can nest stored forms
// inside its rows.
platform::PropertyList dict(std::initializer_list<std::pair<std::string, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}
// Wraps a number as an integer entry; the conversion tests depend on the kind, since a dictionary
// in the same place is treated differently.
platform::PropertyList I(int64_t i) { return platform::PropertyList::integer(i); }

}  // namespace

TEST_F(PointsFixture, EverySettingIsConnectedWithItsDefault) {
    EXPECT_EQ(std::size(kKeys), 47u);
    for (const char* key : kKeys) EXPECT_NE(command->objectWithName(key), nullptr) << key;
    EXPECT_EQ(command->type(), "Scatter");
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Scatter"));
    // Creating by type name goes through the registry, as opposed to the fixture's ready command,
    // and the cast shows that the name leads to this class.
    auto made = KRCommandRegistry::shared().create("Scatter", graph.get());
    EXPECT_NE(std::dynamic_pointer_cast<KRPointsCommand>(made), nullptr);

    // These helpers cast to a reference, so a setting of another kind throws and fails the test
    // instead of yielding a wrong value.
    auto tag = [&](const char* k) { return dynamic_cast<KRMenuInputController&>(setting(k)).whichTagSelected(); };
    auto text = [&](const char* k) { return dynamic_cast<KRNumberInputController&>(setting(k)).currentString(); };
    auto colorType = [&](const char* k) { return dynamic_cast<KRColorSelectorController&>(setting(k)).colorType(); };
    EXPECT_EQ(tag("Point Style"), 2);
    EXPECT_EQ(tag("Error Style"), 1);
    EXPECT_EQ(tag("X Error Type"), 1);
    EXPECT_EQ(tag("Point Size Type"), 2);
    EXPECT_EQ(tag("Labels Rotation"), 1);
    EXPECT_EQ(tag("Magnify Option"), 1);
    EXPECT_EQ(text("Default X"), "1");
    // Sizes and widths may default to a word instead of a number; the field keeps the text as it
    // stands.
    EXPECT_EQ(text("Point Size"), "point");
    EXPECT_EQ(text("Point Line Width"), "pen");
    EXPECT_EQ(text("Error Bar Size"), "pen");
    EXPECT_EQ(text("Point Size Scale"), "1");
    EXPECT_EQ(colorType("Point Color"), 1);
    EXPECT_EQ(colorType("Point Fill Color"), 2);
    EXPECT_EQ(colorType("Error Color"), 17);
    EXPECT_EQ(colorType("Error Fill Color"), 24);
    EXPECT_EQ(colorType("Label Background"), 24);
    EXPECT_EQ(dynamic_cast<KRFontInputController&>(setting("Label Font")).defaultTag(), 4);

    // The shared marker menu: 38 markers and 4 separators, the same list for every command.
    const auto menu = KRCommandMenus::sharedPointStyle();
    size_t separators = 0;
    // A set drops repeated tags, so a size of 38 also proves that no two markers share a tag.
    std::set<int32_t> tags;
    for (const auto& e : *menu) {
        if (e.isSeparator()) ++separators;
        else tags.insert(e.tag);
    }
    EXPECT_EQ(separators, 4u);
    EXPECT_EQ(tags.size(), 38u);
    EXPECT_EQ(menu->front().title, "No Point");
    // The same address on a second call shows that the list is shared and not built anew.
    EXPECT_EQ(KRCommandMenus::sharedPointStyle().get(), menu.get());
}

TEST_F(PointsFixture, StoredFormReadsBackTheSame) {
    const int64_t x = numbers("x", {"1", "2", "3"});
    const int64_t y = numbers("y", {"4", "5", "6"});
    choose("X", x);
    choose("Y", y);
    // Style, size and error style are moved off their defaults of 2, "point" and 1. A value lost
    // on the way would otherwise be hidden by the new command starting with the same default.
    setTag("Point Style", 6);
    setNumber("Point Size", "7");
    setTag("Error Style", 3);
    // The form a saved document holds.
    platform::PropertyList save = platform::PropertyList::dictionary();
    save.set("Wrapper", platform::PropertyList::string("/tmp/points.ambrl"));
    platform::PropertyList list = command->propertyList(save);
    for (const char* key : kKeys) EXPECT_TRUE(list.contains(key)) << key;
    EXPECT_EQ(list.get("Type")->asString(), "Scatter");

    // The second command belongs to the same graph, so the stored columns can be found again in
    // the same table.
    auto other = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
    other->fillFromPropertyListDataFile(list, nullptr);
    // Both lists are written with the same save dictionary, so a difference can come from the
    // settings alone.
    const platform::PropertyList back = other->propertyList(save);
    for (const std::string& key : list.keys())
        EXPECT_TRUE(back.get(key) && *back.get(key) == *list.get(key))
            << key << platform::PropertyListCodec::toXML(*list.get(key)) << (back.get(key) ? platform::PropertyListCodec::toXML(*back.get(key)) : "");
    // The loop above finds keys that are lost or changed; equal counts rule out extra ones.
    EXPECT_EQ(back.keys().size(), list.keys().size());
    EXPECT_EQ(other->xColumnNumber(), x);
    EXPECT_EQ(other->pointSizeValue(), 7);
}

// Each row gives a stored form to convertOlderKeys and checks the list that comes back. An error
// column stored as a number, such as 3, yields error type 2 unless a type key is already there. In
// the row where a type wins, the stored X type is enough to keep the Y type from being added.
TEST(KRPointsCommandOlderKeys, AreConverted) {
    struct Case {
        const char* what;
        platform::PropertyList stored;
        std::function<void(const platform::PropertyList&)> check;
    } cases[] = {
        {"negative x error column as a number", dict({{"Negative X Error", I(3)}}),
         [](const platform::PropertyList& l) { EXPECT_EQ(l.get("X Error Type")->asInteger(), 2); }},
        {"-2 meant no column", dict({{"Negative X Error", I(-2)}, {"Negative Y Error", I(-2)}}),
         [](const platform::PropertyList& l) {
             // The number -2 stands for no column here, so neither axis may gain an error type
             // from it.
             EXPECT_FALSE(l.contains("X Error Type"));
             EXPECT_FALSE(l.contains("Y Error Type"));
         }},
        {"a stored type wins", dict({{"Negative Y Error", I(4)}, {"X Error Type", I(1)}}),
         [](const platform::PropertyList& l) { EXPECT_FALSE(l.contains("Y Error Type")); }},
        {"colour usage 2 moves to the fill",
         dict({{"Point Color Usage", I(2)}, {"Point Color Variable", I(3)}, {"Point Color Scheme", I(1)}}),
         [](const platform::PropertyList& l) {
             // With usage 2 the variable 3 and the scheme 1 change owner, from the point colour to
             // the fill colour. The point keys must go, or the same variable would colour both.
             EXPECT_EQ(l.get("Fill Color Variable")->asInteger(), 3);
             EXPECT_EQ(l.get("Fill Color Method")->asInteger(), 1);
             EXPECT_FALSE(l.contains("Point Color Variable"));
             EXPECT_FALSE(l.contains("Point Color Scheme"));
             EXPECT_FALSE(l.contains("Point Color Method"));
         }},
        {"mask column as a number", dict({{"Mask", I(2)}, {"Mask Value", I(5)}, {"Mask Type", I(3)}}),
         [](const platform::PropertyList& l) {
             // The three flat keys become one dictionary under "Mask": column 2, value 5 and type
             // 3 keep their numbers and change just their place.
             EXPECT_EQ(*l.get("Mask"), dict({{"Column", I(2)}, {"Value", I(5)}, {"Type", I(3)}}));
         }},
        {"no background colour", dict({{"Label Background", dict({{"Which", I(-1)}})}}),
         [](const platform::PropertyList& l) { EXPECT_EQ(l.get("Label Background Type")->asInteger(), 1); }},
        {"a background colour", dict({{"Label Background", dict({{"Which", I(0)}})}}),
         [](const platform::PropertyList& l) { EXPECT_EQ(l.get("Label Background Type")->asInteger(), 3); }},
        {"a dictionary where a number was expected", dict({{"Negative X Error", dict({})}}),
         [](const platform::PropertyList& l) { EXPECT_FALSE(l.contains("X Error Type")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy is compared after the conversion, because convertOlderKeys must return a new
        // list and leave the given one as it was.
        const platform::PropertyList before = c.stored;
        c.check(KRPointsCommand::convertOlderKeys(c.stored));
        EXPECT_EQ(c.stored, before);
    }
}

TEST_F(PointsFixture, SliderSnapping) {
    struct Case {
        const char* key;
        double proposed, expected;
    } cases[] = {
        {"Point Line Width", 0.3, 0.25}, {"Point Line Width", 0.6, 0.5}, {"Point Line Width", 2.5, 3},
        {"Error Bar Size", 0.74, 0.5},   {"Label Border Width", 0.05, 0}, {"Label Border Width", 1.3, 1.5},
        {"Point Size", 7.5, 8},          {"Point Size Scale", 0.123, 0.12}, {"Default X", 3.33, 3.33},
    };
    for (const auto& c : cases) {
        auto& input = dynamic_cast<KRNumberInputController&>(setting(c.key));
        // The range is 0 to 1 for each case, yet 7.5 comes back as 8: this call snaps the value
        // and does not clamp it to the range.
        EXPECT_NEAR(command->valueForSliderForRangeProposedValue(input, VQBoundingRangeCreate(0, 1), c.proposed),
                    c.expected, 1e-12)
            << c.key << " " << c.proposed;
    }
    auto range = [&](const char* key) {
        return command->rangeOfSliderFor(dynamic_cast<KRNumberInputController&>(setting(key)));
    };
    EXPECT_EQ(range("Point Size").minR, 2);
    EXPECT_EQ(range("Point Size").maxR, 40);
    EXPECT_EQ(range("Point Size Scale").maxR, 10);
    EXPECT_EQ(range("Default Y").minR, -20);
    // With sizes cached the scale's range follows the largest size (an area: 20/sqrt(m)).
    choose("X", numbers("x", {"1", "2"}));
    choose("Y", numbers("y", {"1", "2"}));
    choose("Point Size Column", numbers("s", {"4", "16"}));
    // The size column affects the range through the cache, so the cache must be built before the
    // range is asked for. The largest size is 16, which gives 20 / sqrt(16) = 5 for the formulas
    // below.
    command->updateCacheXLinearYLinear(true, true);
    const VQBoundingRange r = range("Point Size Scale");
    EXPECT_DOUBLE_EQ(r.minR, 0.5);  // min(0.5 * 1, 0.2 * 5)
    EXPECT_DOUBLE_EQ(r.maxR, 50);   // max(2 * 1, 10 * 5)
}

// Both settings read the same text but fall back differently. An empty text gives 5 and 0.5, a
// negative or non-finite one 4 and 0.5. Zero is a valid width but not a valid size. Infinity from
// "1/0" takes the fallback and not the upper bound, which is for finite values such as 5000: 1000
// for the size, 300 for the width.
TEST_F(PointsFixture, MarkerSizeAndLineWidthAreBounded) {
    struct Case {
        const char* text;
        double size, width;
    } cases[] = {
        {"", 5, 0.5},     {"0", 4, 0},       {"-3", 4, 0.5},        {"0/0", 4, 0.5}, {"1/0", 4, 0.5},
        {"5000", 1000, 300}, {"0.25", 0.25, 0.25}, {"-1", 4, 0.5},
    };
    for (const auto& c : cases) {
        setNumber("Point Size", c.text);
        setNumber("Point Line Width", c.text);
        EXPECT_EQ(command->pointSizeValue(), c.size) << c.text;
        EXPECT_EQ(command->theLineWidth(), c.width) << c.text;
    }
}

TEST_F(PointsFixture, ClickSettingsDoNotRedraw) {
    // Both counters are taken before the change: one belongs to the document, the other to the
    // command.
    const int before = doc.graphChanges;
    const int32_t count = command->changeCount();
    dynamic_cast<KRButtonInputController&>(setting("Click Option")).setSelectionRecordUndo(true, false);
    EXPECT_EQ(doc.graphChanges, before);
    EXPECT_EQ(command->changeCount(), count);
    EXPECT_TRUE(command->clickOptionIsActive());
    // The point style affects the drawing, so the count must rise here; this shows that the
    // counter reacts at all and that the equality above means something.
    setTag("Point Style", 4);
    EXPECT_GT(command->changeCount(), count);
}

TEST_F(PointsFixture, TheClickOptionsShowInThePopoverBoundToTheirSettings) {
    auto& option = dynamic_cast<KRButtonInputController&>(setting("Click Option"));
    auto& variable = dynamic_cast<KRVariableSelectorController&>(setting("Overwrite Variable"));
    auto& set = dynamic_cast<KRButtonInputController&>(setting("Click Option Set"));
    auto& setVariable = dynamic_cast<KRVariableSelectorController&>(setting("Overwrite Set Variable"));
    auto& label = dynamic_cast<KRColumnSelectorController&>(setting("Overwrite Set Variable Label"));
    command->showClickOptions(nullptr);
    ASSERT_TRUE(command->clickOptionsPopover());
    ASSERT_EQ(command->clickOptionsPopover()->contentView(), command->viewForPopOver());
    // The controls are found by number: 100 and 102 are the two check boxes, 101, 103 and 104 the
    // menus for the two variables and the label.
    auto box = std::dynamic_pointer_cast<platform::Button>(command->clickOptionControl(100));
    auto setBox = std::dynamic_pointer_cast<platform::Button>(command->clickOptionControl(102));
    ASSERT_TRUE(box && setBox);
    box->click();
    EXPECT_TRUE(option.selected());
    EXPECT_TRUE(command->clickOptionIsActive());
    setBox->click();
    EXPECT_TRUE(set.selected());
    // The menus have different static types, so both sides are brought to the common View base
    // before their addresses are compared.
    auto shown = [](const auto& control) { return static_cast<const platform::View*>(control.get()); };
    // The setting must hold the very control shown in the popover, not a second one like it.
    EXPECT_EQ(shown(variable.selectionMenu()), shown(command->clickOptionControl(101)));
    EXPECT_EQ(shown(setVariable.selectionMenu()), shown(command->clickOptionControl(103)));
    EXPECT_EQ(shown(label.popUpMenu()), shown(command->clickOptionControl(104)));

    // Closing lets every setting go of its control.
    command->closeClickOptions();
    EXPECT_FALSE(command->viewForPopOver());
    EXPECT_FALSE(option.hasConnectedUI());
    EXPECT_FALSE(variable.hasConnectedUI());
    EXPECT_FALSE(setVariable.hasConnectedUI());
    EXPECT_FALSE(label.popUpMenu());
    // The local pointer keeps the box alive after closing. Were it still connected, this click
    // would switch the option off again.
    box->click();
    EXPECT_TRUE(option.selected()) << "a let-go box changes nothing";
}

TEST_F(PointsFixture, TheOpenRowGrowsAndShrinksWithTheMaskLines) {
    const int64_t x = numbers("x", {"1", "2"});
    KRMaskInputController* mask = command->maskController();
    ASSERT_TRUE(mask);
    // The mask's views as a settings panel would hand them over.
    auto holder = std::make_shared<platform::View>();
    holder->setFrame({0, 0, 400, 200});
    auto inlineView = std::make_shared<platform::View>();
    inlineView->setFrame({250, 100, 150, 40});
    holder->addSubview(inlineView);
    auto panelTemplate = std::make_shared<KRMaskInputController>();
    panelTemplate->setInlineView(inlineView);
    panelTemplate->setPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    // The mask takes over the template's views here, before the command's row is built, so that
    // the row has them to show.
    mask->moveUIFrom(panelTemplate.get());
    // Called for its effect: it builds the row view that rowView() returns next.
    command->containingView();
    KRCommandView* row = command->rowView();
    ASSERT_TRUE(row);
    row->setOpen(true);
    // The height is measured with the row open and one mask line, as the base for both comparisons
    // below.
    const double open = row->height();

    KRMaskInputControllerSingleEntry& first = *mask->lines().front();
    first.maskColumn().setSelectionRecordUndo(x, false);
    ASSERT_TRUE(first.plusButton());
    first.plusButton()->click();
    ASSERT_EQ(mask->lines().size(), 2u);
    // The added line costs 24 points; removing it has to give back exactly that, or the row would
    // drift with repeated use.
    EXPECT_EQ(row->height(), open + 24) << "one more line row in the settings";
    mask->lines().back()->minusButton()->click();
    ASSERT_EQ(mask->lines().size(), 1u);
    EXPECT_EQ(row->height(), open);
}

// Without an x column the constant is part of the cached points, so changing it must drop them.
// With a column it plays no part, and dropping the cache would cost a needless rebuild.
TEST_F(PointsFixture, DefaultXThrowsTheCacheAwayOnlyWithoutAColumn) {
    command->updateCacheXLinearYLinear(true, true);
    ASSERT_EQ(cached().points.size(), 1u);
    // With neither column chosen, the two constants still make a single point, whose x is the
    // default 1.
    EXPECT_EQ(cached().points[0].x, 1);
    setNumber("Default X", "4");
    EXPECT_EQ(command->cachedPoints(), nullptr);
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(cached().points[0].x, 4);

    choose("X", numbers("x", {"1", "2"}));
    command->updateCacheXLinearYLinear(true, true);
    auto cache = command->cachedPoints();
    setNumber("Default X", "9");
    // Compares the cache itself and not its contents, so a rebuild with equal points would also be
    // noticed.
    EXPECT_EQ(command->cachedPoints(), cache);
}

TEST_F(PointsFixture, DerivedMaskColumn) {
    // No mask: two empty arrays; an unknown name: nothing.
    std::optional<KRDerivedColumn> noMask = command->derivedColumnWithName("Mask");
    ASSERT_TRUE(noMask);
    const KRDerivedColumn& none = *noMask;
    EXPECT_FALSE(none.circular);
    ASSERT_TRUE(none.values && none.mask);
    EXPECT_EQ(none.values->length(), 0);
    EXPECT_TRUE(command->columnNamesExtractedFromCommand().empty());

    choose("X", numbers("x", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The flag column has 10 rows against 12 in x, so that the last two rows have no flag.
    const int64_t m = numbers("m", {"1", "0", "1", "1", "1", "1", "1", "1", "1", "0"});
    command->mask()->maskColumn().setSelectionRecordUndo(m, false);
    command->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_EQ(command->columnNamesExtractedFromCommand(), std::vector<std::string>{"Mask"});
    // The mask is computed for the counted rows; y is missing, so x counts: 12 rows.
    std::optional<KRDerivedColumn> offered = command->derivedColumnWithName("Mask");
    ASSERT_TRUE(offered);
    const KRDerivedColumn& mask = *offered;
    ASSERT_TRUE(mask.values && mask.mask);
    // The length is asserted first because the values are then read through a raw pointer, which
    // checks no bounds.
    ASSERT_EQ(mask.values->length(), 12);
    const double* v = mask.values->doubleArray().Pointer();
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[9], 0);
    // Rows 10 and 11 lie past the end of the flag column and count as masked, the same as the zero
    // flags in rows 1 and 9.
    EXPECT_EQ(v[10], 0);
    EXPECT_EQ(v[11], 0);
    // This second array marks which values are valid. It is 1 throughout, so a masked row is a
    // real 0 and not a missing value.
    for (long i = 0; i < 12; ++i) EXPECT_EQ(mask.mask->characterArray()(i), 1);
    EXPECT_FALSE(command->derivedColumnWithName("Other"));
}
