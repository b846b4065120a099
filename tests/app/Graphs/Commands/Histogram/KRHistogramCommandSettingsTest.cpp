// The histogram as a holder of settings: its stored form as Python's
// plistlib reads and writes it, older forms (line, fill and mask keys, an
// image fill), stored values
// of the wrong kind or with unknown tags, what a change of each setting
// drops, the editing hints and the compact row.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Menu.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"

namespace {

using namespace histogram_test;
using command_test::runPython;

// These tests pass a histogram's settings through its stored form and through edits, and check
// what survives, what falls back to a default and what has to be recomputed. Python scripts see
// the stored dictionary as d, either to print parts of it or to build one for a command to read.
// Commands built from a stored form go through read, which joins them to the fixture's graph. The
// later tests change settings on live commands and watch their caches, hints and panel.
struct HistogramSettings : HistogramFixture {
    // The command's stored form written as XML and read back by plistlib.
    std::string readByPython(KRHistogramCommand& c, const std::string& script) {
        return command_test::readByPython(c.propertyList(), script);
    }
    // A command read from the stored form a Python script writes with plistlib.
    std::shared_ptr<KRHistogramCommand> writtenByPython(const std::string& script) {
        return read(command_test::writtenByPython(script));
    }
    // The stored settings are filled in before the dependency connections are made, so the
    // connections are established on a command that already holds them.
    std::shared_ptr<KRHistogramCommand> read(const platform::PropertyList& list) {
        auto command = std::dynamic_pointer_cast<KRHistogramCommand>(
            KRCommandRegistry::shared().create("Histogram", graph.get()));
        EXPECT_TRUE(command);
        command->fillFromPropertyListDataFile(list, nullptr);
        graph->appendCommand(command);
        command->establishDependencyConnections();
        return command;
    }
    // Only the type and one key are stored, so the other settings are absent and have to come from
    // their defaults.
    static platform::PropertyList listWith(const char* key, platform::PropertyList value) {
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set("Type", platform::PropertyList::string("Histogram"));
        list.set(key, std::move(value));
        return list;
    }
};

TEST_F(HistogramSettings, ANewCommandStoresEverySettingWithItsDefault) {
    const int64_t heights = doc.addNumbers(std::vector<double>{1, 2});
    doc.columns.columns[static_cast<size_t>(heights)]->setName("Heights");
    auto command = add(heights);
    EXPECT_EQ(command->helpDocument(), "Commands/Histogram");
    // repr makes the empty probability lines visible as '', and the colour parts are scaled from
    // 0..1 to 0..255 and rounded so that they compare as whole numbers.
    const std::string stored = readByPython(*command, R"(
print(d['Type'], d['Bar Type'], d['Spacing'], d['Units'], d['CDF'], d['Orientation'], d['Width Option'], d['Date Step'])
print(d['Step Size'], d['Spaced Bar Width'], d['Width Field'], d['Width Slider'], repr(d['Probability Lines']))
print(d['Crop Values'], d['Clip Probability Lines'], d['Fill']['Type'], d['Line Style']['Type'])
c = d['Fill']['Color']['Color']
print(round(c['Red'] * 255), round(c['Green'] * 255), round(c['Blue'] * 255))
print(d['Legend'], sorted(k for k in ('Data', 'Weight', 'Hover Names', 'Mask', 'Probability Line style') if k in d))
)");
    // Python prints a stored boolean as True and an integer as 1, so this also fixes the kind of
    // the clip setting. The default crop is the text from minus to plus infinity, and the legend
    // is a list that mixes plain text with a token dictionary.
    EXPECT_EQ(stored,
              "Histogram 2 1 1 1 1 1 1\n1 0.9 0.5 0.05 ''\n-\u221E,\u221E True 2 2\n152 169 234\n"
              "['Histogram of ', {'Label': 'Column Name', 'Text Expression': 'Ignore _ and ^'}] "
              "['Data', 'Hover Names', 'Mask', 'Probability Line style', "
              "'Weight']\n");
    EXPECT_EQ(command->legendName(), "Histogram of Heights") << "the token stands for the data column's name";
    // Selecting -1 leaves the command without a data column, and the token then reads None.
    command->data().setSelectionRecordUndo(-1, false);
    EXPECT_EQ(command->legendName(), "Histogram of None");
}

// In the older form the line, fill and mask settings lie side by side in the command's own
// dictionary. Reading must gather them into their controllers, and writing must give only the
// nested form.
TEST_F(HistogramSettings, OlderLineFillAndMaskKeysReadAsTheirCurrentForms) {
    auto command = writtenByPython(R"(
red = {'Space': 'NSDeviceRGBColorSpace', 'Red': 1.0, 'Green': 0.0, 'Blue': 0.0}
d = {'Type': 'Histogram', 'Line Style': 3, 'Line Color': red, 'Fill Style': 3, 'Fill Color': red,
     'Mask': 1, 'Mask Type': 2, 'Mask Value': '5'}
)");
    EXPECT_EQ(command->lineStyle().whichLineStyle(), 3);
    EXPECT_EQ(command->lineStyle().color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(command->lineStyle().lineWidthController()->currentString(), "pen") << "no old width: the default";
    EXPECT_EQ(command->fill().fillStyle().whichTagSelected(), 3);
    EXPECT_EQ(command->fill().fillColor().color(), VQColor::rgb(1, 0, 0));
    // Mask went in as the integer 1 and comes out as a dictionary. The empty list shows that none
    // of the five old keys is written beside the new ones.
    EXPECT_EQ(readByPython(*command, R"(
m = d['Mask']
print(type(m).__name__, d['Line Style']['Type'], d['Fill']['Type'])
print(sorted(k for k in ('Line Color', 'Fill Style', 'Fill Color', 'Mask Type', 'Mask Value') if k in d))
)"),
              "dict 3 3\n[]\n");
}

// Fill style 4 has no counterpart among the current fills and becomes 1, but the name of the image
// is kept so that saving does not lose it. The update in between shows that recomputing does not
// drop it either.
TEST_F(HistogramSettings, AnOldImageFillReadsAsNoFillAndIsWrittenBack) {
    auto command = writtenByPython("d = {'Type': 'Histogram', 'Fill Style': 4, 'Graphic': 'fill.png'}\n");
    EXPECT_EQ(command->fill().fillStyle().whichTagSelected(), 1);
    command->updateIfNeeded();
    EXPECT_EQ(readByPython(*command, "print(d['Graphic'], d['Fill']['Type'])\n"), "fill.png 1\n");
}

TEST_F(HistogramSettings, WrongKindsAndUnknownTagsReadAsTheDefaults) {
    struct Case {
        const char* key;
        platform::PropertyList value;
    };
    // The cases mix tags outside the known range, values of another kind, and a NaN, which has the
    // right kind but is no usable number.
    const std::vector<Case> cases{
        {"Bar Type", platform::PropertyList::integer(7)},
        {"Bar Type", platform::PropertyList::string("steps")},
        {"Units", platform::PropertyList::integer(0)},
        {"CDF", platform::PropertyList::integer(-3)},
        {"Orientation", platform::PropertyList::integer(7)},
        {"Spacing", platform::PropertyList::integer(1 << 30)},
        {"Width Option", platform::PropertyList::array()},
        {"Width Slider", platform::PropertyList::string("wide")},
        {"Width Slider", platform::PropertyList::real(NAN)},
        {"Step Size", platform::PropertyList::dictionary()},
        {"Crop Values", platform::PropertyList::integer(3)},
        {"Probability Lines", platform::PropertyList::array()},
        {"Mask", platform::PropertyList::string("rows")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto command = read(listWith(c.key, c.value));
        // The same checks run for every case, so a bad value is also shown not to disturb the
        // settings next to it.
        EXPECT_EQ(command->barType().whichTagSelected(), 2);
        EXPECT_EQ(command->units().whichTagSelected(), 1);
        EXPECT_EQ(command->cdf().whichTagSelected(), 1);
        EXPECT_EQ(command->orientation().whichTagSelected(), 1);
        EXPECT_EQ(command->spacing().whichTagSelected(), 1);
        EXPECT_EQ(command->widthOption().whichTagSelected(), 1);
        // NaN equals nothing, itself included, so this comparison would fail if the stored NaN got
        // through.
        EXPECT_EQ(command->widthSlider().number(), 0.05);
        EXPECT_EQ(command->stepSize().number(), 1);
        EXPECT_TRUE(command->cropValues().allValues());
        EXPECT_FALSE(command->mask().maskIsDefined());
        // And it still draws its data.
        command->setValueColumn(doc.addNumbers(std::vector<double>{1, 2, 2, 3}));
        // The stored forms name no data, so a column is given first; the update then has to bin
        // its four values with the defaults.
        update(*command);
        ASSERT_TRUE(command->bins() && command->bins()->counts);
        EXPECT_EQ(command->totalCount(), 4);
    }
}

// The caches build on one another: values, then bins, then the plot. A change drops the first
// stage it touches and what follows: units only the plot, a step size the bins and the plot, a
// crop all three. A setting that is not in use, or only styles the line, drops nothing.
TEST_F(HistogramSettings, EachChangeDropsWhatDependsOnIt) {
    auto command = of({0, 1, 1, 2, 3, 5, 8});
    // The tag is captured by copy because the inner function runs later, when the parameter is
    // gone.
    auto bar = [&](int32_t tag) { return [&, tag] { setTag(command->barType(), tag); }; };
    struct Case {
        const char* name;
        std::function<void()> prepare, change;
        bool plotDropped, binsDropped, valuesDropped;
    };
    // The cases share one command and their changes add up, so a setting edited twice gets a new
    // value the second time: 0.5 and then 0.7 for the spaced width, width/20 and then width/10 for
    // the width field.
    const std::vector<Case> cases{
        {"units", bar(2), [&] { setTag(command->units(), 3); }, true, false, false},
        {"cdf", bar(2), [&] { setTag(command->cdf(), 2); }, true, false, false},
        {"step size", bar(2), [&] { command->stepSize().setNumberStringRecordUndo("2", false); }, true, true, false},
        {"spaced width while separate bars", bar(KRHistogramCommand::kSeparate),
         [&] { command->spacedBarWidth().setNumberStringRecordUndo("0.5", false); }, false, false, false},
        {"spaced width while spaced bars", bar(KRHistogramCommand::kSpaced),
         [&] { command->spacedBarWidth().setNumberStringRecordUndo("0.7", false); }, true, false, false},
        {"width field while the slider gives the width", bar(KRHistogramCommand::kSmooth),
         [&] { command->widthField().setNumberStringRecordUndo("width/20", false); }, false, false, false},
        {"width field while it gives the width",
         [&] {
             // Option 2 makes the field and not the slider give the width, so that editing the
             // field matters.
             setTag(command->barType(), KRHistogramCommand::kSmooth);
             setTag(command->widthOption(), 2);
         },
         [&] { command->widthField().setNumberStringRecordUndo("width/10", false); }, true, false, false},
        {"crop", bar(2), [&] { command->cropValues().setRangeStringRecordUndo("0,4", false); }, true, true, true},
        {"orientation", bar(2), [&] { setTag(command->orientation(), 2); }, true, true, true},
        {"line style", bar(2), [&] { command->lineStyle().setTagRecordUndo(3, false); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case leaves the width to the field; this returns it to the slider before the next
        // case prepares itself.
        setTag(command->widthOption(), 1);
        c.prepare();
        update(*command);
        const auto plot = command->cachedPlot();
        ASSERT_TRUE(plot);
        // Not every bar type need have bins, so the check below asks for their loss only where
        // there were some.
        const bool hadBins = command->bins().has_value();
        c.change();
        EXPECT_EQ(!command->cachedPlot(), c.plotDropped);
        EXPECT_EQ(command->bins().has_value(), hadBins && !c.binsDropped);
        EXPECT_EQ(!command->cache().values.has_value(), c.valuesDropped);
        update(*command);
        EXPECT_TRUE(command->cachedPlot()) << "rebuilt by the next data step";
        if (!c.plotDropped) {
            // Being the same plot as before shows that the update did not rebuild it.
            EXPECT_EQ(command->cachedPlot(), plot) << "left in place";
        }
    }
}

// The column is unchanged, so only the edited crop can cause the new collection. The values 2, 3
// and 4 remain, which shows that both ends of the crop belong to it.
TEST_F(HistogramSettings, ACropRecollectsTheValuesThoughNoColumnChanged) {
    auto command = of({1, 2, 3, 4, 5});
    update(*command);
    EXPECT_EQ(command->cache().values->Length(), 5);
    command->cropValues().setRangeStringRecordUndo("2,4", false);
    update(*command);
    EXPECT_EQ(command->cache().values->Length(), 3);
    EXPECT_EQ(command->xminAfterCrop(), 2);
}

TEST_F(HistogramSettings, EditingHintsAndTheCompactRow) {
    auto command = of({1, 2});
    // The alert is shared by the whole process, so one left by another test would falsify the
    // first check.
    KRFloatingAlert::resetForTesting();
    setTag(command->barType(), KRHistogramCommand::kSmooth);
    // The calls follow a change already made, and the last argument is the tag the menu had
    // before, here the default bar type 2.
    command->validateMenuForInputTagWasSelected(nullptr, command->barType(), 2);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRHistogramCommand::kSmoothUnitsHint);
    // With a smooth curve the hint depends on the units: it shows for 1 and 4 and goes away for 2.
    setTag(command->units(), 2);
    command->validateMenuForInputTagWasSelected(nullptr, command->units(), 1);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    setTag(command->units(), 4);
    command->validateMenuForInputTagWasSelected(nullptr, command->units(), 2);
    EXPECT_TRUE(KRFloatingAlert::isShown());

    // Logarithmic spacing has a hint of its own, which replaces the one about units still on show.
    setTag(command->spacing(), 4);
    command->validateMenuForInputTagWasSelected(nullptr, command->spacing(), 1);
    EXPECT_EQ(KRFloatingAlert::text(), KRHistogramCommand::kLogarithmicStepHint);
    command->validateMenuForInputTagWasSelected(nullptr, command->cdf(), 1);
    EXPECT_FALSE(KRFloatingAlert::isShown()) << "any other menu removes the hint";

    // The compact row has a tab for each way to give the width: 1 for the slider, 2 for the field
    // and 0 for bars that are not smooth.
    EXPECT_EQ(command->compactRow().tab, 1) << "smooth with the slider";
    setTag(command->widthOption(), 2);
    EXPECT_EQ(command->compactRow().tab, 2);
    // The width option is still 2 here, but it counts only for a smooth curve.
    setTag(command->barType(), KRHistogramCommand::kSeparate);
    EXPECT_EQ(command->compactRow().tab, 0);
    EXPECT_FALSE(command->compactRow().stepSizeHidden) << "logarithmic spacing has a step";
    // Automatic spacing finds its own step, so the field for it is hidden.
    setTag(command->spacing(), 1);
    EXPECT_TRUE(command->compactRow().stepSizeHidden);
    command->lineStyle().setTagRecordUndo(1, false);
    EXPECT_FALSE(command->compactRow().lineViewShown);

    platform::Menu menu;
    command->addToContextMenu(menu);
    ASSERT_EQ(menu.numberOfItems(), 1);
    EXPECT_EQ(menu.itemAtIndex(0)->title(), "Y units");
}

TEST_F(HistogramSettings, ThePanelTakesOverATwinsControls) {
    auto command = of({1, 2});
    // The returned view is not needed; the call is made because it builds the panel and its
    // controls.
    command->containingView();
    ASSERT_TRUE(command->panelExists());
    EXPECT_TRUE(command->panel()->typeTabView);
    EXPECT_TRUE(command->data().popUpMenu());
    // A legend is a token controller and no histogram, so its controls cannot be taken over, and
    // the command reports the class it was given.
    command->moveUIFrom(&command->legend());
    EXPECT_TRUE(app_test::received("Wrong type - KRTokenInputController"));
    // Clearing the view must also release the controls held by the settings, such as the data
    // pop-up, and not only the panel.
    command->clearView();
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->data().popUpMenu());
}

}  // namespace
