/*
 * Fills the whole bounds with one flat colour, whatever the dirty rectangle is.
 */
#include "shared/Support/VariableBin/VQSettingsViewHeader.h"

void VQSettingsViewHeader::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    context.saveGState();
    context.setFillColor(kFill);
    context.fillRect(bounds());
    context.restoreGState();
}
