/*
 * Checks the setting of an angle by dragging on a dial, by arrow key, from code and from stored
 * data, and the pop-up that does the same for a number field. A press opens a large floating dial,
 * drags turn a point into an angle that is clamped and snapped, and the release closes it. The
 * input then updates its owner and the other dials. For a dial, the undo step is recorded only
 * when the run loop drains, so tests must drain it before looking at the undo stack.
 */
#include "app/Settings/InputControllers/KRRotationInputController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRotationPopUp.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/View.h"
#include "tests/app/AppTestSupport.h"

namespace {
// A point of the pop-up's view at a distance and direction from its centre.
std::pair<double, double> at(double degrees, double distance = 37) {
    // The large dial is 100 points wide, so its centre is at 50, 50. The default distance of 37
    // lies between the 15 and 200 points within which a drag counts.
    const double r = degrees * std::numbers::pi / 180;
    return {50 + distance * std::cos(r), 50 + distance * std::sin(r)};
}

struct Rotation : app_test::Fixture {
    Rotation() {
        // Undo steps are recorded from the main run loop, which all tests share. Draining it first
        // keeps work left by an earlier test out of this one's counts.
        platform::RunLoop::main().drain();
        platform::Application::resetForTesting();
        // The panel's dial in a window, so a press floats the large dial around it.
        window->setFrame({300, 200, 200, 200});
        window->setContentView(content);
        content->setFrame({0, 0, 200, 200});
        dial->setFrame({40, 60, 20, 20});
        content->addSubview(dial);
    }
    std::shared_ptr<KRRotationInputController> shown(double angle = 0, double min = -90, double max = 90) {
        auto input = connect(std::make_shared<KRRotationInputController>(angle, min, max), "Rotation");
        auto templ = std::make_shared<KRRotationInputController>();
        templ->setDial(0, dial);
        templ->setDial(2, mini);
        // The dials belong to a template at first and are then moved to the input under test.
        // Index 0 is the dial that gets the mouse events, and index 2 is a second one that should
        // follow it.
        input->moveUIFrom(templ.get());
        return input;
    }
    double dragTo(std::pair<double, double> p) {
        dial->mouseDraggedTo(p.first, p.second);
        return dial->currentAngle();
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<KRRotationInputView> dial = std::make_shared<KRRotationInputView>();
    std::shared_ptr<KRRotationInputView> mini = std::make_shared<KRRotationInputView>();
};
}  // namespace

TEST_F(Rotation, DraggingAroundTheCentreGivesClampedAndSnappedAngles) {
    auto input = shown(0);
    ASSERT_TRUE(dial->mouseDown(false));
    struct Case {
        std::pair<double, double> point;
        double angle;
    } cases[] = {
        {at(37), 30},          // snapped to 15 degrees
        {at(170), 90},         // left of the centre, above: the upper end
        {at(-170), -90},       // left, below: the lower end
        {at(90, 45), 90},      // straight up
        {at(-52, 100), -45},   // far, but within 200 points
        {at(20, 14), 0},       // within 15 points: the angle of the mouse down
        {at(20, 201), 0},      // beyond 200 points: the same
    };
    // The cases run within one press, so their order matters: the last two must return to 0, the
    // angle at the press, and not to the -45 just before them. For the snapping, 37 / 15 is 2.47,
    // which gives 30, and 52 / 15 is 3.47, which gives 45.
    for (const Case& c : cases) EXPECT_EQ(dragTo(c.point), c.angle) << c.point.first << ", " << c.point.second;
    // The floating dial is the platform's: centred on the dial on the
    // screen, showing the knob and, without moving, the Option key
    // switching snapping and the ticks.
    dragTo(at(37));
    const KRRotationInputWindow* big = dial->popUpWindow();
    ASSERT_NE(big, nullptr);
    // Holding a reference keeps the window alive after the release, so that its closing can be
    // checked.
    const std::shared_ptr<platform::Window> floating = big->floatingWindow();
    ASSERT_NE(floating, nullptr);
    // The dial's centre is 50, 70 in the window, and with the window's origin 350, 270 on the
    // screen. Half of 100 taken off each gives 300, 220.
    EXPECT_EQ(floating->frame(), (platform::GraphicsRect{300, 220, 100, 100}));
    EXPECT_EQ(big->angle(), 30);
    // From -90 to 90 in steps of 15 with both ends shown: 180 / 15 + 1 = 13.
    EXPECT_EQ(big->tickAngles().size(), 13u);
    dial->flagsChanged(true);
    // The last drag point is remembered, so the key alone is enough to work out the unsnapped
    // angle again.
    EXPECT_NEAR(dial->currentAngle(), 37, 1e-9);
    EXPECT_NEAR(big->angle(), 37, 1e-9);
    EXPECT_TRUE(big->tickAngles().empty());
    dial->flagsChanged(false);
    EXPECT_EQ(dial->currentAngle(), 30);
    EXPECT_EQ(big->tickAngles().size(), 13u);
    dial->mouseUp();
    EXPECT_EQ(dial->popUpWindow(), nullptr);
    EXPECT_TRUE(floating->isClosed());
    EXPECT_EQ(input->currentAngle(), 30);
    EXPECT_EQ(mini->currentAngle(), 30) << "the other dials follow";
}

TEST_F(Rotation, ABoundThatIsNoMultipleOf15CanBeSnappedBeyond) {
    shown(0, -53, 53);
    dial->mouseDown(false);
    // Clamping comes before snapping: 80 is clamped to 53, and 53 / 15 is 3.53, which rounds to 4
    // steps or 60. Snapping first would have given 75 and then 53.
    EXPECT_EQ(dragTo(at(80)), 60);
    dial->flagsChanged(true);
    EXPECT_NEAR(dial->currentAngle(), 53, 1e-9);
}

TEST_F(Rotation, ADragBroadcastsEachAngleAndIsOneUndoStep) {
    auto input = shown(15);
    dial->mouseDown(false);
    for (double a : {20.0, 40.0, 60.0, 75.0}) dragTo(at(a));
    dial->mouseUp();
    EXPECT_EQ(owner->changes, 3) << "20 snaps to 15, the angle it had: no change";
    EXPECT_EQ(input->currentAngle(), 75);
    // The graphic is redrawn once for each real change, while the drag is still going on.
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicNowIfNeeded"), 3);
    // The release alone records nothing; the step appears once the run loop has drained.
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    platform::RunLoop::main().drain();
    ASSERT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Rotation Change");
    doc.undo.undo();
    // Undo goes back to the angle before the press, not to the 60 that came before the last drag.
    EXPECT_EQ(input->currentAngle(), 15);
    EXPECT_EQ(dial->currentAngle(), 15);
    doc.undo.redo();
    EXPECT_EQ(input->currentAngle(), 75);
}

TEST_F(Rotation, AnArrowKeyOnTheDialIsOneUndoStep) {
    auto input = shown(15);
    dial->keyDown(platform::Event::key(platform::KeyCode::kUpArrow));
    // One arrow press moves by one snapping step, from 15 to 30.
    EXPECT_EQ(input->currentAngle(), 30);
    EXPECT_EQ(mini->currentAngle(), 30);
    platform::RunLoop::main().drain();
    ASSERT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Rotation Change");
    doc.undo.undo();
    EXPECT_EQ(input->currentAngle(), 15);
    EXPECT_EQ(dial->currentAngle(), 15);
}

TEST_F(Rotation, SetAngleHonoursItsUndoFlagAndTheRange) {
    auto input = shown(0);
    doc.startingAnUndoStream();  // as the streamed "set" command does
    input->setAngleRecordUndo(30, false);
    EXPECT_EQ(input->currentAngle(), 30);
    EXPECT_EQ(dial->currentAngle(), 30);
    EXPECT_EQ(owner->recorded, 0) << "no undo step when none is asked for";
    input->setAngleRecordUndo(45, true);
    EXPECT_EQ(owner->recorded, 1);
    doc.endingAnUndoStream();
    EXPECT_EQ(doc.undo.undoActionName(), "Rotation Change");
    // The first two lie outside -90 to 90, 45 is the angle already set, and NaN is no angle. None
    // of them may change the value or add an undo step.
    for (double ignored : {120.0, -91.0, 45.0, std::nan("")}) input->setAngleRecordUndo(ignored, true);
    EXPECT_EQ(input->currentAngle(), 45);
    EXPECT_EQ(owner->recorded, 1);

    // Stored data skips the range check that setAngleRecordUndo makes, so a value of 120 survives
    // being read and written again.
    input->setFromPropertyList(platform::PropertyList::real(120));
    EXPECT_EQ(input->currentAngle(), 120) << "read without a range check";
    EXPECT_EQ(dial->currentAngle(), 120);
    // A value of the wrong type, a NaN or an empty list leaves the current angle in place.
    for (const auto& kept : {platform::PropertyList::string("30"), platform::PropertyList::real(std::nan("")),
                             platform::PropertyList()})
        input->setFromPropertyList(kept);
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::real(120));
}

