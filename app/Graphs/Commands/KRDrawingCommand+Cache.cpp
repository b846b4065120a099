// The drawing of a pass: computed by the kind, cropped by the "Crop With"
// command's path and the graph region, magnified by the pass's scale, and
// kept so that a redraw of an unchanged command costs a scaling comparison,
// an integer comparison and a pointer comparison.
//
// A cropped drawing is reused only while the cropping command hands out the
// same path object: its path is cached per scaling, so a change of the
// cropping command or of the scaling brings a new path and a fresh crop.
// Drawings for resolution-independent destinations (PDF, EPS, printing) are
// never kept and leave the caches as they were.
#include <algorithm>
#include <exception>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRCommandInputNeeds.h"
#include "app/Graphs/Commands/KRCallerCache.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
bool independent(const VQDrawingInfo* info) { return info && info->destinationIsResolutionIndependent(); }

bool sameScaling(const VQ1DAdezDrawingInfo* earlier, const VQ1DAdezDrawingInfo* now) {
    return earlier && now && !independent(earlier) && !independent(now) && earlier->sameScalingInformation(now);
}

// The drawing clipped by the cropping path, then by the graph region.
std::shared_ptr<VQDrawingGroup> cropped(const std::shared_ptr<VQDrawingGroup>& drawing,
                                        const std::shared_ptr<VQDrawingPath>& path, const VQ1DAdezDrawingInfo* info) {
    if (!drawing) return nullptr;
    const VQRect region = info ? info->graphRegion() : VQRect{};
    return drawing->cropWith(path)->cropWith(VQDrawingPathRectangle::createWithRect(region));
}
}  // namespace

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::drawingObjectForScale(const InfoPtr& info, double scale,
                                                                        KRClickRegions& elements,
                                                                        KRCallerCache* callerCache) {
    if (magnifyOption() == 3) return nullptr;
    if (callerCache) return drawWithCallerCache(info, scale, *callerCache);
    return drawWithOwnCache(info, scale, elements);
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::computeDrawingObjectForScale(const InfoPtr&, KRDrawingScratch&) {
    return nullptr;
}

namespace {
// The most points of one path in the drawing, through its groups.
long largestPathIn(const VQDrawingBasic* node) {
    if (!node) return 0;
    if (const auto* path = dynamic_cast<const VQDrawingPathFromObj*>(node))
        return path->numberOfPoints();
    long most = 0;
    if (const auto* group = dynamic_cast<const VQDrawingGroup*>(node))
        for (const auto& child : group->children()) most = std::max(most, largestPathIn(child.get()));
    return most;
}
}  // namespace

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::computeNamed(const InfoPtr& info, KRDrawingScratch& scratch) {
    std::shared_ptr<VQDrawingGroup> drawing;
    try {
        drawing = computeDrawingObjectForScale(info, scratch);
    } catch (const std::exception& e) {
        // One failing command must not stop the graph: it draws nothing this pass.
        VQMessageCenter::addMessageForException("Failed to draw " + groupName(), e);
        return nullptr;
    }
    if (drawing) drawing->setDescriptionString(groupName());
    // An input the kind needs and nothing was chosen for: the row says which.
    setMissingInput(KRMissingInputOf(*this));
    // A path of more points than can be drawn is left out when drawn: said here, by its command.
    const long points = largestPathIn(drawing.get());
    setDrawnProblem(DrawnPart::Drawing,
                    points > VQDrawingPathFromObj::kMaxPointsDrawn
                        ? std::optional<std::string>("Its drawing has a path of " + std::to_string(points) +
                                                     " points, more than can be drawn (" +
                                                     std::to_string(VQDrawingPathFromObj::kMaxPointsDrawn) +
                                                     "), and that part of it is left out")
                        : std::nullopt);
    return drawing;
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::drawWithCallerCache(const InfoPtr& info, double scale,
                                                                      KRCallerCache& cache) {
    KRCallerCache::Entry& entry = cache.entryForKey(KRCallerCache::keyForSerialNumber(serialNumber()));
    KRDrawingCommand* cropper = croppingCommand();
    const std::shared_ptr<VQDrawingPath> crop = cropper ? cropper->croppingPathForScale(info) : nullptr;

    if (entry.uncropped && sameScaling(entry.info.get(), info.get()) && entry.changeCount.value_or(0) == changeCount() &&
        entry.final && (!crop || entry.finalCroppedWith == crop))
        return entry.final;

    std::shared_ptr<VQDrawingGroup> drawing;
    if (ownDrawingServes(info)) {
        // The graph's own drawing at the same scaling: the caller shares it.
        drawing = cachedUncroppedDrawing();
    } else {
        KRDrawingScratch scratch;
        if (entry.context.has_value()) scratch.cachedContent = entry.context;
        drawing = computeNamed(info, scratch);
        // The click regions of this path stay with the caller's drawing
        // only, unless the own cache takes the drawing over.
        if (scratch.cachedContent.has_value()) entry.context = scratch.cachedContent;
        if (!independent(info.get())) lastCallerDrawing_ = CallerDrawing{info, changeCount(), drawing, std::move(scratch)};
    }
    entry.changeCount = changeCount();
    entry.info = info;
    entry.uncropped = drawing;
    entry.final.reset();
    entry.finalCroppedWith.reset();

    if (crop) {
        if (crop->isEmpty()) return nullptr;
        drawing = cropped(drawing, crop, info.get());
    }
    if (drawing && !independent(info.get())) drawing = drawing->magnifyBy(scale);
    if (!drawing) return nullptr;
    entry.final = drawing;
    entry.finalCroppedWith = crop;
    return drawing;
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::drawWithOwnCache(const InfoPtr& info, double scale,
                                                                   KRClickRegions& elements) {
    KRDrawingCommand* cropper = croppingCommand();
    const std::shared_ptr<VQDrawingPath> crop = cropper ? cropper->croppingPathForScale(info) : nullptr;

    if (cachedUncroppedDrawing() && sameScaling(lastInfo_.get(), info.get())) {
        // The double-click regions of a reused drawing reach the graph again.
        if (lastInformation_)
            elements.doubleClick.insert(elements.doubleClick.end(), lastInformation_->regions.doubleClick.begin(),
                                        lastInformation_->regions.doubleClick.end());
        const std::shared_ptr<VQDrawingGroup>& final = cachedFinalDrawing();
        if (final && (!crop || cachedFinalCroppedWith_ == crop) && !ifCacheIsInvalid()) return final;
    }
    if (lastCallerDrawing_ && lastCallerDrawing_->changeCount == changeCount() && !ifCacheIsInvalid() &&
        drawingServes(lastCallerDrawing_->info.get(), info.get())) {
        // A caller's cache drew this scaling since (the thumbnail, in the
        // run loop's turn before the paint): taken over, not drawn again.
        CallerDrawing taken = std::move(*lastCallerDrawing_);
        lastCallerDrawing_.reset();
        return keepOwn(info, scale, elements, crop, taken.uncropped, taken.scratch);
    }
    return recomputeOwn(info, scale, elements, crop);
}

bool KRDrawingCommand::ownDrawingServes(const InfoPtr& info) const {
    return cachedUncroppedDrawing() && !ifCacheIsInvalid() && drawingServes(lastInfo_.get(), info.get());
}

bool KRDrawingCommand::drawingServes(const VQ1DAdezDrawingInfo* earlier, const VQ1DAdezDrawingInfo* now) const {
    if (!earlier || !now || independent(earlier) || independent(now)) return false;
    if (earlier->bitmapScale() != now->bitmapScale() || earlier->resolutionScale() != now->resolutionScale())
        return false;
    if (drawingFollowsFinalScale() && earlier->finalScale() != now->finalScale()) return false;
    if (earlier->drawingToScreen() == now->drawingToScreen()) return earlier->sameScalingInformation(now);
    // The view's pass goes to the screen and a thumbnail's does not; the
    // drawing is the same, so the rest of the scaling decides.
    const std::shared_ptr<VQ1DAdezDrawingInfo> probe = now->copy();
    probe->setDrawingToScreen(earlier->drawingToScreen());
    return earlier->sameScalingInformation(probe.get());
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::recomputeOwn(const InfoPtr& info, double scale,
                                                               KRClickRegions& elements,
                                                               const std::shared_ptr<VQDrawingPath>& crop) {
    // The kinds read the information of the pass while they compute.
    if (!independent(info.get())) lastInfo_ = info;
    KRDrawingScratch scratch;
    if (cachedGraphicsContent_.has_value()) scratch.cachedContent = cachedGraphicsContent_;
    const std::shared_ptr<VQDrawingGroup> uncropped = computeNamed(info, scratch);
    return keepOwn(info, scale, elements, crop, uncropped, scratch);
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::keepOwn(const InfoPtr& info, double scale, KRClickRegions& elements,
                                                          const std::shared_ptr<VQDrawingPath>& crop,
                                                          const std::shared_ptr<VQDrawingGroup>& uncropped,
                                                          const KRDrawingScratch& scratch) {
    const bool keep = !independent(info.get());
    if (keep) lastInfo_ = info;
    cachedGraphicsContent_ = scratch.cachedContent;
    if (keep) {
        if (scratch.holdsAnyEntry())
            lastInformation_ = scratch;
        else
            lastInformation_.reset();
        elements.append(scratch.regions);
        setCachedDrawing(uncropped, nullptr);
        cachedFinalCroppedWith_.reset();
    }

    std::shared_ptr<VQDrawingGroup> drawing = uncropped;
    if (crop) {
        if (crop->isEmpty()) return nullptr;
        drawing = cropped(drawing, crop, info.get());
    }
    if (!keep) return drawing;
    std::shared_ptr<VQDrawingGroup> final = drawing ? drawing->magnifyBy(scale) : nullptr;
    setCachedDrawing(uncropped, final);
    cachedFinalCroppedWith_ = crop;
    return final;
}

void KRDrawingCommand::clearCachedDrawing() {
    DataDrawingCommand::clearCachedDrawing();
    lastInformation_.reset();
    lastCallerDrawing_.reset();
    cachedFinalCroppedWith_.reset();
    cachedCroppingPath_.reset();
    infoForCroppingPath_.reset();
}

void KRDrawingCommand::setLastInfo(const InfoPtr& info) {
    if (!independent(info.get())) lastInfo_ = info;
}

// ---- the cropping path offered to others ----

std::shared_ptr<VQDrawingPath> KRDrawingCommand::croppingPathForScale(const InfoPtr& info) {
    if (cachedCroppingPath_ && sameScaling(infoForCroppingPath_.get(), info.get())) return cachedCroppingPath_;
    if (independent(info.get())) return computeCroppingPathForScale(info);
    cachedCroppingPath_.reset();
    infoForCroppingPath_ = info;
    try {
        cachedCroppingPath_ = computeCroppingPathForScale(info);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Failed to compute the cropping path of " + groupName(), e);
    }
    return cachedCroppingPath_;
}

std::shared_ptr<VQDrawingPath> KRDrawingCommand::computeCroppingPathForScale(const InfoPtr&) { return nullptr; }

bool KRDrawingCommand::insideCroppingPathScale(_Point2D point, const VQ1DAdezDrawingInfo*) const {
    return cachedCroppingPath_ && cachedCroppingPath_->pointLiesInside(point);
}

bool KRDrawingCommand::clickedInsideCropScale(_Point2D point, const VQ1DAdezDrawingInfo* info) const {
    const KRDrawingCommand* cropper = croppingCommand();
    return !cropper || cropper->insideCroppingPathScale(point, info);
}
