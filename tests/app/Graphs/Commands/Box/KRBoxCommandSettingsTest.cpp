// The box command's settings: defaults, the stored form with its older keys
// (written and read by plistlib), which changes regroup and which only
// redraw, and the warnings for a coverage outside 0 to 1.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "tests/app/Graphs/Commands/Box/KRBoxCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

using box_test::BoxFixture;

using BoxSettings = BoxFixture;

// The command is made through the registry by its stored name and then cast, so the test fails if
// "Box" is unregistered or bound to a class that isn't a KRBoxCommand. The defaults matter beyond
// a new command: a list with missing or mistyped keys falls back to them, as the older-keys tests
// below rely on.
TEST_F(BoxSettings, RegisteredAsBoxWithItsDefaults) {
    auto made = KRCommandRegistry::shared().create("Box", graph.get());
    auto command = std::dynamic_pointer_cast<KRBoxCommand>(made);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->type(), "Box");
    EXPECT_EQ(command->boxType(), KRBoxCommand::kBoxAndWhisker);
    EXPECT_EQ(command->location().number(), 1.0);
    EXPECT_EQ(command->width().number(), 0.5);
    EXPECT_EQ(command->fillType().fillStyle().whichTagSelected(), KRFillStyleInputController::kNothing);
    EXPECT_DOUBLE_EQ(*command->intervalPercent().number(), 0.9);
    EXPECT_EQ(command->intervalMethod().whichTagSelected(), 4);
    // These marks are held as text, 2.5%,10%,90%,97.5% in the stored form, and come back as
    // fractions. The vectors are compared exactly, with no tolerance for rounding in the percent
    // conversion.
    EXPECT_EQ(command->whiskerLocations(), (std::vector<double>{0.025, 0.1, 0.9, 0.975}));
    EXPECT_TRUE(command->percentages().empty());
    EXPECT_TRUE(command->locationsAlongX());
}

TEST_F(BoxSettings, PercentagesAndWhiskerMarksAreCleaned) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    // Of the six entries two survive: 0, 1 and 1.5 are dropped because a percentage must lie
    // strictly between 0 and 1, and 0.95 is the same value as 95%. The result is in ascending
    // order, so 12.5% comes first although it was typed later.
    command->percentageValues().setStringValueRecordUndo("95%, 0, 12.5%, 0.95, 1, 1.5", false);
    const auto named = command->percentages();
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].first, "12.5%");
    EXPECT_EQ(named[1].first, "95%");
    // Whisker marks follow a looser rule than percentages: 0 is kept here. The repeated 10%
    // collapses to one mark, 150% is out of range and dropped, and the rest is sorted to 0, 0.1,
    // 0.9.
    command->whiskerLocationsInput().setStringValueRecordUndo("10%, 90%, 10%, 150%, 0", false);
    EXPECT_EQ(command->whiskerLocations(), (std::vector<double>{0, 0.1, 0.9}));
}

TEST_F(BoxSettings, StoredFormRoundTripsThroughPlistlib) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kInterval);
    setText(command->width(), "0.8");
    setTag(command->intervalMethod(), 2);
    const std::string read = command_test::readByPython(
        command->propertyList(platform::PropertyList()),
        "print(d['Type'], d['Box Type'], d['intervalMethod'], d['Width'], d['Whisker Locations'])\n");
    // The 11 is the number stored for kInterval, so renumbering the display types would break
    // documents already saved and fails here.
    EXPECT_EQ(read, "Box 11 2 0.8 2.5%,10%,90%,97.5%\n");

    // The second command starts from the defaults, so each value checked below differs from its
    // default (box and whisker, 0.5, method 4) and can only have come from the list.
    auto copy = KRBoxCommand::createNewFor(graph.get());
    copy->fillFromPropertyListDataFile(command->propertyList(platform::PropertyList()), nullptr);
    EXPECT_EQ(copy->boxType(), KRBoxCommand::kInterval);
    EXPECT_EQ(copy->width().number(), 0.8);
    EXPECT_EQ(copy->intervalMethod().whichTagSelected(), 2);
}

