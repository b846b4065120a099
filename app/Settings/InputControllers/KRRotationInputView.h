#pragma once
// A small round dial that shows an angle, and, while the mouse is pressed on
// it, a larger pop-up dial around it: dragging around the centre sets the
// angle, clamped into the dial's range and snapped to multiples of 15
// degrees unless the Option key is held. Every new angle goes to the dial's
// target (a rotation input) or, for a pop-up next to a number field, to the
// number input it edits (its delegate for one drag).
//
// Angles are in degrees: 0 points right, angles grow counter-clockwise.
// Pop-up geometry (window points, centre (50, 50)): background band 29 to
// 45, track 31 to 43, ticks 34 to 40, knob path 37, knob radius 4; drags
// count between 15 and 200 points from the centre.
//
// The angle, its range, snapping and the drag's rule are the dial control's
// (platform::RotationDial), so the screen draws it and a real drag turns it.
// A press is played with mouseDown(), mouseDraggedTo() (a point of the
// pop-up's view), flagsChanged() and mouseUp(), or as the control's events;
// the dials' pictures are drawing groups.
#include <memory>
#include <optional>

#include "app/Settings/InputControllers/KRRotationInputWindow.h"
#include "platform/UI/RotationDial.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRRotationInputController;
class KRNumberInputController;
class KRDocumentLink;

class KRRotationInputView : public platform::RotationDial {
public:
    static constexpr double kBandOuter = 45, kBandInner = 29, kBandEnd = 8;
    static constexpr double kTrackOuter = 43, kTrackInner = 31, kTrackEnd = 6;
    static constexpr double kTickInner = 34, kTickOuter = 40;
    static constexpr double kKnobPath = 37, kKnobRadius = 4;
    static constexpr double kDialRadius = 8, kDotRadius = 2;

    KRRotationInputView();
    ~KRRotationInputView() override;

    // Not owned.
    void setTarget(KRRotationInputController* target) { target_ = target; }
    KRRotationInputController* target() const { return target_; }
    void setSnap(bool snap) { setSnaps(snap); }
    bool snap() const { return snaps(); }
    void setMinAngleMaxAngle(double min, double max) { setRange(min, max); }

    double currentAngle() const { return angle(); }
    // Stores the angle and redraws, when it differs.
    void setAngle(double angle);
    void setDoubleValue(double angle) { setAngle(angle); }
    int redrawCount() const { return redraws_; }

    // Where the dial's lower-left corner is on the screen.
    void setScreenOrigin(double x, double y) { screenX_ = x, screenY_ = y; }

    // The small dial's picture, in the view's own coordinates.
    using platform::RotationDial::drawRect;
    VQDrawingGroup::Ptr drawRect() const;

    // The press on the dial, with the Option key's state; answers whether the pop-up opened.
    virtual bool mouseDown(bool optionKey);
    // A press on the dial as an event: the pop-up opens and the drag's tracking loop runs.
    void mouseDown(const platform::Event& event) override;
    void mouseDraggedTo(double x, double y);
    void flagsChanged(bool optionKey);
    void mouseUp();
    const std::optional<KRRotationInputWindow>& popUpWindow() const { return popUpWindow_; }

    // The pop-up's drawing for the dial's range (full circle: -180 to 180).
    static VQDrawingGroup::Ptr popUpBackground(double minAngle, double maxAngle);
    static VQDrawingGroup::Ptr popUpKnobLayer(double minAngle, double maxAngle, double angle, bool ticks);

protected:
    // The pop-up opens with changes going to this number input instead of a target.
    bool openPopUp(bool optionKey, const std::shared_ptr<KRNumberInputController>& delegate);

    void angleTurned() override;
    void optionChanged() override;
    void turnEnded() override;

private:
    void drawPopUp();
    void tellOfChange();
    KRDocumentLink* pressDocument() const;

    KRRotationInputController* target_ = nullptr;
    std::weak_ptr<KRNumberInputController> delegate_;
    std::optional<KRRotationInputWindow> popUpWindow_;
    int redraws_ = 0;
    double screenX_ = 0, screenY_ = 0;

    // The drag in progress.
    struct Drag {
        bool firstChange = true;
        KRDocumentLink* document = nullptr;
    } drag_;
};
