// A fit's older description becomes a text command after the fit.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using command_test::runPython;

// Adds nothing to the stored-form fixture; it only gives the suite below its own name.
struct KRFitCommandSettingsTest : fit_test::StoredFormFixture {};

// Reads a graph holding one fit in the older stored form, then looks at the command list it
// leaves: the text command must be last with the fit directly before it. The text's own stored
// form is checked by Python, and a further update must leave the list as long as it was.
TEST_F(KRFitCommandSettingsTest, AnOldDescriptionBecomesATextCommandAfterTheFit) {
    KRFitCommand* command = readGraph(writtenByPython(R"(
blue = {'Space': 'NSDeviceRGBColorSpace', 'Red': 0.0, 'Green': 0.0, 'Blue': 1.0}
d = {'Type': 'Fit', 'Description': [{'Text': 'slope'}, {'Parameter': 'Slope', 'Digits': 3}],
     'Description Alignment': 4, 'Description Font Color': blue, 'Description Font': {'Font': 1}, 'Description Offset': '3,4', 'Hide': True}
)"));
    ASSERT_TRUE(command);
    const auto& list = graph->commandList();
    // Taken from the list as it stands after the conversion, since the script compares it with the
    // "Command Number" in the text's first piece.
    const auto position = graph->locationOfDrawingCommand(command);
    ASSERT_TRUE(position);
    auto* text = dynamic_cast<DataDrawingCommand*>(list.back().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(list[list.size() - 2].get(), command);
    EXPECT_EQ(text->type(), "Multiple Lines");
    const auto dir = ambrel_test::freshDir("fit-description");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Python opens it.
    std::ofstream(dir / "text.plist") << platform::PropertyListCodec::toXML(text->propertyList(platform::PropertyList()));
    // The text block reads the old colour into its font ("Specify..." in blue).
    const auto result = runPython(R"(import plistlib, sys
d = plistlib.load(open(sys.argv[1], 'rb'))
print(d['Type'], d['Alignment'], d['Inside Anchor'], d['Inside Offset'], d['Font Style']['Color']['Color']['Blue'], d['Font Style']['Font'], d['Hide'])
print(d['Lines'] == [[{'Text': 'slope', 'Command Number': int(sys.argv[2])}, {'Parameter': 'Slope', 'Digits': 3}]])
)",
                                  {dir / "text.plist", std::to_string(*position)});
    // Alignment 4 arrives as "Alignment" 3 with "Inside Anchor" 4, and font 1 as 10; offset, blue
    // and hiding keep their values. The second line is True only if both pieces match in order.
    EXPECT_EQ(result.output, "Multiple Lines 3 4 3,4 1.0 10 True\nTrue\n");
    // Converted once: the fit keeps no description and adds no second command.
    EXPECT_EQ(readByPython(*command, "print('Description' in d)\n"), "False\n");
    const size_t count = graph->commandList().size();
    command->updateIfNeeded();
    EXPECT_EQ(graph->commandList().size(), count);
}

}  // namespace