TEST_F(Rotation, AReadOnlyDocumentOpensNoPopUpAndTheWrongTemplateIsReported) {
    auto input = shown(0);
    doc.readOnly = true;
    EXPECT_FALSE(dial->mouseDown(false));
    dial->setAngle(30);
    // The dial was turned behind the input's back; the input refuses the change and sets the dial
    // back to its own 0.
    input->sliderChanged(*dial);
    EXPECT_EQ(input->currentAngle(), 0);
    EXPECT_EQ(dial->currentAngle(), 0);
    doc.readOnly = false;
    auto number = std::make_shared<KRNumberInputController>("1");
    input->moveUIFrom(number.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRRotationInputController"));
    // A template of the wrong type is reported and the existing dials stay connected.
    EXPECT_EQ(dial->target(), input.get());
    input->disconnectUI();
    EXPECT_EQ(dial->target(), nullptr);
}

namespace {
// A command that offers its angle setting a full turn and more.
class AngleOwner : public app_test::TestOwner {
public:
    // These two questions are claimed here so that the overrides below are consulted; all others
    // go to the base owner.
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::RangeOfSlider || q == KROwnerQuestion::ShouldSnapTo15Angles ||
               app_test::TestOwner::answers(q);
    }
    VQBoundingRange rangeOfSliderFor(KRNumberInputController&) override { return VQBoundingRangeCreate(-360, 360); }
    bool shouldSnapTo15Angles(KRNumberInputController&) override { return snap; }
    bool snap = false;
};
}  // namespace

