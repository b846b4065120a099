#pragma once
// The style sheet of a polar graph: the style sheet of every graph plus the
// choice of grid (circles of constant r, radial lines of constant theta,
// both or none). Its stored form carries "Graph Type" "Polar", the mark by
// which a reader knows a stored graph as polar. It draws the polar grid, the
// axis line along theta 0 and the r tick marks on it.
#include <memory>

#include "app/Graphs/Commands/Shared/KRTwinPanelCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "shared/Drawing/Support/VQAxis.h"

class KRMenuInputController;
class VQDrawingGroup;
class VQPolarDrawingInfo;

class KRStyleSettingsPolar : public KRTwinPanelCommand<KRStyleSettingsPolar, KRStyleSettings> {
public:
    KRStyleSettingsPolar();
    ~KRStyleSettingsPolar() override;
    std::string className() const override { return "KRStyleSettingsPolar"; }

    void createForCommandLine() override;
    void finishConnections() override;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;

    // "Grid Theta and/or R": 1 both, 2 circles, 3 radial lines, 4 none; 0 and above 4 both.
    int32_t gridChoice() const;
    bool drawsCircles() const;
    bool drawsRadialLines() const;

    // The grid into `grid`, the axis line into `axisLines`, the r tick marks into `tickMarks`.
    void computeAxisTrim(const VQAxis::Ptr& thetaTicks, const VQAxis::Ptr& rTicks, const VQPolarDrawingInfo& info,
                         VQDrawingGroup& grid, VQDrawingGroup& axisLines, VQDrawingGroup& tickMarks) const;

    // ---- the settings panel "Style Definitions Polar" (+Panel.cpp) ----
    // Made once from a fresh twin whose controls this command takes over.
    static constexpr double kPanelHeight = 520;

private:
    void addCircles(const VQAxis::Ptr& thetaTicks, const VQAxis& rTicks, const VQPolarDrawingInfo& info,
                    VQDrawingGroup& grid) const;
    void addRadialLines(const VQAxis& thetaTicks, const VQAxis::Ptr& rTicks, const VQPolarDrawingInfo& info,
                        VQDrawingGroup& grid) const;
    void addTickMarks(const VQAxis& rTicks, const VQPolarDrawingInfo& info, VQDrawingGroup& tickMarks) const;

    std::shared_ptr<KRMenuInputController> gridThetaOrR_;
};

extern template class KRTwinPanelCommand<KRStyleSettingsPolar, KRStyleSettings>;
