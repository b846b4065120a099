/*
 * Draws the held drawing group straight into the view's context, with the font settings applied
 * first; without a group it paints nothing.
 */
#include "app/Model/CommandBase/Presentation/KRPresentationScreenView.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"

void KRPresentationScreenView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (!drawing_) return;
    platform::GraphicsContextScope current(&context);
    auto vq = VQDrawingContext::createWithContext(&context);
    vq->setFontSettings();
    drawing_->drawThisObject(*vq);
}
