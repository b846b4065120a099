#include "app/Graphs/Commands/LinePlot/KRPlotRowSample.h"

#include <algorithm>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"

void KRPlotRowSample::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const std::shared_ptr<VQDrawingGroup> sample = sample_ ? sample_() : nullptr;
    if (!sample) return;
    const platform::GraphicsRect box = bounds();
    const VQRect made = KRPlotSingleController::kLegendImageRect;
    const double scale = std::min(box.width / made.width, box.height / made.height);
    context.saveGState();
    context.translateCTM(box.x + (box.width - made.width * scale) / 2, box.y + (box.height - made.height * scale) / 2);
    context.scaleCTM(scale, scale);
    {
        platform::GraphicsContextScope current(&context);
        auto drawing = VQDrawingContext::createWithContext(&context);
        drawing->setFontSettings();
        sample->drawThisObject(*drawing);
    }
    context.restoreGState();
}
