// The embedding interface's factory gives each kind of command its wrapper,
// and the wrappers of several families write their ranges and widths as text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Services/MBSources/Commands/MBAxisCommand.h"
#include "app/Services/MBSources/Commands/MBBarCommand.h"
#include "app/Services/MBSources/Commands/MBBoxCommand.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBFitCommand.h"
#include "app/Services/MBSources/Commands/MBFunctionCommand.h"
#include "app/Services/MBSources/Commands/MBHistogramCommand.h"
#include "app/Services/MBSources/Commands/MBLabelCommand.h"
#include "app/Services/MBSources/Commands/MBRangeCommand.h"
#include "app/Services/MBSources/Commands/MBCanvasCommand.h"
#include "app/Services/MBSources/Commands/MBPlotCommand.h"
#include "app/Services/MBSources/Commands/MBPointsCommand.h"
#include "app/Services/MBSources/Commands/MBStylesCommand.h"
#include "app/Services/MBSources/Commands/MBTextCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

using mb_wrapper_test::Case;
using mb_wrapper_test::check;

// Checks the wrappers that the embedding interface puts around graph commands, in two steps. The
// first adds one command of each listed kind and looks at the class of its wrapper, both as
// returned and as found again from the command underneath. The second sets ranges, widths and
// colours through typed wrappers and reads them back from the named entries, so setter and entry
// must agree. The shared fixture supplies the controller, the cast helper and the list of reports,
// which must still be empty at the end.
struct MBEveryKindWrappers : mb_wrapper_test::Fixture {};

TEST_F(MBEveryKindWrappers, TheFactoryGivesEachKindItsWrapper) {
    auto graph = controller->currentGraph();
    // Pairs a kind with a test of its wrapper, since the class of a cast must be known when
    // compiling and cannot be looked up by name. The casts also accept derived classes. The last
    // two rows compare typeid instead, because they demand the plain MBCommand, and a cast to that
    // base would succeed for any wrapper.
    const std::pair<const char*, std::function<bool(const std::shared_ptr<MBCommand>&)>> kinds[] = {
        {"Bar", [](auto w) { return std::dynamic_pointer_cast<MBBarCommand>(w) != nullptr; }},
        {"Box", [](auto w) { return std::dynamic_pointer_cast<MBBoxCommand>(w) != nullptr; }},
        {"Histogram", [](auto w) { return std::dynamic_pointer_cast<MBHistogramCommand>(w) != nullptr; }},
        {"Fit", [](auto w) { return std::dynamic_pointer_cast<MBFitCommand>(w) != nullptr; }},
        {"Function", [](auto w) { return std::dynamic_pointer_cast<MBFunctionCommand>(w) != nullptr; }},
        {"Range", [](auto w) { return std::dynamic_pointer_cast<MBRangeCommand>(w) != nullptr; }},
        {"Label", [](auto w) { return std::dynamic_pointer_cast<MBLabelCommand>(w) != nullptr; }},
        {"Multiple Lines", [](auto w) { return std::dynamic_pointer_cast<MBTextCommand>(w) != nullptr; }},
        {"Text Block", [](auto w) { return typeid(*w) == typeid(MBCommand); }},
        {"ND Fit", [](auto w) { return typeid(*w) == typeid(MBCommand); }},
    };
    for (const auto& [name, isExpected] : kinds) {
        auto wrapper = graph->addDrawingCommandWithType(name);
        // Must end the test on null, because the rows with typeid look through the pointer.
        ASSERT_NE(wrapper, nullptr) << name;
        EXPECT_TRUE(isExpected(wrapper)) << name;
        // Goes back from the command to its wrapper through the controller. The class is compared,
        // not whether it is the same object.
        EXPECT_TRUE(isExpected(controller->commandFrom(wrapper->command().get()))) << name;
    }
}

TEST_F(MBEveryKindWrappers, RangesAndWidthsWrittenAsText) {
    auto function = as<MBFunctionCommand>(controller->createFunctionCommand());
    function->setRange({1, 2.5});
    // Numbers are written without padding, so 1 becomes "1" and not "1.0", with a bare comma
    // between the ends.
    EXPECT_EQ(function->getStringForEntry("Range"), "1,2.5");
    function->setRange({2.5, 1});  // the ends in the given order
    EXPECT_EQ(function->getStringForEntry("Range"), "2.5,1");
    // A very small end is kept in exponent form. Writing a fixed number of decimals could turn
    // 1e-13 into 0 and so change the crop.
    function->setCropY({0.1, 1e-13});
    EXPECT_EQ(function->getStringForEntry("Crop Y"), "0.1,1e-13");

    auto histogram = as<MBHistogramCommand>(controller->createHistogramCommand());
    histogram->setSmoothGaussianWidthValue(0.25);
    EXPECT_EQ(histogram->getStringForEntry("Width Field"), "0.25");
    histogram->setHistogramType(2);
    // The menu is read by the tag of the selected item, not by its position.
    EXPECT_EQ(histogram->selectedTagForEntry("Bar Type"), 2);

    auto box = as<MBBoxCommand>(controller->addDrawingCommandWithType("Box"));
    box->setLineWidth(3);
    box->setLineColor(VQColor::rgb(0, 0.5, 0));
    EXPECT_EQ(box->getNumberForEntry("Line Width"), 3);
    EXPECT_EQ(box->getColorForEntry("Line Color"), VQColor::rgb(0, 0.5, 0));
    // A box has its line width and colour as separate entries, so the absence of a line style
    // object is expected here, while the fill has one.
    EXPECT_EQ(box->line(), nullptr);  // no line style input
    EXPECT_NE(box->fill(), nullptr);
    // An entry name that was not found could leave a report without failing a comparison. The
    // first report is read just when the check fails, so an empty list is never asked for its
    // front.
    EXPECT_TRUE(reports().empty()) << reports().front();
}

}  // namespace
