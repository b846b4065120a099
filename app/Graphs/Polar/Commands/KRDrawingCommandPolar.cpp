// The drawing cache of the polar commands: reused while the scaling is the
// same, recomputed otherwise, magnified once by the scale for screens and
// bitmaps; vector destinations get a fresh unmagnified drawing every time.
#include "app/Graphs/Polar/Commands/KRDrawingCommandPolar.h"

#include "shared/Quartz/VQDrawingGroup.h"

namespace {
bool independent(const VQDrawingInfo* info) { return info && info->destinationIsResolutionIndependent(); }
}  // namespace

void KRDrawingCommandPolar::setLastInfo(const InfoPtr& info) {
    if (independent(info.get())) return;
    lastInfo_ = info;
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommandPolar::drawingObjectForScale(const InfoPtr& info, double scale,
                                                                             KRClickRegions& elements) {
    if (!info) return nullptr;
    if (lastInfo_ && cachedUncroppedDrawing() && !independent(info.get()) && lastInfo_->sameScalingInformation(info.get())) {
        // The double-click regions of a reused drawing reach the graph again; its hit regions do not.
        if (lastInformation_)
            elements.doubleClick.insert(elements.doubleClick.end(), lastInformation_->regions.doubleClick.begin(),
                                        lastInformation_->regions.doubleClick.end());
        if (cachedFinalDrawing()) return cachedFinalDrawing();
    }
    const bool keep = !independent(info.get());
    setLastInfo(info);
    KRDrawingScratch scratch;
    if (cachedGraphicsContent_.has_value()) scratch.cachedContent = cachedGraphicsContent_;
    std::shared_ptr<VQDrawingGroup> drawing = computeDrawingObjectForScale(info, scratch);
    cachedGraphicsContent_ = scratch.cachedContent;
    if (drawing) drawing->setDescriptionString(groupName());
    if (!keep) return drawing;
    if (scratch.holdsAnyEntry())
        lastInformation_ = scratch;
    else
        lastInformation_.reset();
    elements.append(scratch.regions);
    std::shared_ptr<VQDrawingGroup> final = drawing ? drawing->magnifyBy(scale) : nullptr;
    setCachedDrawing(drawing, final);
    return final;
}
