/*
 * Binds host controls to parameters and colour scheme lines through the controller's wrappers,
 * then looks at the underlying variable or line to see that it really holds them. A variable is
 * put into the document first, the controller supplies its wrapper, and the wrapper passes the
 * control on. A control serves one owner at a time, so binding it again takes it from the earlier
 * one. Wrong kinds and bad indices are told by log lines compared as a whole, which is why the log
 * is cleared before such calls. Descriptions contain the addresses of bound controls, so the
 * expected texts are built at run time.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// Gives lower-case digits without "0x" or leading zeros, so callers write the prefix themselves.
// The buffer is ample: a 64-bit address needs 16 digits and the terminating zero.
std::string hexOf(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIxPTR, reinterpret_cast<uintptr_t>(p));
    return text;
}

struct MBVariableBindingTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBVariableBindingTest() { platform::SystemLog::clearForTesting(); }
    template <class T>
    std::shared_ptr<MBParameter> add(std::shared_ptr<T> variable, const std::string& name) {
        // The variable must be in the document before the controller is asked for its wrapper. The
        // cast gives null if that wrapper is not an MBParameter, so callers check the result
        // before using it.
        variable->setNameField(name);
        controller->document().addVariableAfterSelection(variable);
        return std::dynamic_pointer_cast<MBParameter>(controller->variableFrom(variable.get()));
    }
    AmbrelDocument& doc() { return controller->document(); }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
};

TEST_F(MBVariableBindingTest, ParametersBindTheControlsOfTheirKind) {
    // The variable is kept beside its wrapper, because the checks below ask the variable which
    // control it holds.
    auto sliderVariable = KRParameterSlider::createSliderFor(&doc());
    auto slider = add(sliderVariable, "s");
    auto textVariable = KRParameterString::createStringFor(&doc());
    auto text = add(textVariable, "t");
    auto value = add(KRParameterValue::createValueFor(&doc()), "v");
    ASSERT_TRUE(slider && text && value);

    auto knob = std::make_shared<platform::Slider>();
    auto range = std::make_shared<platform::TextField>();
    auto field = std::make_shared<platform::TextField>();
    EXPECT_TRUE(slider->connectSlider(knob));
    EXPECT_TRUE(slider->connectRangeField(range));
    EXPECT_TRUE(value->connectValueField(field));
    EXPECT_EQ(sliderVariable->slider(), knob);
    EXPECT_EQ(sliderVariable->sliderRange()->field(), range);
    EXPECT_TRUE(slider->hasConnectedUI());

    // A field another parameter serves is let go by it first.
    EXPECT_TRUE(text->connectStringField(field));
    EXPECT_EQ(textVariable->stringField(), field);
    // The field was bound to "v" a few lines above. A control has one target, so its actions now
    // go to "t" alone.
    EXPECT_EQ(field->target(), textVariable.get());

    // Holds the call unexecuted, so that the loop can clear the log first and then see just the
    // line this call writes.
    struct Refusal {
        std::function<bool()> connect;
        std::string report;
    };
    const Refusal refusals[] = {
        {[&] { return text->connectSlider(knob); }, "connectSlider: \"t\" needs to be a slider"},
        {[&] { return slider->connectStringField(field); }, "connectStringField: \"s\" needs to be a string"},
        {[&] { return text->connectValueField(field); },
         "connectValueField:  \"t\" has to be a slider or value parameter"},
        {[&] { return value->connectRangeField(range); }, "connectRangeField: \"v\" needs to be a slider"},
    };
    for (const Refusal& r : refusals) {
        // Without this, reports from earlier rounds would still be in the list, and the comparison
        // with a single line would fail.
        platform::SystemLog::clearForTesting();
        EXPECT_FALSE(r.connect()) << r.report;
        EXPECT_EQ(reports(), std::vector<std::string>{r.report});
    }

    // Numbers from the host: none changes nothing; a text parameter refuses them.
    value->setNumberValue(2.5);
    // An optional equals a plain number only if it holds a value, so this also shows that a number
    // was returned.
    EXPECT_EQ(value->getNumberForParameter(), 2.5);
    value->setNumberValue(std::nullopt);
    EXPECT_EQ(value->getNumberForParameter(), 2.5);
    platform::SystemLog::clearForTesting();
    text->setNumberValue(1);
    EXPECT_EQ(reports(), std::vector<std::string>{"setNumberValue: \"t\" needs to be a slider, value or date"});

    // The description shows the bound field's address after the padded text.
    slider->setRange("0,10");
    // "range   : 0,10" has 14 characters, so 13 spaces fill it to 27 before the address follows.
    // For "string  : hi" below it is 12 characters and 15 spaces.
    EXPECT_EQ(slider->description(),
              "Parameter Name = \"s\"\n" + std::string("range   : 0,10").append(27 - 14, ' ') + " 0x" +
                  hexOf(range.get()) + "\n");
    text->setString("hi");
    EXPECT_EQ(text->description(), "Parameter Name = \"t\"\nstring  : hi" + std::string(27 - 12, ' ') + " 0x" +
                                       hexOf(field.get()) + "\n");
    auto loose = add(KRParameterString::createStringFor(&doc()), "u");
    // Without a bound field there is neither padding nor address, and the line ends right after
    // the label.
    EXPECT_EQ(loose->description(), "Parameter Name = \"u\"\nstring  : \n");
    EXPECT_EQ(value->description(), "Parameter Name = \"v\"\n");
}

TEST_F(MBVariableBindingTest, ColorSchemeLinesBindTheirPartsAndDescribeThem) {
    auto schemeVariable = doc().addNewColorSchemeToEnd();
    auto scheme = std::dynamic_pointer_cast<MBColorScheme>(controller->variableFrom(schemeVariable));
    ASSERT_NE(scheme, nullptr);
    // A scheme keeps at least one line.
    for (int32_t n = scheme->numberOfLines(); n > 1; --n) scheme->removeLine(0);
    // Fixes the starting point: the line filled in next is entry 0 and the appended one entry 1,
    // which the indices below rely on.
    ASSERT_EQ(scheme->numberOfLines(), 1);
    // The match type decides which text the description shows: type 1 appears as "Value" with the
    // value string "3", and type 5 further down as "a<=v<=b" with the range string "0,1".
    scheme->setMatchTypeForEntry(1, 0);
    scheme->setValueStringForEntry("3", 0);
    scheme->setColorForEntry(VQColor::rgb(1, 0, 0), 0);
    scheme->setTitleStringForEntry("three", 0);
    scheme->appendLineWithTypeValueColorTitle(5, "0,1", VQColor::grey(0.5), "unit");
    ASSERT_EQ(scheme->numberOfLines(), 2);
    // Fetched after the append, when index 1 exists. The line itself is then asked for its
    // controls, independently of the wrapper.
    auto line = scheme->colorScheme()->allLines()[1];

    auto menu = std::make_shared<platform::PopUpButton>();
    auto range = std::make_shared<platform::TextField>();
    auto well = std::make_shared<KRColorWell>();
    auto title = std::make_shared<platform::TokenField>();
    auto addToken = std::make_shared<KRAddTokenButton>();
    scheme->connectMatchTypeForEntry(menu, 1);
    scheme->connectRangeFieldForEntry(range, 1);
    scheme->connectColorWellForEntry(well, 1);
    scheme->connectTitleFieldTokenButtonForEntry(title, addToken, 1);
    EXPECT_EQ(line->type().popUpMenu(), menu);
    EXPECT_EQ(line->range().field(), range);
    EXPECT_EQ(line->title().field(), title);
    // The button has to work on this very line's title input, so the address is compared.
    EXPECT_EQ(addToken->tokenController(), &line->title());
    EXPECT_TRUE(scheme->hasConnectedUI());

    // The well shows the line's colour and gives the user's colour back, with an undo step.
    EXPECT_EQ(well->color(), VQColor::grey(0.5));
    well->setColorByUser(VQColor::rgb(0, 0, 1));
    // Covers the way from the control to the line; the next two lines cover the way back, from a
    // change through the wrapper to the control.
    EXPECT_EQ(scheme->colorForEntry(1), VQColor::rgb(0, 0, 1));
    scheme->setColorForEntry(VQColor::rgb(0, 1, 0), 1);
    EXPECT_EQ(well->color(), VQColor::rgb(0, 1, 0));

    const std::string text = scheme->description();
    // The value column is ten characters wide here: "3" and nine spaces. This line has no controls
    // bound and starts with a space, while the bound one is expected to start with "*".
    const std::string first = " " + std::string("   Value : ") + "3" + std::string(9, ' ') + " : ";
    EXPECT_NE(text.find("\n" + first + "NSDeviceRGBColorSpace 1 0 0 1 : three" + std::string(14, ' ') + "\n"),
              std::string::npos)
        << text;
    // The addresses come in the order menu, range field, well, title. The search wants them as one
    // unbroken piece, so a missing or swapped control fails it.
    const std::string controls = "menu = (0x" + hexOf(menu.get()) + "), color = (0x" + hexOf(range.get()) +
                                 "), color = (0x" + hexOf(well.get()) + "), color = (0x" + hexOf(title.get()) + ")\n";
    EXPECT_NE(text.find("\n* a<=v<=b : 0,1"), std::string::npos) << text;
    EXPECT_NE(text.find(controls), std::string::npos) << text;

    platform::SystemLog::clearForTesting();
    // With two lines, 2 is just past the end and -1 lies before the start. Both are refused with a
    // report, and the null button in the second call adds no report of its own.
    scheme->connectValueFieldForEntry(range, 2);
    scheme->connectTitleFieldTokenButtonForEntry(title, nullptr, -1);
    scheme->connectColorWellForEntry(well, 2);
    EXPECT_EQ(reports(), (std::vector<std::string>{"connectValueField:forEntry: index out of bounds",
                                                   "connectTitleField:forEntry: index out of bounds",
                                                   "connectColorWell:forEntry: index out of bounds"}));
    // A well taken by another line is let go by the first.
    scheme->connectColorWellForEntry(well, 0);
    EXPECT_EQ(line->colorWell(), nullptr);
    // The well now shows the red given to entry 0 at the start, no longer the green of entry 1.
    EXPECT_EQ(well->color(), VQColor::rgb(1, 0, 0));

    controller->replaceWithFile(std::nullopt);
    // The test still owns the wrapper after its document is gone. It must answer without the
    // scheme, giving just its own address and "Empty".
    EXPECT_EQ(scheme->description(), "<0x" + hexOf(scheme.get()) + "> MBColorScheme\nEmpty");
}

}  // namespace