TEST_F(BoxSettings, OlderKeysAreConverted) {
    // "Mask" is a key in both forms: a plain column number in the older one, a dictionary in the
    // current one. The conversion therefore has to tell them apart by the kind of value, not by
    // the presence of the key.
    const platform::PropertyList old = command_test::writtenByPython(
        "d = {'Type': 'Box', 'Fill Style': 2, 'Fill Color': {'Type': 0}, 'Mask': 3, 'Mask Type': 2,\n"
        "     'Mask Range': '1,2', 'Violin Max': '2', 'Probability Maximum': '0.5'}\n");
    const platform::PropertyList converted = KRBoxCommand::convertOlderKeys(old);
    const platform::PropertyList* fill = converted.get("Fill");
    ASSERT_TRUE(fill && fill->isDictionary());
    EXPECT_EQ(fill->get("Type")->asReal(), 2);
    EXPECT_TRUE(fill->contains("Color"));
    // Only parts that the older list had are carried over; no empty gradient or pattern entry is
    // made up.
    EXPECT_FALSE(fill->contains("Gradient"));
    EXPECT_FALSE(fill->contains("Pattern"));
    const platform::PropertyList* mask = converted.get("Mask");
    ASSERT_TRUE(mask && mask->isDictionary());
    EXPECT_EQ(mask->get("Column")->asReal(), 3);
    EXPECT_TRUE(mask->contains("Type") && mask->contains("Range"));
    EXPECT_FALSE(mask->contains("Value") || mask->contains("Match"));
    EXPECT_EQ(converted.get("Violin Count Max")->asString(), "2");
    EXPECT_EQ(converted.get("Violin PDF Max")->asString(), "0.5");
    // The older key stays in the list beside its new name, so the conversion adds to it here and
    // does not rename.
    EXPECT_EQ(converted.get("Probability Maximum")->asString(), "0.5");

    auto command = KRBoxCommand::createNewFor(graph.get());
    // The unconverted list is passed on purpose: filling a command has to run the conversion
    // itself, so callers need not do it first.
    command->fillFromPropertyListDataFile(old, nullptr);
    EXPECT_EQ(command->fillType().fillStyle().whichTagSelected(), KRFillStyleInputController::kSolid);
    EXPECT_EQ(command->violinCountMax().number(), 2.0);
    EXPECT_EQ(command->violinPDFMax().number(), 0.5);
}

