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
// Headless: a press is played with mouseDown(), mouseDraggedTo() (a point of
// the pop-up's view), flagsChanged() and mouseUp(); the dials' pictures are
// drawing groups.
#include <memory>
#include <optional>

#include "app/Settings/InputControllers/KRRotationInputWindow.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRRotationInputController;
class KRNumberInputController;
class KRDocumentLink;

class KRRotationInputView : public platform::View {
public:
    static constexpr double kBandOuter = 45, kBandInner = 29, kBandEnd = 8;
    static constexpr double kTrackOuter = 43, kTrackInner = 31, kTrackEnd = 6;
    static constexpr double kTickInner = 34, kTickOuter = 40;
    static constexpr double kKnobPath = 37, kKnobRadius = 4;
    static constexpr double kNearest = 15, kFarthest = 200;
    static constexpr double kDialRadius = 8, kDotRadius = 2;

    KRRotationInputView();
    ~KRRotationInputView() override;

    // Not owned.
    void setTarget(KRRotationInputController* target) { target_ = target; }
    KRRotationInputController* target() const { return target_; }
    void setSnap(bool snap) { snapTo15DegreeAngles_ = snap; }
    bool snap() const { return snapTo15DegreeAngles_; }
    void setMinAngleMaxAngle(double min, double max);
    double minAngle() const { return minAngle_; }
    double maxAngle() const { return maxAngle_; }

    double currentAngle() const { return rotation_; }
    // Stores the angle and redraws, when it differs.
    void setAngle(double angle);
    void setDoubleValue(double angle) { setAngle(angle); }
    int redrawCount() const { return redraws_; }

    // Where the dial's lower-left corner is on the screen.
    void setScreenOrigin(double x, double y) { screenX_ = x, screenY_ = y; }

    // The small dial's picture, in the view's own coordinates.
    using platform::View::drawRect;
    VQDrawingGroup::Ptr drawRect() const;

    // The press on the dial, with the Option key's state; answers whether the pop-up opened.
    using platform::View::mouseDown;
    virtual bool mouseDown(bool optionKey);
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

private:
    void trackTo(std::optional<std::pair<double, double>> point, bool optionKey);
    void drawPopUp();
    void tellOfChange();
    KRDocumentLink* pressDocument() const;

    KRRotationInputController* target_ = nullptr;
    std::weak_ptr<KRNumberInputController> delegate_;
    std::optional<KRRotationInputWindow> popUpWindow_;
    double rotation_ = 0;
    double minAngle_ = -90, maxAngle_ = 90;
    bool snapTo15DegreeAngles_ = true;
    int redraws_ = 0;
    double screenX_ = 0, screenY_ = 0;

    // The drag in progress.
    struct Drag {
        double angleAtMouseDown = 0;
        bool option = false;
        bool firstChange = true;
        std::optional<std::pair<double, double>> lastPoint;
        KRDocumentLink* document = nullptr;
    } drag_;
};
