#pragma once
// The large dial that floats around a rotation dial (RotationDial.h) while
// a drag turns it: a window of its own, borderless, clear outside the dial,
// kSize points square and centred on the small dial's centre, floating over
// the dial's window without taking the keys from it. Its one view shows
// the turn: a dark band over the dial's range (a ring for the full circle,
// else a band with round ends covering exactly the range), a light track
// inside it, a tick at each multiple of 15 degrees of the range unless the
// Option key is held, and a knob at the angle. The dial opens it as a drag begins, has
// it show each new angle and each change of the Option key, and closes it
// as the drag ends. The display draws the view (ScreenRotationDial.cpp).
//
// Geometry in the view's points, y upward, centre (50, 50): the band from
// radius 29 to 45, the track from 31 to 43, each with round ends whose
// centres lie on the knob's circle (radius 37); the ticks from 34 to 40;
// the knob of radius 4. Angles in degrees, 0 pointing right.
#include <memory>
#include <vector>

#include "platform/UI/View.h"

namespace platform {

class RotationDial;

class RotationDialPopUp : public View {
public:
    static constexpr double kSize = 100;
    static constexpr double kBandOuter = 45, kBandInner = 29;
    static constexpr double kTrackOuter = 43, kTrackInner = 31;
    static constexpr double kTickInner = 34, kTickOuter = 40;
    static constexpr double kKnobPath = 37, kKnobRadius = 4;

    // One piece of an outline: an arc around the centre, in degrees,
    // counter-clockwise from start to end unless clockwise.
    struct Arc {
        GraphicsPoint centre;
        double radius = 0, start = 0, end = 0;
        bool clockwise = false;
    };
    // The outline of a band between the radii over the range, around the
    // view's centre: for the full circle (-180 to 180) the outer circle and
    // the inner one traced the other way (two closed loops); otherwise one
    // closed loop: the outer arc from the minimum to the maximum, a half
    // circle round the end at the maximum, the inner arc back, a half circle
    // round the end at the minimum.
    static std::vector<Arc> bandOutline(double minAngle, double maxAngle, double outer, double inner);
    static bool isFullCircle(double minAngle, double maxAngle) { return minAngle <= -180 && maxAngle >= 180; }

    // Opens the floating window around the dial's centre, over the dial's
    // window, showing the dial's turn; none when the dial is in no window.
    static std::shared_ptr<RotationDialPopUp> openAround(const RotationDial& dial);
    // Shows the dial's angle, range and ticks as they are now; redrawn when they changed.
    void follow(const RotationDial& dial);
    // Takes the floating window off the screen, closed, and lets go of it.
    void close();
    // The floating window while it is open.
    const std::shared_ptr<Window>& floatingWindow() const { return window_; }

    double angle() const { return angle_; }
    double minAngle() const { return min_; }
    double maxAngle() const { return max_; }
    bool showsTicks() const { return ticks_; }
    // The angles the ticks stand at: each multiple of 15 within the range
    // (none while the Option key is held).
    std::vector<double> tickAngles() const;
    GraphicsPoint centre() const { return {kSize / 2, kSize / 2}; }
    // Where the knob is: on its circle at the angle.
    GraphicsPoint knobCentre() const;
    // A point at the radius in the direction of the angle from the centre.
    GraphicsPoint along(double radius, double degrees) const;

private:
    std::shared_ptr<Window> window_;
    double angle_ = 0, min_ = -90, max_ = 90;
    bool ticks_ = false;
};

}  // namespace platform
