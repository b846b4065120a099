// The bars command's settings: defaults in the stored form (read back by
// Python's plistlib), older stored forms, lists with wrong values, which
// changes drop the cache or mark the icon, the sliders, the error views of
// the panel and the registry entry.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/View.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Bars/KRBarsCommandTestSupport.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace {

using namespace bars_test;
using PL = platform::PropertyList;

// Settings are followed through their whole life: written to a property list, read back, converted
// from older keys, and watched for what a change invalidates. The invalidation tests first call
// update() and updateIcon() to reach a settled state, then compare the change count, the rebuild
// count and the icon mark before and after one setter. Conversion is tested both directly through
// convertOlderKeys and through fillFromPropertyListDataFile, which the command uses on a stored
// list.
struct BarsSettings : BarsFixture {};

TEST_F(BarsSettings, ANewCommandStoresTheDefaultsThatPlistlibReads) {
    const PL list = command->propertyList();
    // Without Python this test fails; it is not skipped.
    ASSERT_TRUE(container_test::havePython());
    const std::string xml = platform::PropertyListCodec::toXML(list);
    // The XML bytes reach the script as a file named in its first argument. An independent reader
    // checks the format, and repr keeps the stored types apart: '0.9' in quotes is a string, a
    // bare 1 an integer.
    const std::string out = container_test::runPython(
        "import plistlib,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "for k in ['Type','Bar Type','Spaced Bar Width','Bar Offset','From Value','Width Value','Label Placement',"
        "'Label Rotation','Error Style','Error Type','Error Bar Size','Include Bottom','Magnify Option']: print(k, repr(d[k]))\n"
        "print('Fill', d['Fill']['Type'])\n"
        "print('Crop With' in d, 'Direction' in d)\n",
        std::vector<uint8_t>(xml.begin(), xml.end()));
    // Widths and offsets are stored as text because they may be formulas such as "0.9/4". Neither
    // "Crop With" nor "Direction" may be written, so the last line is two times False.
    EXPECT_EQ(out,
              "Type 'Bars'\nBar Type 1\nSpaced Bar Width '0.9'\nBar Offset '0'\nFrom Value '0'\nWidth Value ''\n"
              "Label Placement 3\nLabel Rotation 1\nError Style 1\nError Type 1\nError Bar Size 'pen'\n"
              "Include Bottom False\nMagnify Option 1\nFill 2\nFalse False\n");
    EXPECT_EQ(command->legendName(), "None") << "the Values token without a column";
    // A command without columns stays out of the legend; choosing position and values brings it
    // in.
    EXPECT_FALSE(command->partOfLegend());
    bars({"1"}, {"2"});
    EXPECT_EQ(command->legendName(), "y");
    EXPECT_TRUE(command->partOfLegend());

    // Read back into a fresh command, the list is the same.
    auto other = DataDrawingCommand::createNewFor<KRBarsCommand>(graph.get());
    // All three settings are moved off their defaults (1, "0.9" and false), so the fresh command
    // can only match them by reading the list.
    command->barTypeMenu().setTagRecordUndo(12, false);
    command->spacedBarWidth().setNumberStringRecordUndo("0.5", false);
    command->includeBottom().setSelectionRecordUndo(true, false);
    other->fillFromPropertyListDataFile(command->propertyList(), nullptr);
    EXPECT_EQ(other->barType(), 12);
    EXPECT_EQ(other->spacedBarWidth().stringValue(), "0.5");
    EXPECT_TRUE(other->includeBottom().selected());
}

TEST_F(BarsSettings, OlderStoredFormsAreConverted) {
    struct Case {
        const char* what;
        PL list;
        int32_t barType;
        const char* spaced;
        const char* offset;
        bool leftStairsMessage;
    };
    // Builds a dictionary from key and value pairs, so that each case below fits on a line or two.
    auto dict = [](std::initializer_list<std::pair<const char*, PL>> entries) {
        PL d = PL::dictionary();
        for (const auto& [k, v] : entries) d.set(k, v);
        return d;
    };
    // In the grouped rows the texts fit a first digit n for the bars in a group and a second digit
    // k for the place: the width is 0.9/n and the shift k - (n + 1)/2 widths. For 43 that is 3 -
    // 2.5 = 0.5 width, for 51 it is 1 - 3 = -2 widths. Direction 1 turns the result into type 1,
    // and a missing Direction leaves 10. Unusable types fall back to 1 with the default width and
    // offset.
    const Case cases[] = {
        {"grouped type 43 along x", dict({{"Bar Type", PL::integer(43)}, {"Direction", PL::integer(1)}}), 1, "0.9/4",
         "width/2", false},
        {"grouped type 43 without a direction", dict({{"Bar Type", PL::integer(43)}}), 10, "0.9/4", "width/2", false},
        {"grouped type 51", dict({{"Bar Type", PL::integer(51)}}), 10, "0.9/5", "-2width", false},
        {"a type above 15 without a table row", dict({{"Bar Type", PL::integer(60)}}), 10, "0.9", "0", false},
        {"left stairs", dict({{"Bar Type", PL::integer(2)}, {"Direction", PL::integer(1)}}), 2, "0.9", "0", true},
        {"bars along y", dict({{"Bar Type", PL::integer(10)}, {"Direction", PL::integer(0)}}), 11, "0.9", "0", false},
        {"a type no version wrote", dict({{"Bar Type", PL::integer(7)}}), 1, "0.9", "0", false},
        {"a type that is not a number", dict({{"Bar Type", PL::string("tall")}}), 1, "0.9", "0", false},
        {"a type that is not finite", dict({{"Bar Type", PL::real(std::nan(""))}}), 1, "0.9", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Received messages are shared by all cases. Without clearing them, the message of the
        // left stairs case would still be found in the cases after it.
        app_test::clearMessages();
        // Each case reads into a new command, so settings from the case before cannot hide a key
        // that was not converted.
        auto read = DataDrawingCommand::createNewFor<KRBarsCommand>(graph.get());
        read->fillFromPropertyListDataFile(c.list, nullptr);
        EXPECT_EQ(read->barType(), c.barType);
        EXPECT_EQ(read->spacedBarWidth().stringValue(), c.spaced);
        EXPECT_EQ(read->barOffset().stringValue(), c.offset);
        EXPECT_EQ(app_test::received(KRBarsCommand::kLeftStairsMessage), c.leftStairsMessage);
        // Direction is only read: the orientation is part of the bar type afterwards, and the key
        // must not be written again.
        EXPECT_FALSE(read->propertyList().contains("Direction"));
    }
}

TEST_F(BarsSettings, OldFillLineAndErrorKeysMoveIntoTheirSettings) {
    PL old = PL::dictionary();
    old.set("Fill Style", PL::integer(1));
    // There is no old line type here. The line colour and width alone must be enough to yield line
    // type 2, with the width of 3 carried over.
    old.set("Line Color", PL::dictionary());
    old.set("Line Width", PL::real(3));
    old.set("Negative Error", PL::integer(4));
    const PL converted = KRBarsCommand::convertOlderKeys(old);
    ASSERT_TRUE(converted.get("Fill"));
    EXPECT_EQ(converted.get("Fill")->get("Type")->asInteger(), 1);
    ASSERT_TRUE(converted.get("Line Style") && converted.get("Line Style")->isDictionary());
    EXPECT_EQ(converted.get("Line Style")->get("Type")->asInteger(), 2);
    EXPECT_EQ(converted.get("Line Style")->get("Width")->asReal(), 3);
    EXPECT_EQ(converted.get("Error Type")->asInteger(), 2) << "an old error column number means two columns";
    // A negative number such as -2 does not name an error column, so no error type is derived from
    // it.
    EXPECT_FALSE(KRBarsCommand::convertOlderKeys(PL::dictionary({{"Negative Error", PL::integer(-2)}})).contains("Error Type"));

    // An old graphic fill is kept for the anchored image command and written back.
    old.set("Graphic", PL::string("picture"));
    old.set("Fill Style", PL::integer(4));
    // The second argument collects the old entries that the new fill setting cannot express, under
    // their old keys, so that saving does not lose them.
    PL kept;
    const PL withGraphic = KRBarsCommand::convertOlderKeys(old, &kept);
    EXPECT_EQ(withGraphic.get("Fill")->get("Type")->asInteger(), 1) << "the graphic fill reads as no fill";
    EXPECT_EQ(kept.get("Fill Style")->asInteger(), 4);
    // The same list through the normal reading path: the command keeps the old graphic itself and
    // includes it when it writes its settings.
    command->fillFromPropertyListDataFile(old, nullptr);
    EXPECT_EQ(command->propertyList().get("Graphic")->asString(), "picture");
}

TEST_F(BarsSettings, SettingsOfTheColourFillsAreIgnoredWhileAnotherFillIsChosen) {
    bars({"1", "2"}, {"3", "4"});
    // The column is made before the change count is read, so that adding data to the table is not
    // mistaken for a reaction to the setting.
    const int64_t from = numbers("c", {"1", "2"});
    update();
    // Updating the icon clears its mark, so a mark seen later comes from the setters that follow.
    command->updateIcon();
    const int32_t before = command->changeCount();
    command->colorFrom().setSelectionRecordUndo(from, false);
    command->negativeColor().setColorRecordUndo(VQColor::rgb(0, 1, 0), false);
    EXPECT_EQ(command->changeCount(), before) << "no redraw for a solid fill";
    EXPECT_FALSE(command->iconMarkedChanged());

    command->fill().fillStyle().setTagRecordUndo(KRBarsCommand::kFillNegPos, false);
    command->updateIcon();
    // The count is read after the fill was switched but before the cache is updated. The one
    // rebuild expected below therefore serves the fill change and the colour change together.
    const int64_t rebuilds = command->rebuilds();
    command->positiveColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    EXPECT_TRUE(command->iconMarkedChanged());
    EXPECT_GT(command->changeCount(), before);
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds + 1);
}

TEST_F(BarsSettings, AWidthValueBesideAWidthColumnLeavesCacheAndIconAlone) {
    bars({"1", "2"}, {"3", "4"});
    // A width column takes precedence over the width value, so changing the value alters no bar
    // while the column is chosen. From Value is the counterexample: no From Values column is set,
    // so it does count.
    command->widthColumn().setSelectionRecordUndo(numbers("w", {"0.5", "0.5"}), false);
    update();
    command->updateIcon();
    const int64_t rebuilds = command->rebuilds();
    command->widthValue().setNumberStringRecordUndo("3", false);
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds);
    EXPECT_FALSE(command->iconMarkedChanged());
    command->fromValue().setNumberStringRecordUndo("1", false);
    EXPECT_TRUE(command->iconMarkedChanged());
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds + 1) << "From Value counts without a From Values column";
}