TEST_F(Rotation, ThePopUpNextToANumberFieldSetsItsTextWithOneUndoStep) {
    auto angles = std::make_shared<AngleOwner>();
    angles->setDocument(&doc);
    auto number = std::make_shared<KRNumberInputController>("400");
    angles->connectWithName(number, "Angle");
    auto field = std::make_shared<platform::TextField>();
    // The pop-up is given only the field and reaches the number input through the field's target.
    field->setTarget(number.get());
    auto popUp = std::make_shared<KRRotationPopUp>();
    popUp->setFrame({120, 60, 20, 20});
    content->addSubview(popUp);
    popUp->setNumberField(field);

    ASSERT_TRUE(popUp->mouseDown(false));
    // The owner's range of -360 to 360 is cut to a single turn, because a point on the dial cannot
    // tell 200 from -160.
    EXPECT_EQ(popUp->minAngle(), -180);
    EXPECT_EQ(popUp->maxAngle(), 180);
    EXPECT_EQ(popUp->currentAngle(), 40) << "400 reduced by a turn";
    EXPECT_FALSE(popUp->snap()) << "the owner asked for no snapping";
    ASSERT_NE(popUp->popUpWindow(), nullptr);
    // On a full circle -180 and 180 share one tick, so there are 360 / 15 = 24 and not 25.
    EXPECT_EQ(popUp->popUpWindow()->tickAngles().size(), 24u) << "the scale shows without snapping too";
    popUp->mouseDraggedTo(at(37).first, at(37).second);
    popUp->mouseDraggedTo(at(-100).first, at(-100).second);
    popUp->mouseUp();
    // The last drag decides the text, and without snapping -100 stays as it is. Both drags
    // together make one undo step, present right after the release without draining the run loop.
    EXPECT_EQ(number->currentString(), "-100");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(number->currentString(), "400");

    auto stranger = std::make_shared<KRRotationInputController>();
    field->setTarget(stranger.get());
    // The pop-up works only with a target it can treat as a number input; any other is reported
    // and no dial opens.
    EXPECT_FALSE(popUp->mouseDown(false));
    EXPECT_TRUE(app_test::received("rotation target doesn't respond the the proper methods - KRRotationInputController"));
    angles->setDocument(nullptr);
    number->setDocument(nullptr);
}
