#pragma once
// An angle setting (degrees), such as the rotation of tick labels, shown on
// up to three small dials (the panel, a second place, the mini panel). A
// drag on a dial broadcasts every angle and redraws the graph; the whole
// drag is one undo step, "Rotation Change", recorded by a call on the main
// run loop once the drag's events are handled. Saved as the angle.
#include <array>
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRRotationInputView.h"

class KRRotationInputController : public KRInputController {
public:
    static constexpr int kDials = 3;

    explicit KRRotationInputController(double angle = 0, double minAngle = -90, double maxAngle = 90)
        : minAngle_(minAngle), maxAngle_(maxAngle), currentAngle_(angle) {}
    ~KRRotationInputController() override;
    std::string className() const override { return "KRRotationInputController"; }

    double currentAngle() const { return currentAngle_; }
    double minAngle() const { return minAngle_; }
    double maxAngle() const { return maxAngle_; }
    // A program's change (the streamed "set" command): ignored unless finite,
    // within the range and new; records its undo step only when asked.
    void setAngleRecordUndo(double angle, bool recordUndo);
    // The undo and redo step.
    void changeValueState(double angle);
    void setSnap(bool snap);
    bool snap() const { return snapTo15DegreeAngles_; }

    // Dials (not owned): 0 the panel's, 1 a second place, 2 the mini panel's.
    void setDial(int index, const std::shared_ptr<KRRotationInputView>& dial);
    std::shared_ptr<KRRotationInputView> dial(int index) const;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override;
    // A dial that goes forgets this input, and this input the dial.
    void dialWentAway(KRRotationInputView& dial);

    // A dial moved during a drag.
    void sliderChanged(KRRotationInputView& sender);
    void mouseWasReleased(double oldAngle);
    // A dial is still held: the drag's undo step waits for its release.
    bool gestureGoesOn() const override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A finite number is taken as it is (no range check), shown, not broadcast.
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void showOnDials(const KRRotationInputView* except = nullptr);
    void recordStep(double oldAngle);

    std::array<std::weak_ptr<KRRotationInputView>, kDials> views_;
    double minAngle_, maxAngle_;
    double currentAngle_;
    bool snapTo15DegreeAngles_ = true;
};
