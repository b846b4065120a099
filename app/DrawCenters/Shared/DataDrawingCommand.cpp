/*
 * Names list icons: type "Pivot" gives "Pivot.pdf", group markers share one.
 */
#include "app/DrawCenters/Shared/DataDrawingCommand.h"

std::string DataDrawingCommand::imageWithHeight(double) const {
    return collapserType() == 0 ? type() + ".pdf" : std::string("Collapser Command Open Big.pdf");
}
