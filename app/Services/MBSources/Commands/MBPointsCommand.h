#pragma once
// The wrapper of a scatter command: columns, sizes, colours, labels and mask
// by their entries, direct marker setters, the rows inside a range, and
// clicks told to the delegate.
#include <set>

#include "app/Services/MBSources/Commands/MBXYColumnsCommand.h"
#include "app/Services/MBSources/Commands/MBRange.h"
#include "shared/Classes/VQRect.h"

class MBColorScheme;

class MBPointsCommand : public MBXYColumnsCommand {
public:
    using MBXYColumnsCommand::MBXYColumnsCommand;

    void setPointSizeColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Point Size Column"); }
    std::shared_ptr<MBDataColumn> pointSizeColumn() { return columnSelectedForEntry("Point Size Column"); }
    // "Point Color" is a colour input of the command: these end in the column selector's refusal.
    void setPointColorColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Point Color"); }
    std::shared_ptr<MBDataColumn> pointColorColumn() { return columnSelectedForEntry("Point Color"); }
    void setLabelColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Labels"); }
    std::shared_ptr<MBDataColumn> labelColumn() { return columnSelectedForEntry("Labels"); }
    void setScaleMethod(int32_t tag) { selectTagForEntry(tag, "Point Size Type"); }
    void setPointColorMethod(int32_t tag) { selectTagForEntry(tag, "Point Color Usage"); }
    void setScaleString(const std::string& text) { setStringForEntry(text, "Point Size Scale"); }
    void setLegend(const std::string& text) { setStringForEntry(text, "Legend"); }
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }

    // Straight on the inputs with undo (no kind test, silent when missing); main thread only.
    void setLineColor(const VQColor& color);
    void setLineWidth(double width);
    void setMarkerFill(const VQColor& color);
    void setMarkerSize(double size);
    void setMarkerType(int32_t type);

    // The rows inside the two ranges (ends in either order); none when detached.
    std::set<int64_t> rowsInXRangeYRange(MBRange x, MBRange y);
    // The rows drawn inside a rectangle of the controller's drawing view
    // (its corners mapped to the graph's coordinates); none when detached
    // or without a view.
    std::set<int64_t> rowsDisplayedInRect(const VQRect& rect);

    bool checkForHitInThisCommand() override;
    // Tells clickedInPoints:coordinate:pointClosest:row: ("Closest X", "Closest Y", "Row Index"); taken.
    bool handleMouseClickAtHitInfo(_Point2D point, const platform::PropertyList& hitInfo) override;
};
