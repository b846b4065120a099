#pragma once
// A gradient setting on one line: its kind's pop-up at the left, the
// gradient as a strip with a marker under each colour stop, and a colour
// well for each stop the kind lets the user choose (two for a gradient
// between two colours, three for one through three). A stop's colour is
// chosen in its well; the middle stop of three is moved along the strip
// (in steps of 0.02), which sets the location of the middle colour: the
// first move of a drag is one undo step, the later ones follow it. Choosing
// the kind of two or three colours adds or takes away the middle stop. The
// line follows every change of the setting (an undo, a restore).
#include <array>
#include <memory>

#include "platform/UI/Control.h"
#include "platform/UI/GradientStops.h"

class KRColorGradientSelectorController;
class KRColorWell;

class KRColorGradientLine : public platform::View, public platform::ControlTarget {
public:
    // The kind's pop-up at its narrowest, a well, the gaps between the
    // parts, the strip a line asks room for, and the strip the kind's
    // pop-up leaves at least when it grows to show its kinds whole.
    static constexpr double kKindWidth = 64, kWell = 14, kGap = 2, kRoomyStrip = 60, kNarrowStrip = 40;

    // The line, told of the setting's changes for as long as it lives.
    static std::shared_ptr<KRColorGradientLine> create(KRColorGradientSelectorController& gradient,
                                                       std::shared_ptr<platform::View> kind);
    KRColorGradientLine(KRColorGradientSelectorController& gradient, std::shared_ptr<platform::View> kind);
    ~KRColorGradientLine() override;

    const std::shared_ptr<platform::GradientStops>& strip() const { return strip_; }
    // The wells of the stops shown, left to right.
    std::vector<std::shared_ptr<KRColorWell>> shownWells() const;
    // Shows the setting as it is now: the stops, their wells and the layout.
    void refresh();
    // The width at which the kind's titles show whole beside a strip of
    // kRoomyStrip and the wells of three stops.
    double widthForTitles() const;

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void frameDidChange(const platform::GraphicsRect& oldFrame) override { layOut(); }

private:
    void layOut();
    void moveMiddle(double offset);

    KRColorGradientSelectorController& gradient_;
    std::shared_ptr<platform::View> kind_;
    std::shared_ptr<platform::GradientStops> strip_ = std::make_shared<platform::GradientStops>();
    std::array<std::shared_ptr<KRColorWell>, 5> wells_;
    bool firstMove_ = true;
};
