#pragma once
// The axis of a polar graph (third entry of its list, type "Main Axis"): how
// r is scaled (linear or logarithmic), the r values to include, the r crop,
// the padding of the r range, and what one full turn of theta measures. It
// computes the tick sets of both polar axes.
#include <memory>
#include <utility>

#include "app/Graphs/Commands/Shared/KRTwinPanelCommand.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "shared/Drawing/Support/VQAxis.h"

namespace platform {
class Button;
class View;
}  // namespace platform

class KRButtonInputController;
class KRMenuInputController;
class KRNumberListInputController;
class KRRangeInputController;
class VQDrawingGroup;
class VQPolarDrawingInfo;

class KRAxisSettingsPolar : public KRTwinPanelCommand<KRAxisSettingsPolar, DataDrawingCommand> {
public:
    KRAxisSettingsPolar();
    ~KRAxisSettingsPolar() override;
    std::string className() const override { return "KRAxisSettingsPolar"; }
    std::string type() const override { return "Main Axis"; }
    std::string imageName() const override { return "Axis"; }
    std::string titleWithoutListPosition() const override { return "Main Axis"; }
    std::optional<std::string> helpDocument() const override { return std::string("Settings/Axis"); }
    bool canBeDragged() const override { return false; }
    int64_t memoryUsed() const override { return 0; }

    void createForCommandLine() override;
    void finishConnections() override;

    // 360 for "Periodicity" tag 1, 2π for tag 2, 1 otherwise.
    double periodicity() const;
    // "R Type" tags 1 and 3.
    bool rLinear() const;
    bool rLogarithmic() const { return !rLinear(); }
    // The finite "Include R" values (positive ones for logarithmic r); not found without any.
    VQBoundingRange includeRRange() const;
    // The main axis's padding rule with the "Pad R Range" type.
    VQBoundingRange padRIfNeeded(const VQBoundingRange& range) const;
    VQBoundingRange currentRCroppingRange() const;
    VQBoundingRange cropRRange(const VQBoundingRange& range) const;
    // Writes "a,b" (12 significant digits) into "Crop R".
    void setRCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo);
    // The crop covers everything again, with undo.
    void doNotCropR();
    // The panel's reset-crop button: its action is "doNotCropR:" to the
    // command, and it shows only while "Crop R" leaves values out.
    void setResetCropButton(std::shared_ptr<platform::Button> button);
    const std::shared_ptr<platform::Button>& resetCropButton() const { return resetCrop_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // Degrees or radians over one turn for a circle of radius `radius`; none
    // for any other periodicity.
    VQAxis::Ptr computeThetaAxisTicksRadius(double radius, double drawingWidth) const;
    // The r ticks over the range for an axis `drawingWidth` points long,
    // carrying "Range", "Linear" and "Gap" (linear) or "MinDistance" (logarithmic).
    VQAxis::Ptr computeRAxisTicks(const VQBoundingRange& range, double drawingWidth) const;
    // The general form; a font size of 0 takes the style sheet's axis font.
    VQAxis::Ptr computeRAxisTicksLinear(const VQBoundingRange& range, bool linear, double drawingWidth,
                                        double fontSize) const;

    // ---- tick labels (+Labels.cpp), by "Draw X Labels" (theta) and "Draw Y Labels" (r) ----
    // Points kept free around the circle for the angle labels and the marks on the circle.
    double labelMargin() const;
    void addTickLabels(const VQAxis::Ptr& thetaTicks, const VQAxis::Ptr& rTicks, const VQPolarDrawingInfo& info,
                       VQDrawingGroup& into) const;

    // ---- the settings panel "Axis Command Polar" (+Panel.cpp) ----
    // Made once from a fresh twin whose controls this command takes over;
    // the reset-crop button then acts on this command and follows its crop.
    void giveTwinViews(KRAxisSettingsPolar& twin);
    void takeOverViews(KRAxisSettingsPolar& twin);
    void letGoOfViews();
    static constexpr double kPanelHeight = 230;

private:
    double axisFontSize() const;
    double boxLineWidth() const;

    std::shared_ptr<KRMenuInputController> rType_, padR_, periodicity_;
    std::shared_ptr<KRNumberListInputController> includeR_;
    std::shared_ptr<KRRangeInputController> cropR_;
    std::shared_ptr<KRButtonInputController> drawXLabels_, drawYLabels_;
    std::shared_ptr<platform::Button> resetCrop_;
};

extern template class KRTwinPanelCommand<KRAxisSettingsPolar, DataDrawingCommand>;
