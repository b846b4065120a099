/*
 * Checks how the saved kinds of colour schemes and ramps come back as live objects, and how a
 * colour-map input turns its tag into a ramp. Property lists made by real objects go through the
 * variable registry, and each object that comes back must have the right class and save to an
 * equal list. The tests that look up kinds or ramps call registerKinds first, so neither relies on
 * the other having run. Another test makes one opacity edit and takes it back through the
 * document's undo manager.
 */
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeKinds.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/AppTestSupport.h"

// A document's variable list reads each saved kind back as its own class.
TEST(KRColorSchemeKinds, TheVariableListReaderChoosesTheSchemes) {
    KRColorSchemeKinds::registerKinds();
    app_test::TestDocument doc;
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    scheme->setName("cs");
    auto ramp = KRColorRampVariable::createColorRampFor(&doc);
    auto markers = KRMarkerScheme::createMarkerSchemeFor(&doc);
    auto bands = KRColorMapDiscrete::createColorMapDiscreteFor(&doc);
    // The saved list comes from a live object, so the expected class is the only thing written by
    // hand.
    struct Case {
        platform::PropertyList saved;
        std::string className;
    } cases[] = {{scheme->propertyList(platform::PropertyList()), "KRColorScheme"},
                 {ramp->propertyList(platform::PropertyList()), "KRColorRampVariable"},
                 {markers->propertyList(platform::PropertyList()), "KRMarkerScheme"},
                 {bands->propertyList(platform::PropertyList()), "KRColorMapDiscrete"}};
    for (const Case& c : cases) {
        auto made = KRVariableRegistry::controllerForPropertyList(&doc, c.saved);
        ASSERT_TRUE(made) << c.className;
        EXPECT_EQ(made->className(), c.className);
        // Saving again must give an equal list, which catches a key that is lost, added or changed
        // in form on reading.
        EXPECT_EQ(made->propertyList(platform::PropertyList()), c.saved) << c.className;
    }
    EXPECT_EQ(cases[0].saved.get("Type")->asString(), "Color Scheme");
    EXPECT_EQ(cases[0].saved.get("Name")->asString(), "cs");
    // Opacity is stored as the text of its input field, while the ramp's Linear flag below is
    // stored as an integer.
    EXPECT_EQ(cases[0].saved.get("Transparency")->asString(), "1");
    EXPECT_EQ(cases[1].saved.get("Linear")->asInteger(), 1);
}

TEST(KRColorSchemeKinds, OpacityEditsAreUndone) {
    app_test::TestDocument doc;
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    // Creating the scheme may have left actions behind; clearing them means the single undo below
    // can only reach the opacity edit.
    doc.undo.removeAllActions();
    scheme->transparencySlider().setNumberStringRecordUndo("0.5", true);
    EXPECT_EQ(scheme->globalAlpha(), 0.5);
    doc.undo.undo();
    EXPECT_EQ(scheme->globalAlpha(), 1);
}

namespace {
double redOf(const VQColor& c) {
    double r = 0, g = 0, b = 0, a = 0;
    c.getColorComponents(r, g, b, a);
    return r;
}
}  // namespace

// The colour-map setting gets its ramps from here: grey and rainbow either
// way over the range, or the chosen map's own ramp.
TEST(KRColorSchemeKinds, TheColourMapSettingsRampsRunOverTheRange) {
    KRColorSchemeKinds::registerKinds();
    app_test::TestDocument doc;
    auto owner = std::make_shared<app_test::TestOwner>();
    owner->setDocument(&doc);
    auto input = std::make_shared<KRColorMapInputController>();
    owner->connectWithName(input, "Ramp");
    const VQBoundingRange range{2, 12, false, true};
    struct Case {
        int32_t tag;
        const char* className;
        // A value of -1 means the colour is not checked in the loop; the two rainbow rows are
        // compared with each other afterwards.
        double atMin;  // the red component at the range's minimum
    };
    for (const Case c : {Case{1, "KRColorRampGray", 1}, Case{2, "KRColorRampGray", 0}, Case{3, "KRColorRampHot", -1},
                         Case{4, "KRColorRampHot", -1}}) {
        input->setWhichColorRampTag(c.tag);
        KRColorRamp::Ptr ramp = input->currentRamp(range);
        ASSERT_TRUE(ramp) << c.tag;
        EXPECT_EQ(ramp->className(), c.className);
        // Reversed tags swap the ends.
        const bool reversed = c.tag % 2 == 0;
        // A reversed ramp has minV above maxV: tag 2 gives 12 and 2. Code that takes a ramp must
        // not assume minV is the smaller number.
        EXPECT_EQ(ramp->minV(), reversed ? 12 : 2) << c.tag;
        EXPECT_EQ(ramp->maxV(), reversed ? 2 : 12) << c.tag;
        if (c.atMin >= 0) {
            EXPECT_NEAR(redOf(ramp->colorForValue(2)), c.atMin, 1e-9) << c.tag;
        }
    }
    // The rainbow reversed gives at the minimum what the rainbow gives at the maximum.
    input->setWhichColorRampTag(3);
    const VQColor top = input->currentRamp(range)->colorForValue(12);
    input->setWhichColorRampTag(4);
    // Tag 3 at 12 and tag 4 at 2 both sit at their ramp's maxV, so the colours must be equal.
    EXPECT_TRUE(input->currentRamp(range)->colorForValue(2) == top);
    // A tag that stands for no ramp gives a null pointer, not a default ramp.
    input->setWhichColorRampTag(99);
    EXPECT_FALSE(input->currentRamp(range));
    input->setDocument(nullptr);
    owner->setDocument(nullptr);
}
