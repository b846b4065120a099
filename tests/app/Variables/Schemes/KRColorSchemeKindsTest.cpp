#include <gtest/gtest.h>

#include "app/InputControllers/KRNumberInputController.h"
#include "app/Variables/Schemes/KRColorMapDiscrete.h"
#include "app/Variables/Schemes/KRColorRampVariable.h"
#include "app/Variables/Schemes/KRColorScheme.h"
#include "app/Variables/Schemes/KRColorSchemeKinds.h"
#include "app/Variables/Schemes/KRMarkerScheme.h"
#include "app/Variables/KRVariableRegistry.h"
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
        EXPECT_EQ(made->propertyList(platform::PropertyList()), c.saved) << c.className;
    }
    EXPECT_EQ(cases[0].saved.get("Type")->asString(), "Color Scheme");
    EXPECT_EQ(cases[0].saved.get("Name")->asString(), "cs");
    EXPECT_EQ(cases[0].saved.get("Transparency")->asString(), "1");
    EXPECT_EQ(cases[1].saved.get("Linear")->asInteger(), 1);
}

TEST(KRColorSchemeKinds, OpacityEditsAreUndone) {
    app_test::TestDocument doc;
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    doc.undo.removeAllActions();
    scheme->transparencySlider().setNumberStringRecordUndo("0.5", true);
    EXPECT_EQ(scheme->globalAlpha(), 0.5);
    doc.undo.undo();
    EXPECT_EQ(scheme->globalAlpha(), 1);
}
