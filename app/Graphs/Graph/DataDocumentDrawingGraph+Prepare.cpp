// One drawing pass: the caller's output information decides scale and
// destination, the layout is prepared into a record, and the assembly builds
// the drawing tree from it. Only a pass to the graph's own view changes the
// last layout that mouse handling and cropping views read.
#include <utility>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphLayoutBuilder.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::optional<VQDrawingGroup::Ptr> DataDocumentDrawingGraph::createGraphic(KRSize size, double scale,
                                                                           bool sendToDrawView,
                                                                           const platform::PropertyList* info,
                                                                           platform::PropertyList* callerCache,
                                                                           VQRect* outputRect) {
    // The commands' own caches hold the drawings of the view's passes.
    return createGraphicForScale(size, scale, sendToDrawView, info, callerCache && !sendToDrawView ? &otherCallersCache_ : nullptr);
}

VQDrawingGroup::Ptr DataDocumentDrawingGraph::createGraphicForScale(KRSize size, double scale, bool sendToDrawView,
                                                                    const platform::PropertyList* info,
                                                                    KRCallerCache* callerCache) {
    // A pass for another caller (the graph list's thumbnail, a copy, an
    // export) leaves the view's click and double-click areas as the view's
    // last pass drew them: a thumbnail drawn between the two presses of a
    // double click must not take its areas away.
    std::optional<KRDrawingElements> viewAreas;
    // The pass starts from empty areas anyway: the view's are set aside, not copied.
    if (!sendToDrawView && drawView_) viewAreas = std::move(drawingElements_);
    std::shared_ptr<KRGraphLayout> layout = prepareForGraph(size, scale, sendToDrawView, info, callerCache);
    VQDrawingGroup::Ptr drawing = layout ? assembleGraphic(*layout, sendToDrawView) : VQDrawingGroup::createWithCapacity(0);
    if (viewAreas) drawingElements_ = std::move(*viewAreas);
    return drawing;
}

namespace {
void readDestination(KRGraphLayout& layout, double& scale) {
    if (layout.output.isResolutionIndependent()) {
        scale = 40.0;
        layout.destinationIsResolutionIndependent = true;
        layout.resolutionFactor = 4;
    }
    if (layout.output.retina) layout.resolutionFactor = 2;
    if (scale == 0) {
        VQMessageCenter::seriousErrorMessage("Invalid call to createGraphic:.., scale==0.0");
        scale = 1;
    }
    layout.scale = scale;
}
}  // namespace

std::shared_ptr<KRGraphLayout> DataDocumentDrawingGraph::prepareForGraph(KRSize size, double scale,
                                                                        bool sendToDrawView,
                                                                        const platform::PropertyList* info,
                                                                        KRCallerCache* callerCache) {
    if (size.width > 0 && size.height > 0) followLegendsOffTheData(size);
    ++layoutPasses_;
    auto layout = std::make_shared<KRGraphLayout>();
    layout->output = KROutputInfo::fromPropertyList(info);
    if (layout->output.forThumbnail) layout->forThumbnail = *info->get("For thumbnail");
    if (info) layout->outputInfo = *info;
    drawingElements_.clear();
    readDestination(*layout, scale);

    // The axes' settings panels show the state this pass draws.
    for (int64_t i = 0; i <= numberOfXAxisControllers(); ++i)
        if (KRLayoutAxis* a = layoutXAxis(i)) a->updateViews();
    for (int64_t j = 1; j <= numberOfYAxisControllers(); ++j)
        if (KRLayoutAxis* a = layoutYAxis(j)) a->updateViews();

    auto showNothing = [&] {
        if (sendToDrawView && drawView_) drawView_->setGraphic(nullptr);
    };
    if (size.width == 0 || size.height == 0) {
        showNothing();
        return nullptr;
    }
    setMargins(0, 0, 0, 0);
    if (sendToDrawView) {
        lastDrawingInfos_.reset();
        lastXInfos_.reset();
        lastYInfos_.reset();
    }
    updateCommandData();
    KRGraphLayoutBuilder builder(*this, *layout, size.width, size.height);
    if (!builder.start()) {
        showNothing();
        return layout;
    }
    if (!builder.placeMargins() || !builder.placeAxes()) {
        showNothing();
        return layout;
    }
    // Turned labels may reach further than the first margins allow; room
    // given to them narrows the plot, which may turn them further.
    for (int pass = 0; pass < 3 && builder.turnedLabelsNeedMoreRoom(); ++pass)
        if (!builder.placeMargins() || !builder.placeAxes()) {
            showNothing();
            return layout;
        }
    builder.adjustAspect();
    drawingElements_.prepared = true;
    drawingElements_.callerCache = callerCache;
    builder.computeTicks();
    builder.buildDrawingInfos(sendToDrawView, layout->output.finalScale);
    drawingElements_.drawingInfos = layout->drawingInfos;
    layout->valid = true;
    if (sendToDrawView) {
        lastDrawingInfos_ = layout->drawingInfos;
        lastXInfos_ = layout->xInfos;
        lastYInfos_ = layout->yInfos;
    }
    return layout;
}
