// A wrapper's function field follows its command's setting.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/MBYAxisSelector.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

// The plot and points wrappers are made in member initialisers, which run after the base fixture
// is constructed, so its controller must already exist by then. Each test gets a new pair.
struct MBCommandStylesTest : mb_wrapper_test::Fixture {
    std::shared_ptr<MBCommand> plot = controller->createPlotCommand();
    std::shared_ptr<MBCommand> points = controller->createPointsCommand();
    // Empties the log, so that a later reading of it shows just what was written after this call.
    void clear() { platform::SystemLog::clearForTesting(); }
    // A setting of a kind no standard command names, attached to the plot.
    template <class Input>
    std::shared_ptr<Input> attach(const char* name) {
        auto input = std::make_shared<Input>();
        // An EXPECT rather than an ASSERT, because gtest's ASSERT macros return without a value
        // and can't be used in a function that returns one. A refused name fails the test, but the
        // input is still returned.
        EXPECT_TRUE(plot->command()->connectWithName(input, name));
        return input;
    }
};

// A function input takes a host field like the text inputs do.
TEST_F(MBCommandStylesTest, AFunctionFieldFollowsItsSetting) {
    auto function = controller->createFunctionCommand();
    ASSERT_NE(function, nullptr);
    auto field = std::make_shared<platform::TextField>();
    // The field is connected before the setting changes, so the text found in it below has to come
    // from that change and not from the connecting.
    ASSERT_TRUE(function->connectFieldToEntry(field, "Function"));
    // Compares pointers: the input must hold this very field object, not another one with equal
    // text.
    EXPECT_EQ(input<KRFunctionInputController>(function, "Function")->field(), field);
    ASSERT_TRUE(function->setStringForEntry("sin(x)", "Function"));
    EXPECT_EQ(field->stringValue(), "sin(x)");
    EXPECT_TRUE(function->hasConnectedUI());
    EXPECT_TRUE(reports().empty());
}

}  // namespace
