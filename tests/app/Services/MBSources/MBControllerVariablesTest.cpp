// Variables and parameters added, found, moved and removed through the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The controller is made by its member initializer before the constructor body runs, so clearing
// the log last removes whatever creating it or registering the kinds reported. Tests compare
// reports() with a whole list of lines and rely on that empty start.
struct MBControllerVariablesTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBControllerVariablesTest() {
        KRDerivedVariableKinds::registerBuiltIn();  // the current time
        platform::SystemLog::clearForTesting();
    }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
    // Reads by index through the controller, so the result is in the order of the document's list
    // and can show moves as well as additions.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int64_t i = 0; i < controller->numberOfVariables(); ++i) out.push_back(controller->variableNumber(i)->name());
        return out;
    }
};

TEST_F(MBControllerVariablesTest, AddingParametersByKind) {
    auto slider = controller->addParameterWithTypeName("Slider", "speed");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->type(), "Slider");
    auto text = controller->addParameterWithTypeName("String", "label");
    ASSERT_NE(text, nullptr);
    // This kind is refused here with nullptr and one report, and the next line adds it through its
    // own method. The three names checked below show that the refused call left nothing in the
    // list.
    EXPECT_EQ(controller->addParameterWithTypeName("Current Time", "now"), nullptr);
    EXPECT_NE(controller->addConstantCurrentTimeVariable("now"), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"speed", "label", "now"}));

    EXPECT_EQ(controller->parameterWithName("speed"), slider);
    EXPECT_EQ(controller->stringParameterWithName("label"), text);
    // A parameter called "speed" exists but is a slider, so the string lookup gives nullptr with a
    // report about its kind, unlike the report for a name that is not found.
    EXPECT_EQ(controller->stringParameterWithName("speed"), nullptr);
    EXPECT_EQ(controller->parameterWithName("none"), nullptr);
    // The reports stand in the order of the three failing calls. The lookups that succeed add no
    // line, since the whole list is compared.
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "addParameterWithType:name: type needs to be Slider, Value, Date or String.",
                             "stringParameterWithName:@\"speed\" This is not a string parameter",
                             "parameterWithName:  Could not find the parameter \"none\""}));
}

TEST_F(MBControllerVariablesTest, NumberTextsOfConstants) {
    // An absent number reads as "0" while NaN keeps its own text. 12 is written without a decimal
    // point, and the small negative number gets a two-digit exponent.
    const std::pair<std::optional<double>, const char*> cases[] = {
        {std::nullopt, "0"}, {std::nan(""), "NaN"}, {0.1, "0.1"}, {-2.5e-7, "-2.5e-07"}, {12, "12"}};
    int n = 0;
    for (const auto& [value, text] : cases) {
        // Each constant gets a name of its own, c0 to c4, so the lookup at the end of the round
        // cannot be satisfied by a constant from an earlier one.
        const std::string name = "c" + std::to_string(n++);
        auto constant = controller->addConstantNumberVariableWithNumber(name, value);
        ASSERT_NE(constant, nullptr) << text;
        EXPECT_EQ(constant->type(), "Value");
        EXPECT_EQ(constant->valueDescription(), text) << text;
        EXPECT_NE(controller->constantNumberVariable(name), nullptr) << text;
    }
}

TEST_F(MBControllerVariablesTest, ColourSchemesMovingAndRemoving) {
    // With no scheme at all, index 0 is reported as a missing scheme. Once one exists, a bad index
    // is reported with the permitted range instead, as index 1 is further down.
    EXPECT_EQ(controller->colorSchemeNumber(0), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"colorSchemeNumber: No color scheme specified"}));
    auto a = controller->addParameterWithTypeName("Value", "a");
    auto scheme = controller->addColorSchemeWithName("heat");
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(controller->numberOfColorSchemes(), 1);
    // Scheme indices count schemes alone: "heat" is the second variable after "a", yet it is
    // colour scheme 0.
    EXPECT_EQ(controller->colorSchemeNumber(0), scheme);
    platform::SystemLog::clearForTesting();
    EXPECT_EQ(controller->colorSchemeNumber(1), nullptr);

    // The index is the place the variable has afterwards: "a", "heat" becomes "heat", "a".
    controller->moveVariableToIndex(scheme, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"heat", "a"}));
    // Two variables give the places 0 and 1, so 2 is refused and reported.
    controller->moveVariableToIndex(scheme, 2);
    auto other = MBController::createEmpty();
    // This variable is valid but belongs to another controller. Moving and removing it here must
    // both be refused, and the count taken from its own controller at the end shows that it is
    // still there.
    auto foreign = other->addParameterWithTypeName("Value", "f");
    controller->moveVariableToIndex(foreign, 0);
    controller->removeVariable(foreign);
    EXPECT_EQ(reports(), (std::vector<std::string>{"colorSchemeNumber: Index out of range [0,0]",
                                                   "moveVariable:toIndex: Index<=0",
                                                   "moveVariable:toIndex: Variable is not in this contorller",
                                                   "removeVariable: Not in this controller"}));
    EXPECT_EQ(other->numberOfVariables(), 1);
    controller->removeVariable(a);
    EXPECT_EQ(names(), (std::vector<std::string>{"heat"}));
}

}  // namespace