TEST_F(BarsSettings, SlidersSnap) {
    struct Case {
        KRNumberInputController* input;
        double proposed, snapped;
    };
    // The step depends on the input and the size. Error bar sizes go from 0.3 to 0.25 but from 2.4
    // to a whole 2, so larger sizes snap more coarsely. The offset 0.33 goes up to 0.35, a
    // multiple of 0.05, and From Value passes through unchanged.
    const Case cases[] = {
        {&command->errorBarSize(), 0.3, 0.25}, {&command->errorBarSize(), 0.6, 0.5},
        {&command->errorBarSize(), 2.4, 2},    {&command->spacedBarWidth(), 0.62, 0.6},
        {&command->barOffset(), 0.33, 0.35},   {&command->fromValue(), 1.234, 1.234},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(command->valueForSliderForRangeProposedValue(*c.input, {}, c.proposed), c.snapped, 1e-12)
            << c.proposed;
    EXPECT_EQ(command->rangeOfSliderFor(command->spacedBarWidth()).minR, 0.1);
    EXPECT_EQ(command->rangeOfSliderFor(command->errorBarSize()).maxR, 10);
    EXPECT_EQ(command->rangeOfSliderFor(command->fromValue()).minR, -20);
}

TEST_F(BarsSettings, TheErrorViewsShowOnlyWithErrorBarsAndResizeThePanel) {
    // Called for its effect: the result is dropped, and the error views are expected to exist
    // afterwards.
    command->containingView();
    ASSERT_TRUE(command->errorView());
    EXPECT_TRUE(command->errorView()->isHidden());
    // The closed height is measured and not written as a number, so the test only fixes the 24
    // points that the error views add and take away again.
    const double closed = command->toggleViewHeight();
    command->errorStyle().setTagRecordUndo(2, false);
    EXPECT_FALSE(command->errorView()->isHidden());
    EXPECT_FALSE(command->errorView2()->isHidden());
    EXPECT_EQ(command->toggleViewHeight(), closed + 24);
    command->errorStyle().setTagRecordUndo(1, false);
    EXPECT_TRUE(command->errorView2()->isHidden());
    EXPECT_EQ(command->toggleViewHeight(), closed);

    app_test::clearMessages();
    // A command of another class has no bars inputs to take over, so moving the panel from it must
    // end in a message that names the class.
    graph_test::CountingCommand stranger;
    command->moveUIFrom(&stranger);
    EXPECT_TRUE(app_test::received("Wrong type - CountingCommand"));
}

TEST_F(BarsSettings, TheRegistryMakesBarsCommands) {
    auto made = KRCommandRegistry::shared().create("Bars", graph.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type(), "Bars");
    // The registry returns a general command pointer; the cast proves that the object is a bars
    // command and does not just report that type name.
    EXPECT_TRUE(std::dynamic_pointer_cast<KRBarsCommand>(made));
}

}  // namespace
