#pragma once
// The base of the commands drawn in a polar graph. It answers the graph's r
// range question (none here) and hands out its drawing through a cache: the
// last drawing for a screen or bitmap destination is reused while the polar
// mapping, the regions and the scale are unchanged, so a redraw recomputes
// only the commands that changed. Drawings for resolution-independent
// destinations (PDF, EPS, printing) are never kept.
#include <any>
#include <memory>
#include <optional>

#include "app/Graphs/Commands/KRClickRegion.h"
#include "app/Graphs/Commands/KRDrawingScratch.h"
#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"

class VQDrawingGroup;
class VQDrawingPath;

class KRDrawingCommandPolar : public DataDrawingCommand {
public:
    using InfoPtr = VQPolarDrawingInfo::Ptr;

    std::string className() const override { return "KRDrawingCommandPolar"; }
    bool isGraphCommand() const override { return true; }

    const InfoPtr& lastInfo() const { return lastInfo_; }
    // An information for a resolution-independent destination is ignored.
    void setLastInfo(const InfoPtr& info);

    // The command's r range; not found here.
    virtual VQBoundingRange valueRangeLinear(bool linear) { return VQBoundingRangeCreateInvalid(); }
    // The drawing for the graph, from the cache when the scaling is unchanged;
    // the click regions of a fresh drawing (the double-click ones of a reused
    // one) are appended to `elements`.
    std::shared_ptr<VQDrawingGroup> drawingObjectForScale(const InfoPtr& info, double scale, KRClickRegions& elements);
    // The drawing computed from scratch; `scratch.cachedContent` holds what the
    // last computation kept.
    virtual std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) {
        return nullptr;
    }
    // The path with which this command crops a group that names it in "Crop
    // With", in the graph's drawing units; none here (the polar plot offers none).
    virtual std::shared_ptr<VQDrawingPath> croppingPathForScale(const InfoPtr& info) { return nullptr; }
    bool currentlyDragging() const { return currentlyDragging_; }
    void setCurrentlyDragging(bool flag) { currentlyDragging_ = flag; }

private:
    InfoPtr lastInfo_;
    std::any cachedGraphicsContent_;
    std::optional<KRDrawingScratch> lastInformation_;
    bool currentlyDragging_ = false;
};
