#pragma once
// The colour ramp legend ("Color Ramp Legend"): a colour bar of a ramp with
// tick marks, numbers and a title, right of the graph (upright), below it
// in the room of the x titles or above it at the height of the graph title
// (flat). The ramp is a colour-ramp variable's, or that of a scalar field
// command of the graph.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Model/Schemes/KRColorRamp.h"

class KRFontInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRStyleSettingsGraph;
class KRTokenInputController;
class VQAxis;
class KRVariableSelectorController;

class KRColorRampLegendCommand : public KRDrawingCommand, public MBGraphicViewDelegate {
public:
    // "Position" tags.
    static constexpr int32_t kRight = 1, kBelow = 2, kAbove = 3;

    KRColorRampLegendCommand();
    ~KRColorRampLegendCommand() override;
    std::string className() const override { return "KRColorRampLegendCommand"; }
    std::string type() const override { return "Color Ramp Legend"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/ColorRampLegend"); }

    void createForCommandLine() override;
    void finishConnections() override;
    bool answers(KROwnerQuestion question) const override;
    // Only scalar field commands are offered.
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    KRVariableSelectorController& sourceOfColorRamp() const { return *sourceOfColorRamp_; }
    KRDrawingCommandSelector& whichDrawingCommand() const { return *whichDrawingCommand_; }
    KRMenuInputController& legendPosition() const { return *legendPosition_; }
    KRMenuInputController& spaceForText() const { return *spaceForText_; }
    KRTokenInputController& legendNameInput() const { return *legendName_; }

    // The ramp of the "Input" variable, else of the "Drawing Command".
    KRColorRamp::Ptr colorRamp() const;

    // ---- room ----
    double spaceForXNumbers() const;
    double spaceForYNumbers() const;
    double offsetForBar() const;
    double thicknessOfBar() const;
    // A length or range typed for the bar that cannot be read, of those its
    // place uses (the range only when a ramp is drawn); none when all can be.
    std::optional<std::string> unreadableSetting(bool drawn) const;
    double spaceToTheRight() const override;
    double spaceForXAxis() const override;
    double spaceForPlotTitle() const override;

    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;

    // The axis of the bar's numbers: closer ticks are tried until a linear
    // ramp's bar holds enough of them (flat bars also widen for long
    // labels); a logarithmic ramp's axis is made once.
    static std::shared_ptr<VQAxis> tickAxis(double lo, double hi, double L, bool upright, bool logarithmic, double fontSize,
                                double lineWidth);
    // "Format" 2 and above through the graph's main axis settings; 1 keeps the axis's own.
    void applyNumberFormat(VQAxis& axis) const;

    // ---- the panel and the icon ----
    // The panel is the settings' lines the panel builder lays out; the icon
    // view comes with the row (loadRowTemplate) and goes with it.
    bool panelExists() const { return iconView_ != nullptr; }
    MBGraphicView* iconView() const { return iconView_.get(); }
    // The icon the row shows, brought up to date first; none without a row.
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override;
    void disconnectUI() override;
    void clearView() override;
    // Tells the icon view to redraw; the view asks for the icon when it draws.
    void updateIcon();

    // The 32 × 32 icon: the ramp's colours in a framed bar, upright for "Position" 1.
    std::shared_ptr<VQDrawingGroup> iconGraphic() const;
    bool respondsToUpdate() const override { return true; }
    // Redrawn only when the ramp or the bar's direction changed.
    void updateMBGraphicView(MBGraphicView& view) override;
    std::string delegateClassName() const override { return className(); }

protected:
    // The base's row, and the icon view with it.
    void loadRowTemplate(Row& row) override;

private:
    KRStyleSettingsGraph* graphStyle() const;
    double fontSize() const;
    int64_t titleLines() const;
    double titleLineHeight() const;
    // [a, b] of "Axis Range", [0, 1] when not usable.
    void axisRange(double& a, double& b) const;

    std::shared_ptr<KRTokenInputController> legendName_;
    std::shared_ptr<KRVariableSelectorController> sourceOfColorRamp_;
    std::shared_ptr<KRDrawingCommandSelector> whichDrawingCommand_;
    std::shared_ptr<KRMenuInputController> legendPosition_, spaceForText_, automaticFormat_, automaticEngineeringUnits_,
        automaticThousandsOptions_;
    std::shared_ptr<KRNumberInputController> exactSpace_, offset_, thickness_;
    std::shared_ptr<KRRangeInputController> axisRange_;
    std::shared_ptr<KRFontInputController> tickMarkFont_;
    std::shared_ptr<MBGraphicView> iconView_;
    // What the icon was last drawn from.
    KRColorRamp::Ptr iconBasedOnRamp_;
    bool rampVertical_ = false, iconDrawn_ = false;
};