TEST_F(BoxSettings, OlderIntervalOptions) {
    // Expected are the tags of the point option and of the point marker. An older list has no
    // 'intervalPoint Option', so the option is derived: method 1 with point 1 gives option 3 and
    // marker 2, while the same two values with the option key present stay at option 2 and marker
    // 1.
    struct Case {
        const char* dictionary;
        int32_t option, marker;
    } cases[] = {{"{'intervalMethod': 1, 'intervalPoint': 1}", 3, 2},
                 {"{'intervalMethod': 3, 'intervalPoint': 5}", 2, 5},
                 {"{'intervalMethod': 1}", 1, 2},
                 {"{}", 2, 2},
                 // A current list keeps its option.
                 {"{'intervalMethod': 1, 'intervalPoint': 1, 'intervalPoint Option': 2}", 2, 1},
                 // Wrong kinds read as the defaults.
                 {"{'intervalMethod': 'one', 'Box Type': 'x', 'Width': 7}", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        // A fresh command for each case keeps values read from one list from showing up in the
        // next.
        auto command = KRBoxCommand::createNewFor(graph.get());
        command->fillFromPropertyListDataFile(command_test::writtenByPython(std::string("d = ") + c.dictionary + "\n"),
                                              nullptr);
        EXPECT_EQ(command->intervalPointOption().whichTagSelected(), c.option);
        EXPECT_EQ(command->intervalPoint().whichTagSelected(), c.marker);
    }
    // The mistyped list of the last case again, now for the display type and the method, which the
    // loop does not look at.
    auto odd = KRBoxCommand::createNewFor(graph.get());
    odd->fillFromPropertyListDataFile(
        command_test::writtenByPython("d = {'intervalMethod': 'one', 'Box Type': 'x', 'Width': 7}\n"), nullptr);
    EXPECT_EQ(odd->boxType(), KRBoxCommand::kBoxAndWhisker);
    EXPECT_EQ(odd->intervalMethod().whichTagSelected(), 4);
}

TEST_F(BoxSettings, CoverageOutsideZeroToOneWarns) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    struct Case {
        // A number without a percent sign is taken as a fraction, so 90 means 9000% and gets the
        // longer message with the hint, while 150% is 1.5 and gets the short one. Negative input
        // has its own text.
        const char* typed;
        const char* alert;  // none: no warning
    } cases[] = {{"90", "Percentage has to be between 0 and 100%.\nEither use 0.9 or 90%"},
                 {"-5", "Number can not be negative"},
                 {"150%", "Percentage has to be between 0 and 100%"},
                 {"0.95", nullptr},
                 {"95%", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The alert is shared by the whole process. Without the reset, the one raised for 150%
        // would still be showing when 0.95 is checked.
        KRFloatingAlert::resetForTesting();
        setText(command->intervalPercent(), c.typed);
        // The text was set from code, so the handler for an edit by the user is called directly.
        command->userChangedStringInNumber(command->intervalPercent());
        EXPECT_EQ(KRFloatingAlert::isShown(), c.alert != nullptr);
        if (c.alert) {
            EXPECT_EQ(KRFloatingAlert::text(), c.alert);
        }
        // The typed text stays.
        EXPECT_EQ(command->intervalPercent().currentString(), c.typed);
    }
    KRFloatingAlert::resetForTesting();
}

// Which changes regroup the values (the cache is no longer valid) and which only redraw.
TEST_F(BoxSettings, WhatRegroupsAndWhatOnlyRedraws) {
    const int64_t values = doc.addNumbers({1, 2, 3, 4});
    const int64_t where = doc.addNumbers({1, 1, 2, 2});
    const int64_t texts = doc.addTexts({"a", "b", "a", "b"});
    auto command = add(values);
    // Runs the data step, so that the next check starts from a valid cache. It has to follow each
    // change that regroups; otherwise a later expectation of an invalid cache would pass whatever
    // the edit did. The assertion leaves only the lambda, not the test.
    auto settle = [&] {
        update(*command);
        ASSERT_TRUE(command->cacheValid());
    };
    settle();
    setText(command->binForLocations(), "2");  // no location column
    EXPECT_TRUE(command->cacheValid());
    command->setPositionColumn(where);
    settle();
    setText(command->binForLocations(), "3");  // "Bin Type" 1
    EXPECT_TRUE(command->cacheValid());
    setTag(command->binType(), 2);
    EXPECT_FALSE(command->cacheValid());
    settle();
    // The same kind of edit left the cache alone twice above; it counts now that there is a
    // location column and the bin type is 2.
    setText(command->binForLocations(), "4");
    EXPECT_FALSE(command->cacheValid());
    settle();
    command->stringValues().setSelectionRecordUndo(texts, false);  // a number location column
    EXPECT_TRUE(command->cacheValid());
    // Three edits share one check: if any of them regrouped, the cache would be invalid at the
    // end.
    setText(command->width(), "0.7");
    setTag(command->numberFormat(), 53);
    command->whiskerLocationsInput().setStringValueRecordUndo("5%", false);
    EXPECT_TRUE(command->cacheValid());
    setTag(command->whiskerChoice(), 2);
    EXPECT_FALSE(command->cacheValid());
    EXPECT_TRUE(command->iconMarkedChanged());
    settle();
    // The kernel width regroups only for the violins of type 5 and 6.
    setTag(command->boxTypeMenu(), KRBoxCommand::kSmoothUp);
    // Settling after the change of type leaves the kernel width as the only edit under test.
    settle();
    setText(command->kernelWidth(), "0.3");
    EXPECT_TRUE(command->cacheValid());
    setTag(command->boxTypeMenu(), KRBoxCommand::kViolin);
    settle();
    setText(command->kernelWidth(), "0.4");
    EXPECT_FALSE(command->cacheValid());
    settle();
    // With text locations the list of strings does affect the grouping, unlike with the number
    // column above.
    command->setPositionColumn(texts);
    settle();
    command->stringValues().setSelectionRecordUndo(doc.addTexts({"b", "a"}), false);
    EXPECT_FALSE(command->cacheValid());
}

TEST_F(BoxSettings, PointColoursByVariableOnlyMatterToThePointsDisplay) {
    const int64_t values = doc.addNumbers({1, 2, 3});
    auto command = add(values);
    update(*command);
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    // Read after the update and the drawing, so that nothing those passes change is counted
    // against the edit.
    const int32_t before = command->changeCount();
    command->fillVariable().setSelectionRecordUndo(values, false);
    EXPECT_EQ(command->changeCount(), before);
    setTag(command->boxTypeMenu(), KRBoxCommand::kPoints);
    // A new baseline, since changing the display type may itself raise the count. The variable
    // chosen above is still selected, so clearing it next is a real change.
    const int32_t points = command->changeCount();
    command->fillVariable().setSelectionRecordUndo(0, false);
    EXPECT_GT(command->changeCount(), points);
}

TEST_F(BoxSettings, ShortTableRowsFollowTheDisplayType) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    EXPECT_EQ(command->entriesInParameterTable().back(), "IQR");
    setTag(command->boxTypeMenu(), KRBoxCommand::kInterval);
    const auto& rows = command->entriesInParameterTable();
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[9], "Lower");
    EXPECT_EQ(rows[10], "Upper");
    // Text commands are offered the same names after "Values" and "Values Group".
    const std::vector<std::string> labels = command->labelsFor(*command);
    // The 11 table rows move up by two behind the leading names, so "Upper" goes from index 10 to
    // 12.
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels[1], "Values Group");
    EXPECT_EQ(labels[12], "Upper");
    EXPECT_TRUE(command->answers(KROwnerQuestion::LabelsFor));
}