namespace {

// Says yes to just the two callbacks it overrides, and records them in one list so that their
// order can be checked along with their number.
struct AnimationNotices : MBControllerDelegate {
    std::vector<std::string> heard;
    bool answers(const std::string& callback) const override {
        return callback == "animationStarted:" || callback == "animationStopped:";
    }
    void animationStarted(MBController&) override { heard.push_back("started"); }
    void animationStopped(MBController&) override { heard.push_back("stopped"); }
};

TEST_F(MBControllerVariablesTest, ParameterNamesListEveryParameter) {
    EXPECT_TRUE(controller->parameterNames().empty());
    controller->addParameterWithTypeName("Slider", "speed");
    controller->addParameterWithTypeName("String", "label");
    controller->addColorSchemeWithName("bands");  // not a parameter
    auto names = controller->parameterNames();
    // Sorted so that the test depends on which names are present and not on the order in which
    // they are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"label", "speed"}));
}

TEST_F(MBControllerVariablesTest, AnimationMovesTheSliderAndTellsTheDelegate) {
    // Every document starts with an animation slider of its own, outside its list of variables.
    auto own = controller->animationParameter();
    ASSERT_NE(own, nullptr);
    // Compares addresses: the wrapper has to stand for the document's own slider object, not for a
    // copy with equal settings.
    EXPECT_EQ(own->variable().get(), &controller->document().ownAnimationSlider());
    EXPECT_EQ(own->type(), "Slider");
    EXPECT_EQ(controller->numberOfVariables(), 0);

    auto slider = controller->addParameterWithTypeName("Slider", "t");
    slider->setRange("0,10");
    slider->setDoubleValue(0);
    // The document takes the variable itself as its animation controller, not the wrapper, so the
    // test reaches through to the slider behind it.
    auto* parameter = dynamic_cast<KRParameterSlider*>(slider->variable().get());
    ASSERT_NE(parameter, nullptr);
    // The slider's ends are those of its control, made when it is shown.
    parameter->containingView();
    // Comes after the range text is set and the control exists, so that the ends 0 and 10 apply to
    // the control. The value expected after three steps depends on that span.
    parameter->adjustSliderRange();
    controller->document().setAnimationController(parameter);
    // Shared pointers compare by address, so the controller must give back the same wrapper that
    // adding the parameter returned, not a second one for the same variable.
    EXPECT_EQ(controller->animationParameter(), slider);

    // Set up before the animation starts; the steps below then come from advance() and not from
    // waiting in real time.
    platform::RunLoop::TestClock clock;
    auto delegate = std::make_shared<AnimationNotices>();
    controller->setDelegate(delegate);
    controller->setAnimationDurationString("0.5");
    EXPECT_EQ(controller->document().animationDurationValue(), 0.5);
    controller->startAnimation();
    EXPECT_TRUE(controller->currentlyAnimating());
    // Three steps of the main run loop's timer, a 30th of the half second each.
    const auto step = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
        std::chrono::duration<double>(AmbrelDocument::kAnimationStepSeconds));
    for (int i = 0; i < 3; ++i) clock.advance(step);
    // Three steps are 3/30 of the duration, and 3/30 of the span from 0 to 10 is 1. The tolerance
    // leaves room for rounding the step to the clock's ticks.
    EXPECT_NEAR(parameter->valueOfVariable(), 1.0, 0.01);
    controller->stopAnimation();
    EXPECT_FALSE(controller->currentlyAnimating());
    // One notice each: the steps in between must not announce the start again.
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"started", "stopped"}));
}

// Plays the target a field already has. It counts the requests to let go and clears the field's
// target itself. The static_cast needs the sender to be a Control, which holds here because a text
// field is what it is attached to.
struct FieldOwner : platform::ControlTarget {
    int letGo = 0;
    void performAction(const std::string&, platform::ActionSender&) override {}
    void disconnectAsTargetFor(platform::ActionSender& control) override {
        ++letGo;
        static_cast<platform::Control&>(control).setTarget(nullptr);
    }
};

TEST_F(MBControllerVariablesTest, AHostFieldTypesTheAnimationDuration) {
    auto field = std::make_shared<platform::TextField>();
    FieldOwner owner;
    field->setTarget(&owner);
    controller->setAnimationDurationString("3");
    controller->connectAnimationDurationField(field);
    // Connecting asks the earlier target to let go, and does so just once.
    EXPECT_EQ(owner.letGo, 1);
    EXPECT_EQ(field->stringValue(), "3");  // the field shows the present duration
    // Setting the text and then sending the action plays the part of the user. FieldOwner's action
    // does nothing, so the new duration can arrive only through the target that the connection put
    // in place.
    field->setStringValue("2.5");
    ASSERT_TRUE(field->sendAction());
    EXPECT_EQ(controller->document().animationDurationValue(), 2.5);
}

}  // namespace
