/*
 * Asks the callback for the image again at each draw, so the sample follows the row's current
 * look, and draws nothing when the callback is empty or returns no image.
 */
#include "app/Graphs/Commands/LinePlot/KRPlotRowSample.h"

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Model/CommandBase/KRCommandRowIcon.h"
#include "shared/Quartz/VQDrawingGroup.h"

void KRPlotRowSample::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    // The row's image is made in a 20 by 20 square (KRPlotSingleController::kLegendImageRect).
    if (const std::shared_ptr<VQDrawingGroup> sample = sample_ ? sample_() : nullptr)
        KRCommandRowIcon::drawFitted(context, *sample, KRPlotSingleController::kLegendImageRect.width, bounds());
}
