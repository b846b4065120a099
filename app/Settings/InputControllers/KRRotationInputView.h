#pragma once
// A small round dial that shows an angle, and, while the mouse is pressed on
// it, the large pop-up dial floating around it (KRRotationInputWindow, the
// platform's floating dial): dragging around the centre sets the angle,
// clamped into the dial's range and snapped to multiples of 15 degrees
// unless the Option key is held. Every new angle goes to the dial's target
// (a rotation input) or, for a pop-up next to a number field, to the number
// input it edits (its delegate for one drag).
//
// Angles are in degrees: 0 points right, angles grow counter-clockwise.
//
// The angle, its range, snapping, the drag's rule and the floating dial are
// the dial control's (platform::RotationDial), so the screen draws both
// dials and a real drag turns them. A press is played with mouseDown(),
// mouseDraggedTo() (a point of the floating dial's view, centre (50, 50)),
// flagsChanged() and mouseUp(), or as the control's events.
#include <memory>

#include "app/Settings/InputControllers/KRRotationInputWindow.h"
#include "platform/UI/RotationDial.h"

class KRRotationInputController;
class KRNumberInputController;
class KRDocumentLink;

class KRRotationInputView : public platform::RotationDial {
public:
    KRRotationInputView();
    ~KRRotationInputView() override;

    // Not owned.
    void setTarget(KRRotationInputController* target) { target_ = target; }
    KRRotationInputController* target() const { return target_; }
    void setSnap(bool snap) { setSnaps(snap); }
    bool snap() const { return snaps(); }
    void setMinAngleMaxAngle(double min, double max) { setRange(min, max); }

    double currentAngle() const { return angle(); }
    void setDoubleValue(double angle) { setAngle(angle); }

    // The press on the dial, with the Option key's state; answers whether the drag began.
    virtual bool mouseDown(bool optionKey);
    // A press on the dial as an event: the drag begins and its tracking loop runs.
    void mouseDown(const platform::Event& event) override;
    void mouseDraggedTo(double x, double y);
    void flagsChanged(bool optionKey);
    void mouseUp();
    // The floating dial while a drag lasts (none when the dial is in no window).
    const KRRotationInputWindow* popUpWindow() const { return floatingDial(); }

protected:
    // The drag begins with changes going to this number input instead of a target.
    bool openPopUp(bool optionKey, const std::shared_ptr<KRNumberInputController>& delegate);

    void angleTurned() override;
    void turnEnded() override;

private:
    KRDocumentLink* pressDocument() const;

    KRRotationInputController* target_ = nullptr;
    std::weak_ptr<KRNumberInputController> delegate_;

    // The drag in progress.
    struct Drag {
        bool firstChange = true;
        KRDocumentLink* document = nullptr;
    } drag_;
};
